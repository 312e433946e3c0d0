// One frame of the battle: the player's playground in perspective with the ships and the computer's
// shots, the radar with the player's shots, the timed event queue that paces every shot, and the
// turns: the player taps a radar cell; the computer asks its targeting for a cell.
#include "app/game.h"
#include "battle/battle_queue.h"
#include "battle/opponent.h"

namespace {

constexpr int32_t kTapFrames = 50;     // taps on the radar ignored after each tap

int32_t BackWidth(CGame& game) { return int32_t(game.display.backBuffer->GetWidth()); }
int32_t BackHeight(CGame& game) { return int32_t(game.display.backBuffer->GetHeight()); }

// A cell's dot on the radar: a pitch of 10.4 pixels.
void DotPosition(const CGame& game, int32_t col, int32_t row, int32_t& x, int32_t& y) {
  x = game.gridPosX + 5 + 10 * col + (2 * col) / 5;
  y = game.gridPosY + 5 + 10 * row + (2 * row) / 5;
}

// The computer's cell under a tap on the radar, or -1 when the tap lies beyond the grid's N cells
// (the radar square may be wider than N whole cells) or the cells have no size.
int32_t RadarCell(const CGame& game, int32_t& col, int32_t& row) {
  const int32_t n = int32_t(game.board.size);
  col = row = -1;
  if (n <= 0) return -1;
  const int32_t c = int32_t(game.gridWidth / uint32_t(n));
  if (c <= 0) return -1;
  col = (game.stylusPos.x - game.gridPosX) / c;
  row = (game.stylusPos.y - game.gridPosY) / c;
  if (game.stylusPos.x < game.gridPosX || game.stylusPos.y < game.gridPosY || col >= n || row >= n) return -1;
  return row * n + col;
}

void PlayerFires(CGame& game) {
  COpponent* opponent = COpponent::Instance();
  game.stylusEvent = 0;
  int32_t col, row;
  const int32_t cell = RadarCell(game, col, row);
  if (cell < 0) return;   // beyond the grid: no shot
  const int32_t v = opponent->GetCell(cell);
  if (v == CELL_HIT || v == CELL_MISS || v == CELL_SUNK) return;   // shot already

  QueueBattleEvent(game, SAMPLE_FIRE, 500, ACTION_NONE, 0);
  game.text = WTEXT("");
  DotPosition(game, col, row, game.aimX, game.aimY);
  game.aimVisible = 1;
  if (v == CELL_WATER) {
    game.countdown = 30;
    QueueBattleEvent(game, SAMPLE_SPLASH, 4000, ACTION_PLAYER_MISS, cell);
  } else if (v >= 0) {
    QueueBattleEvent(game, SAMPLE_HIT, 4000, ACTION_PLAYER_HIT, cell);
  }
}

void ComputerFires(CGame& game) {
  OutputDebugStringW(WTEXT("KI shoot\t"));
  game.opponentTarget = COpponent::Instance()->ChooseShot(game.board);
  OutputDebugStringW(WTEXT("DONE\t"));
  const int32_t v = PlayerCell(game.board, game.opponentTarget);
  if (game.opponentTarget < 0) return;   // no cell: the computer chooses again in a later frame
  if (v == CELL_WATER || v == CELL_HALO) {
    game.QueueOpponentMiss();
    game.opponentTurn = 1 - game.opponentTurn;
    QueueBattleEvent(game, SAMPLE_CHOOSE_TARGET, 1000, ACTION_NONE, 0);
    QueueBattleEvent(game, SAMPLE_NOISE, 500, ACTION_NONE, 0);
    game.waitStart = 0;
    game.countdown = 0;
    game.waitMs = 0;
    OutputDebugStringW(WTEXT("miss\n"));
  } else if (v == CELL_MISS) {
    // A cell it had missed before: the queued turn event hands the turn over.
    game.QueueOpponentMiss();
    QueueBattleEvent(game, SAMPLE_CHOOSE_TARGET, 1000, ACTION_NONE, 0);
    QueueBattleEvent(game, SAMPLE_NOISE, 500, ACTION_NONE, 0);
    game.waitStart = GetTickCount();
    game.waitMs = 0;
    OutputDebugStringW(WTEXT("miss again error\n"));
  } else if (v >= 0) {
    game.QueueOpponentHit();
    game.opponentHitCell = game.opponentTarget;
    OutputDebugStringW(WTEXT("hit\n"));
  }
  // A cell hit before: nothing; the computer chooses again in a later frame.
}

// The menu button has been tapped (this frame takes the tap, further down) or is counting down to
// open the menu. The computer holds its fire then: a shot fired now would play behind the menu and be
// left queued for whatever comes next.
bool MenuButtonPressed(const CGame& game) {
  return game.ingameMenuStrip.frame == 2 ||
         (game.stylusEvent == WM_LBUTTONDOWN && PtInRect(&game.ingameMenuStrip.hitRect, game.stylusPos));
}

}  // namespace

