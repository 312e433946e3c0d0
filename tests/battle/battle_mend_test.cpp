// The real game in this process, at the places where a tap, a layout or a crowded playground could
// make it index outside a playground, divide by zero, lose a shot's result or loop for ever.
#include <gtest/gtest.h>

#include <vector>

#include "app/winmain.h"
#include "battle/opponent.h"
#include "inprocess_game.h"

namespace {

class BattleInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartInProcessGame());
    // Each test starts from the main menu with no game in progress.
    game.state = game.resumeState = GS_MAIN_MENU;
    game.animQueue.clear();
    Frames(2);
    n = int32_t(game.board.size);
    gridWidth = game.gridWidth;
  }
  void TearDown() override {
    game.gridWidth = gridWidth;
    game.state = game.resumeState = GS_MAIN_MENU;
    game.animQueue.clear();
  }
  bool WaitForPlayersTurn() {
    for (int k = 0; k < 2000 && !PlayerMayFire(); ++k) Frame(100);
    return PlayerMayFire();
  }
  std::vector<int32_t> ComputerCells() const {
    COpponent* opponent = COpponent::Instance();
    return std::vector<int32_t>(opponent->board.cells, opponent->board.cells + n * n);
  }
  // Into the placement, with taps counting.
  bool StartPlacement() {
    Tap(115, 152);
    for (int k = 0; k < 20 && game.state != GS_PLACEMENT; ++k) Frame();
    for (int k = 0; k < 60 && (k < 10 || game.countdown > 0); ++k) Frame();
    return game.state == GS_PLACEMENT && game.countdown == 0;
  }

  int32_t n = 0;
  uint32_t gridWidth = 0;
};

TEST_F(BattleInProcess, ATapBeyondTheGridsCellsShootsAtNoCell) {
  ASSERT_TRUE(PlayToBattle());
  ASSERT_TRUE(WaitForPlayersTurn());
  const int32_t c = int32_t(game.gridWidth) / n;
  game.gridWidth = uint32_t(n * c + 5);   // the radar square reaches 5 pixels past the last cell
  const std::vector<int32_t> before = ComputerCells();
  Stylus(513, game.gridPosX + n * c + 2, RadarY(0));   // column N of row 0
  Frame();
  EXPECT_TRUE(game.animQueue.empty());
  EXPECT_EQ(ComputerCells(), before);
  EXPECT_GE(game.countdown, 40);   // the tap was taken: taps pause as after any other
  EXPECT_EQ(game.aimVisible, 0);

  ASSERT_TRUE(WaitForPlayersTurn());
  Stylus(513, RadarX(n * n - 1), game.gridPosY + n * c + 2);   // row N
  Frame();
  EXPECT_TRUE(game.animQueue.empty());
  EXPECT_EQ(ComputerCells(), before);

  ASSERT_TRUE(WaitForPlayersTurn());
  Stylus(513, RadarX(n - 1), RadarY(n - 1));   // the last cell of row 0 still fires
  Frame();
  EXPECT_FALSE(game.animQueue.empty());
}

TEST_F(BattleInProcess, ARadarNarrowerThanTheGridTakesNoShot) {
  ASSERT_TRUE(PlayToBattle());
  ASSERT_TRUE(WaitForPlayersTurn());
  game.gridWidth = uint32_t(n - 1);   // cells 0 pixels wide
  const std::vector<int32_t> before = ComputerCells();
  Stylus(513, game.gridPosX + 1, game.gridPosY + 1);
  Frame();
  EXPECT_TRUE(game.animQueue.empty());
  EXPECT_EQ(ComputerCells(), before);
}

TEST_F(BattleInProcess, TheMenuButtonCarriesOutAWinningShotOnItsWay) {
  ASSERT_TRUE(PlayToBattle());
  ASSERT_TRUE(WaitForPlayersTurn());
  COpponent* opponent = COpponent::Instance();
  int32_t last = -1;
  for (int32_t k = 0; k < n * n; ++k) {
    if (opponent->GetCell(k) < 0) continue;
    if (last >= 0) {   // every ship cell but the last one hit already
      opponent->RegisterHit(last);
      opponent->SetCell(last, CELL_HIT);
    }
    last = k;
  }
  Stylus(513, RadarX(last), RadarY(last));
  Frame();
  Frames(19);   // the firing sound is over, the hit is on its way
  ASSERT_FALSE(game.animQueue.empty());
  ASSERT_GE(opponent->GetCell(last), 0);
  Stylus(513, game.ingameMenuStrip.hitRect.left + 2, game.ingameMenuStrip.hitRect.top + 2);
  EXPECT_TRUE(game.animQueue.empty());
  EXPECT_EQ(opponent->GetCell(last), CELL_SUNK);   // its ship is sunk with it
  EXPECT_EQ(opponent->FleetDestroyed(), 1);
  EXPECT_EQ(game.state, GS_GAME_END);   // the battle ended as it would have
  EXPECT_EQ(game.opponentTurn, 0);
  Frame();
  EXPECT_EQ(game.state, GS_GAME_END);   // and the end screen shows
}

TEST_F(BattleInProcess, AHarbourShipWithNoRoomStaysInTheHarbour) {
  ASSERT_TRUE(StartPlacement());
  for (int32_t k = 0; k < n * n; ++k) game.board.cells[k] = CELL_MISS;   // nowhere to go
  game.ships[0].col = game.ships[0].row = IN_HARBOUR;                    // the carrier too
  game.ships[0].selected = 0;
  game.selectedCode = 0;
  Tap(game.ships[1].tapRect.left, game.ships[1].tapRect.top);
  EXPECT_EQ(CFleetRules::IsInHarbour(game.ships, 1), 1);
  EXPECT_EQ(game.ships[1].selected, 0);
  for (int32_t k = 0; k < n * n; ++k) EXPECT_EQ(game.board.cells[k], CELL_MISS);
  Frames(3);
  EXPECT_EQ(game.state, GS_PLACEMENT);
}

TEST_F(BattleInProcess, ATurnWithNoRoomLeavesTheShipUnturned) {
  ASSERT_TRUE(StartPlacement());
  CShip& carrier = game.ships[0];
  ASSERT_EQ(carrier.size, 6u);
  ASSERT_EQ(carrier.selected, 1);
  // Only the carrier's own column is free.
  for (int32_t k = 0; k < n * n; ++k) game.board.cells[k] = CELL_MISS;
  for (int32_t r = carrier.row - 5; r <= carrier.row; ++r) game.board.cells[r * n + carrier.col] = CELL_WATER;
  const int32_t col = carrier.col, row = carrier.row;
  KeyEvent down = {256, 'T'};
  game.OnKey(&down);
  Frame();
  KeyEvent up = {257, 'T'};
  game.OnKey(&up);
  Frame();
  EXPECT_EQ(carrier.orientation, 0);
  EXPECT_EQ(carrier.col, col);
  EXPECT_EQ(carrier.row, row);
  for (int32_t r = row - 5; r <= row; ++r) EXPECT_EQ(game.board.cells[r * n + col], 6);
}

}  // namespace
