// Inside the graphics library: the drawing calls a retained surface keeps until its pixels are needed,
// and how they are carried out. Only src/platform/gapi includes this.
//
// The surface is cut into tiles. When the calls are carried out, a tile is drawn again unless the new
// list and the last one draw the very same calls over it (the same arguments, the same pictures by their
// stamps) and the first of them is an opaque copy or fill covering the whole tile: what such calls draw
// does not depend on what lay under them, so the tile already holds it. Each call is then carried out
// clipped to the parts drawn again; every call is pixel by pixel, so the parts come out exactly as if
// the whole surface had been drawn. A tile drawn again with the same calls as a tile drawn in an earlier
// carrying out, where those calls are dear (a turned or a kept blend lands on it), is copied from the
// tile memo instead (see tile_memo.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/gapi.h"
#include "platform/gapi/tile_memo.h"

namespace gapi {

enum class DrawKind : uint8_t {
  kBltFast,
  kBlt,
  kAlphaBltFast,
  kAlphaBltFastKept,
  kAlphaBltRotated,
  kFillRect,
  kDrawText
};

// One drawing call as it was made, with what it draws from as it was then.
struct DrawCall {
  DrawKind kind = DrawKind::kFillRect;
  int32_t x = 0, y = 0;
  CGapiSurface* source = nullptr;   // the picture (or the font) the call was given
  CGapiSurface* alpha = nullptr;    // its alpha picture
  uint64_t sourceStamp = 0, alphaStamp = 0;
  uint32_t sourceKey = 0;
  bool sourceKeyed = false;
  bool hasRectA = false, hasRectB = false;   // the call's first and second rectangle, when given
  RECT rectA = {0, 0, 0, 0}, rectB = {0, 0, 0, 0};
  uint32_t flags = 0, flagsB = 0;   // DrawTextW: text flags, blit flags
  bool hasFx = false, hasFxB = false;
  GDBLTFASTFX bltFastFx = {};
  GDBLTFX bltFx = {};
  GDALPHABLTFASTFX alphaFx = {};
  GDFILLRECTFX fillFx = {};
  GDDRAWTEXTFX textFx = {};
  int32_t rotation = 0;
  uint32_t colour = 0;
  CGapiBlendMemo* memo = nullptr;
  bool hasText = false;
  std::basic_string<WCHAR> text;
  RECT bounds = {0, 0, 0, 0};   // every pixel the call may draw lies inside (the surface's clipper included)
  RECT cover = {0, 0, 0, 0};    // every pixel inside is drawn without reading what lay there
  // A turned blend: the tiles over `bounds`, row by row, where its picture may land (1) and where it
  // draws nothing (0); empty when every tile of `bounds` counts.
  std::vector<uint8_t> lands;

  // The call's digest, once a tile needed it (calls the same as the last list's take theirs).
  Digest digest;
  bool digested = false;

  // What the call draws from when carried out: the pictures themselves, or copies of them made when
  // they changed before the call was carried out.
  CGapiSurface* runSource = nullptr;
  CGapiSurface* runAlpha = nullptr;

  // The calls as the surface's drawing functions are given them.
  static DrawCall BltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                          const GDBLTFASTFX* fx);
  static DrawCall Blt(const RECT* destRect, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                      const GDBLTFX* fx);
  // AlphaBltFast, AlphaBltFastKept (with its memo) and AlphaBltRotated (with its turn).
  static DrawCall AlphaBlt(DrawKind kind, int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                           CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags, const GDALPHABLTFASTFX* fx,
                           int32_t rotation = 0, CGapiBlendMemo* memo = nullptr);
  static DrawCall FillRect(const RECT* rect, uint32_t colour, uint32_t flags, const GDFILLRECTFX* fx);
  static DrawCall DrawText(int32_t x, int32_t y, const WCHAR* text, CGapiBitmapFont* font, uint32_t textFlags,
                           const GDDRAWTEXTFX* textFx, uint32_t bltFlags, const GDBLTFASTFX* bltFx);
};

