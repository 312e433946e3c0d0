// The computer opponent: its random fleet and its targeting, on a 12 x 12 playground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "battle/opponent.h"
#include "platform/winsys.h"

namespace {

constexpr int32_t N = 12;

int32_t Cell(int32_t col, int32_t row) { return row * N + col; }

// The player's side as the targeting sees it: cell codes only.
struct PlayerBoard {
  std::vector<int32_t> cells = std::vector<int32_t>(N * N, CELL_WATER);
  CPlayground playground{uint32_t(N), nullptr, cells.data()};

  // A ship of `size` from (col, row) along the direction (dc, dr).
  void Ship(int32_t size, int32_t col, int32_t row, int32_t dc, int32_t dr) {
    for (int32_t k = 0; k < size; ++k) cells[size_t(Cell(col + k * dc, row + k * dr))] = size;
  }
  // What the battle does with a shot once it has been applied.
  void Apply(int32_t cell) {
    int32_t& code = cells[size_t(cell)];
    if (code >= 0) code = CELL_HIT;
    else if (code == CELL_WATER) code = CELL_MISS;
  }
  int ShipCellsLeft() const {
    int left = 0;
    for (int32_t code : cells) left += code >= 0;
    return left;
  }
};

// Puts the targeting on a ship it has just hit at `cell`.
void StartWorkingOn(COpponent& opponent, int32_t cell) {
  opponent.searching = 0;
  opponent.lastHit = opponent.firstHit = cell;
  opponent.hitCount = 1;
  opponent.direction = COpponent::DIR_NONE;
  opponent.triedDirection = COpponent::DIR_NONE;
  opponent.axisEnds = 0;
}

TEST(Opponent, PlaceFleetGivesFiveSeparateShipsOfSizesTwoToSix) {
  COpponent opponent;
  opponent.SetSize(N);
  for (int round = 0; round < 300; ++round) {
    Sleep(7);   // the fleet is seeded from the clock
    ASSERT_EQ(opponent.PlaceFleet(), 0);
    EXPECT_EQ(opponent.remaining, 20);
    int shipCells = 0;
    std::map<int32_t, int> perCode;
    for (int32_t row = 0; row < N; ++row)
      for (int32_t col = 0; col < N; ++col) {
        const int32_t v = opponent.GetCell(Cell(col, row));
        if (v < 0) continue;
        ++shipCells;
        ++perCode[v];
        // No other ship's cell orthogonally next to this one.
        const int32_t neighbours[4][2] = {{col - 1, row}, {col + 1, row}, {col, row - 1}, {col, row + 1}};
        for (const auto& nb : neighbours) {
          if (nb[0] < 0 || nb[1] < 0 || nb[0] >= N || nb[1] >= N) continue;
          const int32_t w = opponent.GetCell(Cell(nb[0], nb[1]));
          EXPECT_TRUE(w < 0 || w == v) << "ships " << v << " and " << w << " touch, round " << round;
        }
      }
    EXPECT_EQ(shipCells, 20);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(opponent.ships[k].size, uint32_t(k + 2));
      EXPECT_EQ(perCode[k + 2], k + 2);
      EXPECT_EQ(opponent.ships[k].sunk, 0);
    }
    EXPECT_EQ(opponent.searching, 1);
  }
}

TEST(Opponent, CellsOutsideThePlaygroundReadAsMinusOneAndIgnoreWrites) {
  COpponent opponent;
  opponent.SetSize(N);
  opponent.PlaceFleet();
  EXPECT_EQ(opponent.GetCell(-1), -1);
  EXPECT_EQ(opponent.GetCell(N * N), -1);
  std::vector<int32_t> before(opponent.board.cells, opponent.board.cells + N * N);
  opponent.SetCell(N * N, 5);
  opponent.SetCell(-7, 5);
  EXPECT_EQ(std::vector<int32_t>(opponent.board.cells, opponent.board.cells + N * N), before);
}

TEST(Opponent, HitsSinkAShipAndTheFleet) {
  COpponent opponent;
  opponent.SetSize(N);
  opponent.PlaceFleet();
  for (int32_t cell = 0; cell < N * N; ++cell) {
    const int32_t v = opponent.GetCell(cell);
    if (v < 0) continue;
    EXPECT_EQ(opponent.FleetDestroyed(), 0);
    opponent.RegisterHit(cell);
    opponent.SetCell(cell, CELL_HIT);
  }
  for (int k = 0; k < 5; ++k) EXPECT_EQ(opponent.IsSunk(k), 1);
  EXPECT_EQ(opponent.FleetDestroyed(), 1);
}

