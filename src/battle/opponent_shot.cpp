// The computer's shots on the player's playground: the result is applied 1.5 s into the shot's sound,
// while an explosion or a splash plays on the target cell, scaled with the cell's distance down the
// screen. Also the damage display of the player's ships.
#include "app/game.h"
#include "battle/battle_queue.h"
#include "battle/opponent.h"

namespace {

// Applies the computer's pending hit to the player's playground and fleet, with the sinking message
// and, after the last ship, the loss.
void ApplyComputerHit(CGame& game) {
  const int32_t b = game.opponentHitCell;
  game.opponentHitCell = -1;
  const int32_t v = PlayerCell(game.board, b);
  if (b < 0 || v == -1) return;
  int j = 0;
  while (j < kFleetSize && int32_t(game.ships[j].size) != v) ++j;
  game.fleetRules.RegisterHit(game.ships, game.board, b);
  game.board.cells[b] = CELL_HIT;
  if (j == kFleetSize || !game.ships[j].sunk) return;

  const WCHAR* message = nullptr;
  int sample = SAMPLE_NONE;
  if (OwnSunkMessage(game.ships[j].type, message, sample)) {
    game.text = message;
    game.tickerX = int32_t(game.display.backBuffer->GetWidth());
    // The sunk ship starts to fade once this wait has passed.
    game.waitMs = 2000;
    game.waitStart = GetTickCount();
    game.textRevert = 2;
    game.textRevertStart = GetTickCount();
    QueueBattleEvent(game, sample, 4000, ACTION_NONE, 0);
  } else {
    QueueBattleEvent(game, SAMPLE_NONE, 4000, ACTION_NONE, 0);
  }
  if (CFleetRules::AllSunk(game.ships)) {
    // The player has lost: the computer's ships that were never hit are uncovered.
    COpponent* opponent = COpponent::Instance();
    const int32_t m = int32_t(opponent->board.size);
    for (int32_t k = 0; k < m * m; ++k)
      if (opponent->GetCell(k) >= 0) opponent->SetCell(k, CELL_UNCOVERED);
    QueueBattleEvent(game, SAMPLE_DESTROYED_OWN_FLEET, 3000, ACTION_GAME_OVER, 0);
    game.opponentTurn = 1;
  }
}

// Draws frame f of an effect strip scaled to `percent`, centred at (x, y), with opacity 220.
void DrawEffectFrame(CGame& game, CSpriteStrip& strip, int32_t f, int32_t percent, int32_t x, int32_t y) {
  if (game.display.KeepScaledAlphaFrame(game.effectFrame, strip, f, percent) != 0) return;
  CGapiSurface* frame = game.effectFrame.surface.get();
  game.display.DrawAlphaSurface(x - int32_t(frame->GetWidth()) / 2, y - int32_t(frame->GetHeight()) / 2, frame, 220,
                                nullptr);
}

}   // namespace

int32_t CGame::AnimateOpponentShot() {
  const int32_t n = int32_t(board.size);
  const bool onBoard = opponentTarget >= 0 && opponentTarget < n * n && board.cellRects;
  const RECT r = onBoard ? board.cellRects[opponentTarget] : RECT{0, 0, 0, 0};
  const int32_t percent = int32_t(uint32_t(r.bottom) * 100u / 400u + 56u);

  // The effect begins 1.5 s into the event at the front (the shot's sound).
  if (!animQueue.empty() && GetTickCount() - animQueue.front().startTick < 1500) return 0;

  if (applyShots != 0) {
    if (opponentHitCell == -1) {
      if (onBoard && (board.cells[opponentTarget] == CELL_HALO || board.cells[opponentTarget] == CELL_WATER))
        board.cells[opponentTarget] = CELL_MISS;
    } else {
      ApplyComputerHit(*this);
    }
  }

  const int32_t x = r.left + ((r.right - r.left) >> 1);
  if (explosionStrip.frame <= int32_t(explosionStrip.frameCount)) {
    const int32_t f = explosionStrip.frame;
    explosionStrip.frame = f + 1;
    if (f < int32_t(explosionStrip.frameCount) && onBoard)
      DrawEffectFrame(*this, explosionStrip, f, percent, x, r.bottom - ((r.bottom - r.top) >> 2) + 10);
    if (f + 1 == int32_t(explosionStrip.frameCount)) applyShots = 20;
    return 1;
  }
  if (missStrip.frame <= int32_t(missStrip.frameCount)) {
    const int32_t f = missStrip.frame;
    missStrip.frame = f + 1;
    if (f < int32_t(missStrip.frameCount) && onBoard)
      DrawEffectFrame(*this, missStrip, f, percent, x, r.bottom - ((r.bottom - r.top) >> 2));
    if (f + 1 <= int32_t(missStrip.frameCount)) applyShots = 20;
    return 1;
  }
  return 0;
}

void CGame::QueueOpponentHit() {
  QueueBattleEvent(*this, SAMPLE_HIT, 4000, ACTION_NONE, 0);
  explosionStrip.frame = 0;
}

void CGame::QueueOpponentMiss() {
  QueueBattleEvent(*this, SAMPLE_SPLASH, 4000, ACTION_PLAYER_TURN, 0);
  missStrip.frame = 0;
}

void CGame::DrawDamage() {
  if (!damageSurface) return;
  for (const CShip& ship : ships) {
    for (int32_t g = 0; g < int32_t(ship.size); ++g) {
      if (ship.hits == 0) break;
      if (!(ship.hits & (1u << g))) continue;
      const int32_t piece = 6 * (ship.type + g);
      const RECT source = {piece, ship.energyY - 3, piece + 6, ship.energyY + 14};
      display.backBuffer->BltFast(ship.energyX + piece, ship.energyY, damageSurface, &source, 0, nullptr);
    }
  }
}