int32_t CGame::Battle() {
  COpponent* opponent = COpponent::Instance();
  const int32_t n = int32_t(board.size);

  if (textRevert != 0 && GetTickCount() - textRevertStart > 2000) {
    text = textRevert == 1 ? TEXT_CHOOSE_TARGET : TEXT_ENEMY_FIRING;
    textRevert = 0;
  }

  display.DrawSurface(0, 0, ingameSurface, 255, 0);
  StepSea();
  DrawRadarSweep();
  DrawDamage();
  display.DrawStripFrame(soundButtonStrip.x, soundButtonStrip.y, soundButtonStrip, 255, 0, soundButtonStrip.frame);

  // Shot cells of the player's playground: a translucent shade, lighter towards the viewer.
  for (int32_t i = 0; i < n * n; ++i) {
    const int32_t v = board.cells[i];
    if (v != CELL_MISS && v != CELL_HIT && v != CELL_SUNK) continue;
    const int32_t shade = 136 - (5 * i) / n;
    GDFILLRECTFX fx = {};
    fx.opacity = uint32_t(shade > 0 ? shade : 0);
    display.backBuffer->FillRect(&board.cellRects[i], 0, GDFILLRECT_OPACITY, &fx);
  }

  // A splash sits between the ships behind its row and those in front of it.
  int32_t r;
  if (missStrip.frame < int32_t(missStrip.frameCount)) {
    const int32_t t = n > 0 ? opponentTarget / n : 0;
    for (int i = 0; i < kFleetSize; ++i)
      if (ships[i].row < t) DrawShipOnBoard(i);
    r = AnimateOpponentShot();
    for (int i = 0; i < kFleetSize; ++i)
      if (ships[i].row >= t) DrawShipOnBoard(i);
  } else {
    for (int i = 0; i < kFleetSize; ++i) DrawShipOnBoard(i);
    r = AnimateOpponentShot();
  }

  if (!animQueue.empty()) {
    BattleEvent& e = animQueue.front();
    if (e.started == 0) {
      OutputDebugStringW(WTEXT("StartSound\t"));
      if (soundOn) e.effect.Play();
      e.started = 1;
      e.startTick = GetTickCount();
      OutputDebugStringW(WTEXT("Done\n"));
    } else if (GetTickCount() - e.startTick >= e.delayMs) {
      const int32_t action = e.action, cell = e.cell;
      animQueue.pop_front();
      PerformAction(action, cell);
      if (action == ACTION_GAME_OVER) return 0;
    }
  }

  if (aimVisible) {
    if (aimBlink > 1000) aimBlink = 0;
    if (aimBlink % 20 > 9) display.DrawAlphaSurface(aimX - 3, aimY - 3, cursorSurface, 255, nullptr);
    aimBlink += 1;
  }
  if (revealBlink > 1000) revealBlink = 0;
  revealBlink += 1;

  if (opponentTurn == 0 && r == 0 && GetTickCount() - waitStart > waitMs) {
    waitMs = 0;
    waitStart = GetTickCount();
    if (stylusEvent == WM_LBUTTONDOWN && countdown == 0) {
      tickerX = BackWidth(*this);
      const RECT radar = {gridPosX, gridPosY, gridPosX + LONG(gridWidth), gridPosY + LONG(gridWidth)};
      if (PtInRect(&radar, stylusPos)) PlayerFires(*this);
      if (countdown < kTapFrames) countdown = kTapFrames;
    }
    if (keyUp == 0 && keyDown == 0 && keyRight == 0 && keyLeft == 0 && keyB != 0) {
      state = GS_QUIT;
      resumeState = GS_MAIN_MENU;
    }
  } else if (opponentTurn == 1 && r == 0 && animQueue.empty() && !MenuButtonPressed(*this)) {
    ComputerFires(*this);
  }

  ScrollTicker();

  // The radar: the player's shots on the computer's playground.
  const int32_t m = int32_t(opponent->board.size);
  for (int32_t i = 0; i < m * m; ++i) {
    CGapiSurface* dot = nullptr;
    switch (opponent->GetCell(i)) {
      case CELL_HIT: dot = dotHitSurface; break;
      case CELL_MISS: dot = dotMissSurface; break;
      case CELL_SUNK: dot = dotDestroySurface; break;
      case CELL_UNCOVERED: dot = revealBlink % 20 >= 10 ? dotHitSurface : nullptr; break;
      default: break;
    }
    if (!dot) continue;
    int32_t x, y;
    DotPosition(*this, i % m, i / m, x, y);
    display.DrawAlphaSurface(x, y, dot, 255, nullptr);
  }

  HandleSoundSwitch(0, 5);
  DrawTicker();

  if (stylusEvent == WM_LBUTTONDOWN && PtInRect(&ingameMenuStrip.hitRect, stylusPos)) {
    stylusEvent = 0;
    PressButton(ingameMenuStrip, 10);
  }
  if (ButtonPressEnds(ingameMenuStrip)) state = GS_MAIN_MENU;

  // The next button leaves downwards, then the menu button returns.
  if (nextButtonY < BackHeight(*this)) {
    display.DrawStripFrame(ingameNextStrip.x, nextButtonY, ingameNextStrip, 255, 0, 1);
    nextButtonY += 1;
  } else {
    display.DrawStripFrame(ingameMenuStrip.x, menuButtonY, ingameMenuStrip, 255, 0, 1);
    if (menuButtonY > ingameMenuStrip.y) menuButtonY -= 1;
  }

  if (countdown > 0) countdown -= 1;
  return 0;
}