TEST(Opponent, RandomFreeCellFindsTheLastFreeCell) {
  COpponent opponent;
  PlayerBoard board;
  for (int32_t& code : board.cells) code = CELL_MISS;
  board.cells[N * N - 1] = CELL_WATER;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::srand(seed);
    EXPECT_EQ(opponent.RandomFreeCell(board.playground), N * N - 1);
  }
  board.cells[N * N - 1] = CELL_HIT;
  EXPECT_EQ(opponent.RandomFreeCell(board.playground), -1);   // nothing left: no cell, no hang
}

TEST(Opponent, ChooseShotNeverPicksAShotCellWhileSearching) {
  COpponent opponent;
  PlayerBoard board;
  board.Ship(4, 2, 2, 1, 0);
  const int32_t shot[4] = {CELL_MISS, CELL_HIT, CELL_SUNK, CELL_HALO};
  for (int32_t k = 0; k < N * N; ++k)
    if (board.cells[size_t(k)] == CELL_WATER && k % 5 != 0) board.cells[size_t(k)] = shot[k % 4];
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    std::srand(seed);
    opponent.searching = 1;
    const int32_t target = opponent.ChooseShot(board.playground);
    ASSERT_GE(target, 0);
    const int32_t code = board.cells[size_t(target)];
    EXPECT_TRUE(code != CELL_MISS && code != CELL_HIT && code != CELL_SUNK && code != CELL_HALO) << seed;
  }
}

TEST(Opponent, FollowUpNeverProbesAMissedNeighbour) {
  COpponent opponent;
  PlayerBoard board;
  board.Ship(3, 6, 6, 0, -1);                    // column 6, rows 6, 5, 4
  board.cells[size_t(Cell(5, 5))] = CELL_MISS;   // left of the first hit
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::srand(seed);
    std::vector<int32_t> cells = board.cells;
    PlayerBoard local;
    local.cells = cells;
    local.playground.cells = local.cells.data();
    StartWorkingOn(opponent, Cell(6, 5));
    local.Apply(Cell(6, 5));
    while (opponent.searching == 0 && opponent.direction == COpponent::DIR_NONE) {
      const int32_t target = opponent.FollowUp(local.playground);
      ASSERT_NE(target, Cell(5, 5)) << seed;
      ASSERT_GE(target, 0);
      local.Apply(target);
    }
  }
}

TEST(Opponent, WalksAVerticalShipUpThenDownAndStops) {
  // Size 3 in column 5, rows 4 ... 6; the first hit is the middle cell.
  int walks = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    COpponent opponent;
    PlayerBoard board;
    board.Ship(3, 5, 6, 0, -1);
    StartWorkingOn(opponent, Cell(5, 5));
    board.Apply(Cell(5, 5));
    std::srand(seed);
    if (opponent.FollowUp(board.playground) != Cell(5, 4)) continue;   // this seed tries another way first
    ++walks;
    board.Apply(Cell(5, 4));
    EXPECT_EQ(opponent.direction, COpponent::DIR_UP);
    EXPECT_EQ(opponent.FollowUp(board.playground), Cell(5, 3));   // past the top end: a miss
    board.Apply(Cell(5, 3));
    EXPECT_EQ(opponent.direction, COpponent::DIR_DOWN);
    EXPECT_EQ(opponent.FollowUp(board.playground), Cell(5, 6));   // back at the first hit, then down
    board.Apply(Cell(5, 6));
    EXPECT_EQ(opponent.searching, 1);
    EXPECT_EQ(opponent.hitCount, 0);
  }
  EXPECT_GT(walks, 0);
}

TEST(Opponent, TurnsRoundAtTheLeftEdge) {
  COpponent opponent;
  PlayerBoard board;
  board.Ship(4, 0, 3, 1, 0);   // columns 0 ... 3 of row 3
  StartWorkingOn(opponent, Cell(1, 3));
  board.Apply(Cell(1, 3));
  board.Apply(Cell(0, 3));
  opponent.lastHit = Cell(0, 3);
  opponent.hitCount = 2;
  opponent.direction = COpponent::DIR_LEFT;
  EXPECT_EQ(opponent.FollowUp(board.playground), Cell(2, 3));
  EXPECT_EQ(opponent.direction, COpponent::DIR_RIGHT);
  EXPECT_EQ(opponent.searching, 0);
  board.Apply(Cell(2, 3));
  EXPECT_EQ(opponent.FollowUp(board.playground), Cell(3, 3));
  EXPECT_EQ(opponent.searching, 1);   // fourth hit: the ship is done
}

