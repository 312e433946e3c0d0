// The grid and fleet rules on a 12 x 12 playground.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "battle/playground.h"

namespace {

constexpr int32_t N = 12;

// The playground works directly on the vector's buffer, so cells must stay declared before it and
// must not be resized afterwards. at() checks no range: column 12 of row 4 is index 60, which is
// column 0 of row 5.
struct Board {
  std::vector<int32_t> cells = std::vector<int32_t>(N * N, CELL_WATER);
  CPlayground playground{uint32_t(N), nullptr, cells.data()};
  int32_t& at(int32_t col, int32_t row) { return cells[size_t(row * N + col)]; }
};

// A fleet of sizes 2 ... 6, all in the harbour.
struct Fleet {
  CShip ships[5];
  // Index i holds the ship of size i + 2, so the tests turn a size into an index with size - 2.
  Fleet() {
    for (int i = 0; i < 5; ++i) {
      ships[i].size = uint32_t(i + 2);
      ships[i].col = ships[i].row = IN_HARBOUR;
    }
  }
  // Sets only the anchor: the bottom cell of an upright ship (0), the cell size / 2 from the left
  // end of a lying one (1). The grid changes only with MarkShip, so moving a marked ship this way
  // leaves its old codes behind.
  CShip& Put(int i, int32_t orientation, int32_t col, int32_t row) {
    ships[i].orientation = orientation;
    ships[i].col = col;
    ships[i].row = row;
    return ships[i];
  }
};

// A case's description as a test name: each word capitalised, everything but letters and digits left out.
std::string CaseName(const char* what) {
  std::string name;
  bool startOfWord = true;
  for (const char* p = what; *p; ++p) {
    const bool alnum = std::isalnum(static_cast<unsigned char>(*p)) != 0;
    if (alnum) name += startOfWord ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
    // Only a space or a comma starts a new word. Other signs vanish without a capital after them,
    // so "row's first" becomes "RowsFirst"; GoogleTest does not accept spaces or punctuation in
    // these names.
    startOfWord = !alnum && (*p == ' ' || *p == ',');
  }
  return name;
}

// firstCell and lastCell are columns for a lying ship and rows for an upright one, both inclusive.
struct ClampCase {
  const char* name;
  int32_t size, orientation, col, row, wantCol, wantRow, firstCell, lastCell;   // cells along the ship's line
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, KeepsTheShipInsideTheGrid) {
  const ClampCase& c = GetParam();
  Board board;
  Fleet fleet;
  fleet.Put(c.size - 2, c.orientation, c.col, c.row);
  CFleetRules::ClampToGrid(fleet.ships, board.playground, c.size - 2);
  EXPECT_EQ(fleet.ships[c.size - 2].col, c.wantCol);
  EXPECT_EQ(fleet.ships[c.size - 2].row, c.wantRow);
  ASSERT_EQ(CFleetRules::IsBlocked(fleet.ships, board.playground, c.size - 2), 0);
  CFleetRules::MarkShip(fleet.ships, board.playground, c.size - 2, 0);
  // The whole line is walked, not just the ship's span, so a ship drawn too long or shifted fails
  // as well. Halo cells on the line hold negative codes and never equal the size.
  for (int32_t k = 0; k < N; ++k) {
    const int32_t code = c.orientation == 1 ? board.at(k, c.wantRow) : board.at(c.wantCol, k);
    EXPECT_EQ(code == c.size, k >= c.firstCell && k <= c.lastCell) << "cell " << k;
  }
}

// A lying ship reaches size / 2 cells left of its anchor and the rest to the right: size 5 may
// stand at columns 2 to 9, size 4 at 2 to 10. An upright one reaches size - 1 rows up, so size 6
// needs row 5 or lower on the screen.
INSTANTIATE_TEST_SUITE_P(Table, ClampTest,
                         ::testing::Values(ClampCase{"Size5AcrossAtColumn0MovesIn", 5, 1, 0, 4, 2, 4, 0, 4},
                                           ClampCase{"Size5AcrossAtColumn1MovesIn", 5, 1, 1, 4, 2, 4, 0, 4},
                                           ClampCase{"Size5AcrossInsideStays", 5, 1, 6, 4, 6, 4, 4, 8},
                                           ClampCase{"Size5AcrossAtTheRightEdgeStays", 5, 1, 9, 4, 9, 4, 7, 11},
                                           ClampCase{"Size5AcrossPastTheRightEdgeMovesIn", 5, 1, 11, 4, 9, 4, 7, 11},
                                           ClampCase{"Size4AcrossAtColumn0MovesIn", 4, 1, 0, 4, 2, 4, 0, 3},
                                           ClampCase{"Size4AcrossAtTheRightEdgeStays", 4, 1, 10, 4, 10, 4, 8, 11},
                                           ClampCase{"Size4AcrossPastTheRightEdgeMovesIn", 4, 1, 11, 4, 10, 4, 8, 11},
                                           ClampCase{"Size6UprightAtRow3MovesDown", 6, 0, 5, 3, 5, 5, 0, 5},
                                           ClampCase{"Size6UprightAtRow0MovesDown", 6, 0, 5, 0, 5, 5, 0, 5},
                                           ClampCase{"Size6UprightAtTheBottomStays", 6, 0, 5, 11, 5, 11, 6, 11},
                                           ClampCase{"Size2UprightInTheCornerMovesDown", 2, 0, 0, 0, 0, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Row -1 at column 6 gives index -1 * 12 + 6 = -6. Every cell above the grid has a negative index,
// whatever its column.
TEST(FleetRules, AShipPastRowZeroIsBlockedByItsIndex) {
  Board board;
  Fleet fleet;
  fleet.Put(1, 0, 6, 1);   // size 3 upright from row 1: rows 1, 0, -1
  EXPECT_EQ(CFleetRules::IsBlocked(fleet.ships, board.playground, 1), 1);
  fleet.Put(1, 0, 6, 2);
  EXPECT_EQ(CFleetRules::IsBlocked(fleet.ships, board.playground, 1), 0);
}

struct ContactCase {
  const char* what;
  int32_t orientation, col, row;   // where the size-3 ship is tried
  int32_t blocked;
};

class ContactTest : public ::testing::TestWithParam<ContactCase> {};

// Only the first ship is marked; the second is merely tried, so its own halo plays no part.
// Upright at (6,5) it would cover (6,4) and (6,5), both halo, and is blocked. Upright at (6,8) its
// top cell (6,6) touches (5,5) only by a corner, which carries no halo.
TEST_P(ContactTest, HaloBlocksOrthogonalContactOnly) {
  const ContactCase& c = GetParam();
  Board board;
  Fleet fleet;
  fleet.Put(0, 0, 5, 5);   // size 2 upright: (5,4) and (5,5)
  CFleetRules::MarkShip(fleet.ships, board.playground, 0, 0);
  fleet.Put(1, c.orientation, c.col, c.row);
  EXPECT_EQ(CFleetRules::IsBlocked(fleet.ships, board.playground, 1), c.blocked) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactTest,
    ::testing::Values(ContactCase{"side by side", 0, 6, 5, 1}, ContactCase{"end to end below", 0, 5, 8, 1},
                      ContactCase{"end to end above", 0, 5, 3, 1}, ContactCase{"crossing", 1, 5, 4, 1},
                      ContactCase{"diagonal below right", 0, 6, 8, 0}, ContactCase{"diagonal above left", 1, 3, 3, 0},
                      ContactCase{"one column apart", 0, 7, 5, 0}),
    [](const auto& info) { return CaseName(info.param.what); });

// In the flat array (11,4) is index 59 and (0,5) is 60, so a halo written without a column check
// would spill into the next row. Likewise the left neighbour of (0,8) would be index 95, which is
// (11,7). That cell belongs to the size-4 ship's halo, and since a halo is not overwritten, a
// spilled -5002 would still show there.
TEST(FleetRules, HalosAtTheEdgesStayInTheirRow) {
  Board board;
  Fleet fleet;
  fleet.Put(1, 1, 10, 4);   // size 3 across columns 9 ... 11 of row 4
  CFleetRules::MarkShip(fleet.ships, board.playground, 1, 0);
  fleet.Put(0, 1, 1, 8);   // size 2 across columns 0 ... 1 of row 8
  CFleetRules::MarkShip(fleet.ships, board.playground, 0, 0);
  fleet.Put(2, 0, 11, 11);   // rows 8 ... 11 of column 11
  CFleetRules::MarkShip(fleet.ships, board.playground, 2, 0);

  std::vector<int32_t> want(N * N, CELL_WATER);
  auto set = [&](int32_t col, int32_t row, int32_t code) { want[size_t(row * N + col)] = code; };
  for (int32_t c = 9; c <= 11; ++c) {
    set(c, 4, 3);
    set(c, 3, -5003);
    set(c, 5, -5003);
  }
  set(8, 4, -5003);
  for (int32_t c = 0; c <= 1; ++c) {
    set(c, 8, 2);
    set(c, 7, -5002);
    set(c, 9, -5002);
  }
  set(2, 8, -5002);
  for (int32_t r = 8; r <= 11; ++r) {
    set(11, r, 4);
    set(10, r, -5004);
  }
  set(11, 7, -5004);
  // Comparing the whole grid also catches a stray code far from the ships.
  EXPECT_EQ(board.cells, want);
}

// A cell holds one code, so a halo shared by two ships records only the one marked first. Removing
// that ship cannot bring back the other's claim; whoever takes a ship off must mark its neighbours
// again to keep their halos complete.
TEST(FleetRules, AHaloIsNeverOverwrittenAndRemovalErasesASharedOne) {
  Board board;
  Fleet fleet;
  fleet.Put(0, 0, 2, 5);   // size 2 in column 2, rows 4 ... 5
  fleet.Put(1, 0, 4, 5);   // size 3 in column 4, rows 3 ... 5
  CFleetRules::MarkShip(fleet.ships, board.playground, 0, 0);
  CFleetRules::MarkShip(fleet.ships, board.playground, 1, 0);
  EXPECT_EQ(board.at(3, 4), -5002);   // the first ship's halo stays where two halos meet
  EXPECT_EQ(board.at(3, 5), -5002);
  EXPECT_EQ(board.at(3, 3), -5003);

  CFleetRules::MarkShip(fleet.ships, board.playground, 0, 1);
  EXPECT_EQ(board.at(2, 4), CELL_WATER);
  EXPECT_EQ(board.at(3, 4), CELL_WATER);   // the other ship lost its shared halo cells ...
  EXPECT_EQ(board.at(3, 5), CELL_WATER);
  EXPECT_EQ(board.at(3, 3), -5003);
  CFleetRules::MarkShip(fleet.ships, board.playground, 1, 0);
  EXPECT_EQ(board.at(3, 4), -5003);   // ... until it is marked again
  EXPECT_EQ(board.at(3, 5), -5003);
}

// bit counts from the left end of a lying ship and from the anchor upwards for an upright one.
// Size 3 lying at column 5 starts at 5 - 1 = 4, so a hit at column 6 is bit 2; upright from row 8,
// a hit at row 6 is bit 2 too.
struct HitCase {
  const char* what;
  int32_t orientation, col, row;   // the size-3 ship
  int32_t hitCol, hitRow;
  uint32_t bit;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheSegment) {
  const HitCase& c = GetParam();
  Board board;
  Fleet fleet;
  fleet.Put(1, c.orientation, c.col, c.row);
  CFleetRules::MarkShip(fleet.ships, board.playground, 1, 0);
  // It has index 60, right after (11,4) at 59. A search for the ship's end that ignored the row's
  // end would count this hit cell as one more segment.
  board.at(0, 5) = CELL_HIT;   // the first cell of the row below the right-edge ship
  CFleetRules::RegisterHit(fleet.ships, board.playground, c.hitRow * N + c.hitCol);
  EXPECT_EQ(fleet.ships[1].hits, 1u << c.bit) << c.what;
  EXPECT_EQ(fleet.ships[1].sunk, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         ::testing::Values(HitCase{"horizontal right end", 1, 5, 2, 6, 2, 2},
                                           HitCase{"horizontal left end", 1, 5, 2, 4, 2, 0},
                                           HitCase{"horizontal middle", 1, 5, 2, 5, 2, 1},
                                           HitCase{"vertical anchor", 0, 3, 8, 3, 8, 0},
                                           HitCase{"vertical top", 0, 3, 8, 3, 6, 2},
                                           HitCase{"right edge, hit in the next row's first cell", 1, 10, 4, 11, 4, 2},
                                           HitCase{"right edge, middle", 1, 10, 4, 10, 4, 1}),
                         [](const auto& info) { return CaseName(info.param.what); });

// The hits land on bits 2, 0, 5, 1, 4 and 3, so the ship is struck in the middle first and its
// ends are found past segments already hit. sunk is checked before each hit, and must turn only
// when all six bits are set, 0x3f.
TEST(FleetRules, SunkOnlyWithTheLastSegmentAndAllSunkWithTheLastShip) {
  Board board;
  Fleet fleet;
  fleet.Put(4, 1, 6, 7);   // size 6 across columns 3 ... 8
  CFleetRules::MarkShip(fleet.ships, board.playground, 4, 0);
  const int32_t order[6] = {5, 3, 8, 4, 7, 6};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(fleet.ships[4].sunk, 0);
    const int32_t cell = 7 * N + order[k];
    // The hit is registered while the cell still holds the ship's size; only then does the test
    // turn it into CELL_HIT.
    CFleetRules::RegisterHit(fleet.ships, board.playground, cell);
    board.cells[size_t(cell)] = CELL_HIT;
  }
  EXPECT_EQ(fleet.ships[4].hits, 0x3fu);
  EXPECT_EQ(fleet.ships[4].sunk, 1);

  EXPECT_EQ(CFleetRules::AllSunk(fleet.ships), 0);
  // These four have no hits at all, so AllSunk has to go by the sunk flags.
  for (int i = 0; i < 4; ++i) fleet.ships[i].sunk = 1;
  EXPECT_EQ(CFleetRules::AllSunk(fleet.ships), 1);
}

// Index 3 is plain water, while -1 and 144 lie just outside the two ends of the 144 cells.
TEST(FleetRules, AHitOnWaterOrOutsideCountsNothing) {
  Board board;
  Fleet fleet;
  CFleetRules::RegisterHit(fleet.ships, board.playground, 3);
  CFleetRules::RegisterHit(fleet.ships, board.playground, -1);
  CFleetRules::RegisterHit(fleet.ships, board.playground, N * N);
  for (const CShip& ship : fleet.ships) EXPECT_EQ(ship.hits, 0u);
}

TEST(FleetRules, PlaceInOrderFindsTheOnlyFreePlaceOrLeavesTheShip) {
  Board board;
  Fleet fleet;
  // Misses take every cell, so a ship fits only where water is put back. The anchor found for size
  // 2 is column 8, since it covers 8 - 1 = 7 to 8. The misses around it do not stop it: only the
  // ship's own cells have to be free.
  for (int32_t& cell : board.cells) cell = CELL_MISS;
  board.at(7, 9) = board.at(8, 9) = CELL_WATER;   // room for size 2 across, nowhere else
  fleet.Put(0, 0, 3, 3);
  ASSERT_EQ(CFleetRules::FindPlaceInOrder(fleet.ships, board.playground, 0, 1), 1);
  EXPECT_EQ(fleet.ships[0].orientation, 1);
  EXPECT_EQ(fleet.ships[0].col, 8);
  EXPECT_EQ(fleet.ships[0].row, 9);

  fleet.Put(1, 0, 3, 3);   // size 3 fits nowhere: it stays as it was
  EXPECT_EQ(CFleetRules::FindPlaceInOrder(fleet.ships, board.playground, 1, 1), 0);
  EXPECT_EQ(fleet.ships[1].orientation, 0);
  EXPECT_EQ(fleet.ships[1].col, 3);
  EXPECT_EQ(fleet.ships[1].row, 3);
}

TEST(FleetRules, ScalesAndHarbour) {
  CFleetRules rules;
  // The order matters: setting all scales last would wipe out the single one. SetScale takes the
  // scale first, then the ship's index.
  rules.SetAllScales(50);
  rules.SetScale(70, 3);
  EXPECT_EQ(rules.shipScale[0], 50);
  EXPECT_EQ(rules.shipScale[3], 70);
  Fleet fleet;
  EXPECT_EQ(CFleetRules::IsInHarbour(fleet.ships, 2), 1);
  fleet.Put(2, 0, 4, 4);
  EXPECT_EQ(CFleetRules::IsInHarbour(fleet.ships, 2), 0);
}

}   // namespace
