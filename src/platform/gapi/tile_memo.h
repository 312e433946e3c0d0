// Inside the graphics library: tiles of a retained surface as earlier carryings out drew them, each
// found by the calls that drew it. Only src/platform/gapi includes this.
//
// A tile whose first call covers it opaquely shows what its calls draw, whatever lay there before. So a
// tile drawn again by the very same calls as a tile kept here is copied from it instead of being drawn:
// an animation that comes round again (a sweep turning, a line scrolling past, the sea's frames) costs a
// copy a tile from its second round on. Calls are told apart by a 128-bit digest of everything SameCall
// compares, and a tile by the digests of its calls in their order, with the tile's place and the
// surface's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gapi {

struct DrawCall;

struct Digest {
  uint64_t a = 0, b = 0;
  bool operator==(const Digest& o) const { return a == o.a && b == o.b; }
};

// The digest of one call: two calls the same by SameCall have the same digest.
Digest DigestOf(const DrawCall& call);
// `into` followed by `next` (a digest, already well mixed): a digest of the two in this order.
inline void Fold(Digest& into, const Digest& next) {
  uint64_t a = (into.a ^ next.a) * 0x9e3779b97f4a7c15ull;
  uint64_t b = (into.b + next.b) * 0xd6e8feb86659fd93ull;
  into.a = a ^ (a >> 32);
  into.b = b ^ (b >> 29);
}

class TileMemo {
 public:
  // At most kSets x kWays tiles (8 MiB of 16 x 16 tiles), each kept in the set its digest picks: a new
  // tile takes a place of its set that was never used or is the longest unused of it. Places are made
  // as they are first taken. A tile is kept only when it is drawn a second time: the first time only
  // its digest is noted (among the set's kGhosts last noted), so a picture that never comes back (a
  // fade, a counter) costs neither pixels nor copies.
  static constexpr size_t kSets = 512, kWays = 16, kGhosts = 16;

  explicit TileMemo(int32_t side) : side(side) {}

  // The pixels kept for `digest`, side x side row after row (a tile at the surface's edge uses the
  // first of each); null when none are kept. Counts as a use of them.
  const uint32_t* Find(const Digest& digest);
  // Keeps the w x h pixels of `rows` (`stride` pixels from one row to the next) for `digest`, when it
  // was noted before; notes it otherwise.
  void Keep(const Digest& digest, const uint32_t* rows, size_t stride, int32_t w, int32_t h);
  // One carrying out is over: what is used from now on is newer than all that was used before.
  void NextRound() { ++round; }

 private:
  size_t SetOf(const Digest& d) const { return size_t(d.b % kSets) * kWays; }

  int32_t side;
  uint64_t round = 1;
  // kSets x kWays places once anything was kept: the digest each holds the pixels of, the round it was
  // last found or kept in, and its pixels (null while the place was never taken).
  std::vector<Digest> digests;
  std::vector<uint64_t> used;
  std::vector<std::unique_ptr<uint32_t[]>> pixels;
  // kSets x kGhosts digests drawn once (zero where none), and the next each set replaces.
  std::vector<Digest> ghosts;
  std::vector<uint8_t> nextGhost;
};

}   // namespace gapi