// Plays the targeting against one ship until it is sunk, applying every shot as the battle does, and
// counts how often each cell was chosen.
int ShotsUntilSunk(COpponent& opponent, PlayerBoard& board, std::map<int32_t, int>& chosen) {
  int shots = 0;
  for (int choices = 0; board.ShipCellsLeft() > 0 && choices < 1000; ++choices) {
    const int32_t target = opponent.ChooseShot(board.playground);
    if (target < 0) continue;
    ++chosen[target];
    ++shots;
    board.Apply(target);
  }
  return shots;
}

TEST(Opponent, GivesUpAWrongAxisInsteadOfFiringAtTheSameMissEveryTurn) {
  // An upright ship in the right-edge column, first hit at its top; the left and upper neighbours
  // miss, so the probing settles on the row, which runs out at once in both directions.
  for (unsigned seed = 1; seed <= 100; ++seed) {
    std::srand(seed);
    COpponent opponent;
    PlayerBoard board;
    board.Ship(3, 11, 4, 0, 1);   // rows 4 ... 6 of column 11
    StartWorkingOn(opponent, Cell(11, 4));
    board.Apply(Cell(11, 4));
    board.Apply(Cell(10, 4));   // the left neighbour was probed and missed
    opponent.triedDirection = COpponent::DIR_LEFT;

    EXPECT_EQ(opponent.FollowUp(board.playground), Cell(11, 3));   // right is the edge: up, a miss
    board.Apply(Cell(11, 3));
    ASSERT_TRUE(opponent.direction == COpponent::DIR_LEFT || opponent.direction == COpponent::DIR_RIGHT);

    // Within two more choices the row is used up and the search takes over.
    std::map<int32_t, int> chosen;
    for (int k = 0; k < 2 && opponent.searching == 0; ++k) {
      const int32_t target = opponent.ChooseShot(board.playground);
      if (target >= 0) {
        ++chosen[target];
        board.Apply(target);
      }
    }
    EXPECT_EQ(opponent.searching == 1 || opponent.direction == COpponent::DIR_NONE, true) << seed;
    const int shots = ShotsUntilSunk(opponent, board, chosen);
    EXPECT_EQ(board.ShipCellsLeft(), 0) << seed;
    EXPECT_LT(shots, N * N) << seed;
    for (const auto& [cell, times] : chosen) EXPECT_LE(times, 1) << "cell " << cell << " seed " << seed;
  }
}

TEST(Opponent, AShipWithNoNeighbourLeftToProbeIsGivenUp) {
  COpponent opponent;
  PlayerBoard board;
  board.Ship(2, 4, 4, 1, 0);
  board.Apply(Cell(5, 4));   // hit earlier, not followed up
  for (int32_t cell : {Cell(3, 4), Cell(4, 3), Cell(4, 5)}) board.Apply(cell);
  StartWorkingOn(opponent, Cell(4, 4));
  board.Apply(Cell(4, 4));
  std::srand(3);
  const int32_t target = opponent.ChooseShot(board.playground);
  EXPECT_EQ(opponent.searching, 1);
  ASSERT_GE(target, 0);
  const int32_t code = board.cells[size_t(target)];
  EXPECT_TRUE(code == CELL_WATER || code >= 0);
}

TEST(Opponent, SinksEveryFleetWithoutHanging) {
  // Whole fleets placed by the opponent's own rules, hunted down to the last cell.
  for (int round = 0; round < 200; ++round) {
    COpponent placer;
    placer.SetSize(N);
    Sleep(3);
    placer.PlaceFleet();
    PlayerBoard board;
    for (int32_t k = 0; k < N * N; ++k) {
      const int32_t v = placer.GetCell(k);
      board.cells[size_t(k)] = v >= 0 ? v : CELL_WATER;
    }
    COpponent hunter;
    hunter.SetSize(N);
    hunter.PlaceFleet();
    std::map<int32_t, int> chosen;
    const int shots = ShotsUntilSunk(hunter, board, chosen);
    EXPECT_LE(shots, N * N + 20) << round;
    for (const auto& [cell, times] : chosen) EXPECT_LE(times, 2) << "cell " << cell << " round " << round;
  }
}

}   // namespace
