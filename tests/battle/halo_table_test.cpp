// The halo a ship writes around itself: every orthogonal neighbour of its cells that lies on the
// playground, on every side, for upright and lying ships against every edge and into every corner of a
// 12 x 12 playground, and one cell in from each edge; nothing outside, nothing wrapped into the next row.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/playground.h"

namespace {

constexpr int32_t N = 12;

struct HaloCase {
  const char* name;
  int32_t size, orientation, col, row;   // the anchor as the fleet rules take it
};

void PrintTo(const HaloCase& c, std::ostream* os) { *os << c.name; }

class HaloTable : public ::testing::TestWithParam<HaloCase> {};

// The cells the ship covers: upright from the anchor upwards, lying with the anchor in its middle.
std::vector<std::pair<int32_t, int32_t>> ShipCells(const HaloCase& c) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t k = 0; k < c.size; ++k)
    cells.push_back(c.orientation == 0 ? std::make_pair(c.col, c.row - k)
                                       : std::make_pair(c.col - c.size / 2 + k, c.row));
  return cells;
}

TEST_P(HaloTable, EveryOrthogonalNeighbourOnThePlaygroundAndNothingElse) {
  const HaloCase& c = GetParam();
  std::vector<int32_t> cells(N * N, CELL_WATER);
  CPlayground board{uint32_t(N), nullptr, cells.data()};
  CShip ships[5];
  for (int k = 0; k < 5; ++k) {
    ships[k].size = uint32_t(k + 2);
    ships[k].col = ships[k].row = IN_HARBOUR;
  }
  const int i = c.size - 2;
  ships[i].orientation = c.orientation;
  ships[i].col = c.col;
  ships[i].row = c.row;
  ASSERT_EQ(CFleetRules::IsBlocked(ships, board, i), 0);
  CFleetRules::MarkShip(ships, board, i, 0);

  std::vector<int32_t> want(N * N, CELL_WATER);
  const auto ship = ShipCells(c);
  for (const auto& [col, row] : ship) {
    ASSERT_TRUE(col >= 0 && col < N && row >= 0 && row < N) << "the case's ship leaves the playground";
    const int32_t around[4][2] = {{col - 1, row}, {col + 1, row}, {col, row - 1}, {col, row + 1}};
    for (const auto& nb : around)
      if (nb[0] >= 0 && nb[0] < N && nb[1] >= 0 && nb[1] < N) want[size_t(nb[1] * N + nb[0])] = CELL_HALO - c.size;
  }
  for (const auto& [col, row] : ship) want[size_t(row * N + col)] = c.size;

  for (int32_t row = 0; row < N; ++row)
    for (int32_t col = 0; col < N; ++col)
      EXPECT_EQ(cells[size_t(row * N + col)], want[size_t(row * N + col)]) << "column " << col << ", row " << row;

  // Taken away again, it leaves the whole playground water.
  CFleetRules::MarkShip(ships, board, i, 1);
  EXPECT_EQ(cells, std::vector<int32_t>(N * N, CELL_WATER));
}

// Upright ships (orientation 0) have their anchor at the bottom; lying ones (1) in the middle, with
// size / 2 cells to the left. Sizes 3 and 4 lying cover both halves of the middle rule.
INSTANTIATE_TEST_SUITE_P(
    EdgesAndCorners, HaloTable,
    ::testing::Values(
        HaloCase{"UprightTopLeftCorner", 4, 0, 0, 3}, HaloCase{"UprightTopRightCorner", 4, 0, 11, 3},
        HaloCase{"UprightBottomLeftCorner", 4, 0, 0, 11}, HaloCase{"UprightBottomRightCorner", 4, 0, 11, 11},
        HaloCase{"UprightTopEdge", 5, 0, 6, 4}, HaloCase{"UprightBottomEdge", 5, 0, 6, 11},
        HaloCase{"UprightLeftEdge", 3, 0, 0, 6}, HaloCase{"UprightRightEdge", 3, 0, 11, 6},
        HaloCase{"UprightOneBelowTheTop", 4, 0, 5, 4}, HaloCase{"UprightOneAboveTheBottom", 4, 0, 5, 10},
        HaloCase{"UprightOneInFromTheLeft", 2, 0, 1, 7}, HaloCase{"UprightOneInFromTheRight", 2, 0, 10, 7},
        HaloCase{"UprightMiddle", 6, 0, 6, 8}, HaloCase{"LyingOddTopLeftCorner", 3, 1, 1, 0},
        HaloCase{"LyingOddTopRightCorner", 3, 1, 10, 0}, HaloCase{"LyingOddBottomLeftCorner", 3, 1, 1, 11},
        HaloCase{"LyingOddBottomRightCorner", 3, 1, 10, 11}, HaloCase{"LyingEvenTopLeftCorner", 4, 1, 2, 0},
        HaloCase{"LyingEvenTopRightCorner", 4, 1, 10, 0}, HaloCase{"LyingEvenBottomLeftCorner", 4, 1, 2, 11},
        HaloCase{"LyingEvenBottomRightCorner", 4, 1, 10, 11}, HaloCase{"LyingTopEdge", 5, 1, 6, 0},
        HaloCase{"LyingBottomEdge", 5, 1, 6, 11}, HaloCase{"LyingLeftEdge", 6, 1, 3, 5},
        HaloCase{"LyingRightEdge", 6, 1, 9, 5}, HaloCase{"LyingOneBelowTheTop", 2, 1, 5, 1},
        HaloCase{"LyingOneAboveTheBottom", 2, 1, 5, 10}, HaloCase{"LyingOneInFromTheLeft", 3, 1, 2, 4},
        HaloCase{"LyingOneInFromTheRight", 4, 1, 9, 4}, HaloCase{"LyingMiddle", 6, 1, 6, 6}),
    [](const ::testing::TestParamInfo<HaloCase>& info) { return std::string(info.param.name); });

}   // namespace