// The same call with the same pictures, drawing the same pixels over the same pixels.
bool SameCall(const DrawCall& a, const DrawCall& b);

// For a turned blend of two same-sized rectangles (the others are left empty): where on the tiles of
// `tile` pixels its picture, drawn from its run pictures, lays a pixel that is not empty, as
// DrawCall::lands. A blend lays nothing where its turned picture is empty, so a tile it does not land
// on is the same with the call or without it, at any turn.
void FindLanding(DrawCall& call, int32_t tile);

}   // namespace gapi

struct CGapiSurface::Retained {
  static constexpr int32_t kTile = 16;
  // A surface drawn into and never read carries out its calls once it keeps this many, or this many
  // copies of pictures that changed while calls drew from them.
  static constexpr size_t kMostCalls = 1024;
  static constexpr size_t kMostCopies = 32;

  CGapiSurface* owner = nullptr;
  CGapiSurface* shadow = nullptr;      // tests: every call is also drawn at once into this surface
  std::vector<gapi::DrawCall> calls;   // kept since they were last carried out
  std::vector<gapi::DrawCall> last;    // the calls carried out last (what they drew from is let go)
  gapi::TileMemo tiles{kTile};         // tiles drawn before, by the calls that drew them
  bool lastHolds = false;              // the pixels are what `last` drew over what lay there before
  uint32_t lastWidth = 0, lastHeight = 0;
  uint64_t redrawn = 0;                                // the pixels the last carrying out drew again
  uint64_t reused = 0;                                 // and those it copied from tiles kept earlier
  bool running = false;                                // the calls are being carried out (or tried): draw at once
  std::vector<std::unique_ptr<CGapiSurface>> copies;   // pictures that changed while calls drew from them

  // Scratch, kept to spare allocations.
  std::vector<uint8_t> dirty;
  std::vector<uint8_t> covered;          // per tile: kNoCall, kCovered or kUncovered
  std::vector<uint8_t> keep;             // tiles drawn again to be offered to `tiles` afterwards
  bool keeping = false;                  // any are
  std::vector<gapi::Digest> digests;     // of the calls over each tile drawn again
  std::vector<RECT> parts;
  std::vector<uint16_t> common;

  // Every retained surface, so that a picture about to change can find the calls that draw from it.
  static std::vector<Retained*>& All();

  // Tries the call (it reports its errors as it would drawing at once) and keeps it; what it returns.
  int32_t Keep(gapi::DrawCall&& call);
  // Carries out the kept calls, drawing again only the tiles that may have changed.
  void CarryOut();
  // `picture` is about to change: the kept calls drawing from it get a copy of it as it is.
  void GiveCopy(CGapiSurface& picture);
  // Lets go of what the kept calls draw from, without carrying them out.
  void LetGo();

 private:
  // Draws the call into `target` at once, clipped as `target` is clipped.
  int32_t Run(CGapiSurface& target, const gapi::DrawCall& call);
  // The same, clipped to `clip` instead; the target's own clipper is put back afterwards.
  int32_t RunClipped(CGapiSurface& target, const gapi::DrawCall& call, const RECT& clip);
  void DrawIntoShadow(const gapi::DrawCall& call);
  void MarkDirty(const gapi::DrawCall& c, int32_t tilesX);
  void MarkChangedCalls(int32_t tilesX);
  void FindCoveredTiles(int32_t tilesX, int32_t tilesY);
  void MarkUncoveredTiles();
  static bool Dear(const gapi::DrawCall& c);
  template <typename Visit>
  static void ForEachTile(const gapi::DrawCall& c, int32_t tilesX, Visit&& visit);
  void CopyKeptTiles(int32_t tilesX, int32_t tilesY);
  void KeepDrawnTiles(int32_t tilesX, int32_t tilesY);
  void CollectParts(int32_t tilesX, int32_t tilesY);
};
