#include "bench/battle_frame.h"

#include "app/winmain.h"
#include "battle/opponent.h"

bool PlaceBenchFleet() {
  game.NewGame();
  const int32_t places[5][3] = {{0, 6, 6}, {0, 9, 10}, {0, 2, 4}, {1, 2, 8}, {0, 9, 2}};   // orientation, col, row
  for (int i = 0; i < 5; ++i) {
    game.ships[i].orientation = places[i][0];
    game.ships[i].col = places[i][1];
    game.ships[i].row = places[i][2];
    game.ships[i].selected = 0;
    CFleetRules::ClampToGrid(game.ships, game.board, i);
    if (CFleetRules::IsBlocked(game.ships, game.board, i)) return false;
    CFleetRules::MarkShip(game.ships, game.board, i, 0);
  }
  game.ships[2].selected = 1;   // one ship picked up and pulsing
  game.selectedCode = int32_t(game.ships[2].size);
  return true;
}

void SetUpBattleFrameWithExplosion() {
  for (CShip& ship : game.ships) ship.selected = 0;
  COpponent::Instance()->PlaceFleet();
  for (uint32_t k = 0; k < game.board.size * game.board.size; ++k)
    if (game.board.cells[k] <= CELL_HALO) game.board.cells[k] = CELL_WATER;
  // Some shots on both playgrounds, as in the middle of a battle.
  for (int32_t k = 0; k < 40; ++k) {
    const int32_t cell = (k * 37) % int32_t(game.board.size * game.board.size);
    game.board.cells[cell] = game.board.cells[cell] >= 0 ? CELL_HIT : CELL_MISS;
    COpponent::Instance()->SetCell(cell, COpponent::Instance()->GetCell(cell) >= 0 ? CELL_HIT : CELL_MISS);
  }
  game.state = game.resumeState = GS_BATTLE;
  game.animQueue.clear();
  game.opponentTurn = 0;
  game.applyShots = 20;
  game.opponentHitCell = -1;
  game.opponentTarget = 6 * int32_t(game.board.size) + 7;
  game.aimVisible = 1;
  game.text = WTEXT("CHOOSE YOUR TARGET");
}

void BattleFrameWithExplosion() {
  game.explosionStrip.frame = 4;   // the explosion is running
  game.stylusEvent = 0;
  game.Battle();
  EndBenchFrame();
}

void EndBenchFrame() {
  game.CountFrame();
  game.display.backBuffer->Flush();
}
