// The playground sizes the start-up accepts: at both ends the computer's random placement finds room for
// its whole fleet every time, and one field less than the smallest is a playground on which four ships
// can leave the fifth no room at all.
#include <gtest/gtest.h>

#include "app/settings_check.h"
#include "battle/opponent.h"
#include "platform/headless/headless_host.h"

namespace {

// Every ship of the computer's fleet on the playground, each of its cells holding its size, no other
// cell holding a ship code, and no two ships' cells side by side.
std::string FleetProblem(const COpponent& o) {
  const int32_t n = int32_t(o.board.size);
  int32_t counts[7] = {};
  for (int k = 0; k < 5; ++k)
    if (o.ships[k].col == IN_HARBOUR) return "ship of size " + std::to_string(k + 2) + " left without room";
  for (int32_t cell = 0; cell < n * n; ++cell) {
    const int32_t code = o.board.cells[cell];
    if (code >= 0) {
      if (code < 2 || code > 6) return "cell code " + std::to_string(code);
      ++counts[code];
      const int32_t col = cell % n, row = cell / n;
      if (col + 1 < n && o.board.cells[cell + 1] >= 0 && o.board.cells[cell + 1] != code) return "ships touch";
      if (row + 1 < n && o.board.cells[cell + n] >= 0 && o.board.cells[cell + n] != code) return "ships touch";
    }
  }
  for (int32_t s = 2; s <= 6; ++s)
    if (counts[s] != s) return std::to_string(counts[s]) + " cells of size " + std::to_string(s);
  return "";
}

class PlacementBounds : public testing::TestWithParam<uint32_t> {};

TEST_P(PlacementBounds, ComputerPlacesItsWholeFleetEveryTime) {
  COpponent* opponent = COpponent::Instance();
  for (int game = 0; game < 1000; ++game) {
    // The placement seeds itself from the clock: each game a different tick.
    HeadlessHost().Advance(7);
    opponent->SetSize(GetParam());
    opponent->PlaceFleet();
    ASSERT_EQ(FleetProblem(*opponent), "") << GetParam() << " fields, game " << game;
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheBounds, PlacementBounds, testing::Values(kMinPlaygroundFields, kMaxPlaygroundFields),
                         [](const auto& info) {
                           return std::string(info.param == kMinPlaygroundFields ? "Smallest" : "Largest");
                         });

TEST(PlacementBounds, OneFieldBelowTheSmallestFourShipsCanLeaveTheLargestNoRoom) {
  const uint32_t n = kMinPlaygroundFields - 1;   // 11: column 5 and row 5 cut every run of six
  COpponent* opponent = COpponent::Instance();
  opponent->SetSize(n);
  CShip* ships = opponent->ships;
  for (int k = 0; k < 5; ++k) {
    ships[k] = CShip{};
    ships[k].size = uint32_t(k + 2);
    ships[k].col = ships[k].row = IN_HARBOUR;
  }
  // The 5 and the 4 upright in the middle column, above and below the middle row; the 3 and the 2
  // lying in the middle row, left and right.
  const struct { int k, col, row, orientation; } places[4] = {{3, 5, 4, 0}, {2, 5, 9, 0}, {1, 1, 5, 1}, {0, 9, 5, 1}};
  for (const auto& p : places) {
    ships[p.k].col = p.col;
    ships[p.k].row = p.row;
    ships[p.k].orientation = p.orientation;
    ASSERT_EQ(CFleetRules::IsBlocked(ships, opponent->board, p.k), 0) << "size " << p.k + 2;
    CFleetRules::MarkShip(ships, opponent->board, p.k, 0);
  }
  EXPECT_EQ(CFleetRules::FindPlaceInOrder(ships, opponent->board, 4, 1), 0);
}

}   // namespace
