// Ship placement: the player picks a ship up from the harbour (or the playground), drags it from cell
// to cell, drops it, turns it with the rotate button or any key, and starts the battle with the next
// button once all five ships stand on the playground.
#include <cstdlib>

#include "app/game.h"
#include "battle/battle_queue.h"
#include "battle/opponent.h"
#include "gfx/screen_places.h"

namespace {

constexpr int32_t kPickFrames = 5;      // taps ignored after a pick-up
constexpr int32_t kDropFrames = 30;     // after a drop or a key turn
constexpr int32_t kButtonFrames = 10;   // a pressed button acts this many frames later

void Click(CGame& game) { PlaySample(game, SAMPLE_CLICK); }

bool Tapped(const CGame& game, const RECT& rect) {
  return game.stylusEvent == WM_LBUTTONDOWN && PtInRect(&rect, game.stylusPos);
}

// Writes every ship on the playground except `except` into the cells again (a removal may have erased
// halo cells they shared).
void RemarkOthers(CGame& game, int except) {
  for (int j = 0; j < kFleetSize; ++j)
    if (j != except && !CFleetRules::IsInHarbour(game.ships, j)) CFleetRules::MarkShip(game.ships, game.board, j, 0);
}

// A ship from the harbour goes upright into the middle of the playground, or to a random free place in
// a random orientation; after a bounded number of draws every place is tried in order, and when none is
// free the ship stays in the harbour.
bool PlaceFromHarbour(CGame& game, int i) {
  CShip& ship = game.ships[i];
  const int32_t n = int32_t(game.board.size);
  ship.col = ship.row = n / 2;
  ship.orientation = 0;
  for (int32_t tries = 0; CFleetRules::IsBlocked(game.ships, game.board, i); ++tries) {
    if (n <= 0 || tries >= COpponent::kRandomTries) {
      if (n > 0 && CFleetRules::FindPlaceInOrder(game.ships, game.board, i, 1)) return true;
      ship.col = ship.row = IN_HARBOUR;
      ship.orientation = 0;
      return false;
    }
    ship.col = std::rand() % n;
    ship.row = std::rand() % n;
    ship.orientation = std::rand() % 2;
    CFleetRules::ClampToGrid(game.ships, game.board, i);
  }
  return true;
}

void PickUp(CGame& game) {
  int i = 0;
  while (i < kFleetSize && !(PtInRect(&game.ships[i].tapRect, game.stylusPos) && game.stylusEvent == WM_LBUTTONDOWN &&
                             game.ships[i].selected == 0 && game.countdown == 0))
    ++i;
  if (i == kFleetSize) return;

  Click(game);
  game.stylusEvent = 0;
  // The ship picked up before goes into the cells.
  for (int j = 0; j < kFleetSize; ++j)
    if (int32_t(game.ships[j].size) == game.selectedCode) {
      if (!CFleetRules::IsInHarbour(game.ships, j)) CFleetRules::MarkShip(game.ships, game.board, j, 0);
      break;
    }
  for (CShip& ship : game.ships) ship.selected = 0;
  game.ships[i].selected = 1;
  game.selectedCode = int32_t(game.ships[i].size);

  if (CFleetRules::IsInHarbour(game.ships, i)) {
    if (!PlaceFromHarbour(game, i)) {
      // No room for it anywhere: it stays in the harbour, not picked up.
      game.ships[i].selected = 0;
      game.selectedCode = 0;
    }
  } else {
    CFleetRules::MarkShip(game.ships, game.board, i, 1);
    RemarkOthers(game, i);
  }
  game.countdown = kPickFrames;
  game.stylusEvent = 0;
}

}   // namespace

// Turns every picked-up ship. It keeps its new orientation and is moved to a random place where it
// fits; after a bounded number of draws every place is tried in order, and when none fits the ship
// stays as it was, unturned.
void TurnSelectedShips(CGame& game) {
  const int32_t n = int32_t(game.board.size);
  for (int i = 0; i < kFleetSize; ++i) {
    CShip& ship = game.ships[i];
    if (!ship.selected || CFleetRules::IsInHarbour(game.ships, i)) continue;
    const CShip before = ship;
    CFleetRules::MarkShip(game.ships, game.board, i, 1);
    RemarkOthers(game, i);
    ship.orientation = 1 - ship.orientation;
    bool fits = false;
    for (int32_t tries = 0; n > 0 && tries < COpponent::kRandomTries; ++tries) {
      CFleetRules::ClampToGrid(game.ships, game.board, i);
      if (!CFleetRules::IsBlocked(game.ships, game.board, i)) {
        fits = true;
        break;
      }
      ship.col = std::rand() % n;
      ship.row = std::rand() % n;
    }
    if (!fits && !CFleetRules::FindPlaceInOrder(game.ships, game.board, i, 0)) {
      ship.col = before.col;
      ship.row = before.row;
      ship.orientation = before.orientation;
    }
    CFleetRules::MarkShip(game.ships, game.board, i, 0);
  }
}

namespace {

// The input step of a picked-up ship on the playground: key turn, drop, or drag.
void ShipInput(CGame& game, int i) {
  CShip& ship = game.ships[i];
  if (game.keyEvent == WM_KEYDOWN && ship.selected && game.countdown == 0) {
    TurnSelectedShips(game);
    game.countdown = kDropFrames;
  }
  if (game.stylusEvent == WM_LBUTTONUP && ship.selected && game.countdown == 0) {
    CFleetRules::MarkShip(game.ships, game.board, i, 0);
    game.stylusEvent = 0;
    game.countdown = kDropFrames;
  } else if (game.stylusEvent == WM_MOUSEMOVE && ship.selected && game.countdown == 0) {
    const int32_t n = int32_t(game.board.size);
    for (int32_t k = 0; k < n * n; ++k) {
      if (!PtInRect(&game.board.cellRects[k], game.stylusPos)) continue;
      const int32_t col = ship.col, row = ship.row;
      ship.col = k % n;
      ship.row = k / n;
      CFleetRules::ClampToGrid(game.ships, game.board, i);
      if (CFleetRules::IsBlocked(game.ships, game.board, i)) {
        ship.col = col;
        ship.row = row;
      }
      break;
    }
    // While it is dragged the ship is out of the cells, so it does not block itself.
    CFleetRules::MarkShip(game.ships, game.board, i, 1);
    RemarkOthers(game, i);
    game.stylusEvent = 0;
  }
  CFleetRules::ClampToGrid(game.ships, game.board, i);
  CFleetRules::UpdateTapRect(game.ships, game.board, i);
}

void StartBattle(CGame& game) {
  game.ingameNextStrip.frame = 1;
  game.tickerX = int32_t(game.display.backBuffer->GetWidth());
  COpponent* opponent = COpponent::Instance();
  opponent->PlaceFleet();
  game.radarAngle = 0;
  game.missStrip.frame = int32_t(game.missStrip.frameCount);
  game.explosionStrip.frame = int32_t(game.explosionStrip.frameCount);
  game.stylusPos = {0, 0};
  game.stylusEvent = 0;
  game.ingameMenuStrip.frame = 1;
  game.state = game.resumeState = GS_BATTLE;
  for (CShip& ship : game.ships) ship.selected = 0;
  // Only ship codes and water remain on both playgrounds.
  const int32_t n = int32_t(game.board.size);
  for (int32_t k = 0; k < n * n; ++k)
    if (game.board.cells[k] <= CELL_HALO) game.board.cells[k] = CELL_WATER;
  const int32_t m = int32_t(opponent->board.size);
  for (int32_t k = 0; k < m * m; ++k)
    if (opponent->GetCell(k) <= CELL_HALO) opponent->SetCell(k, CELL_WATER);
  QueueBattleEvent(game, SAMPLE_CHOOSE_TARGET, 1000, ACTION_NONE, 0);
  QueueBattleEvent(game, SAMPLE_NOISE, 500, ACTION_NONE, 0);
  game.text = TEXT_CHOOSE_TARGET;
}

}   // namespace

int32_t CGame::Placement() {
  text = WTEXT("PLACE YOUR SHIPS BY TAPPING THEM AND MOVING AROUND BY DRAGGING IT WITH YOUR STYLUS");
  ScrollTicker();

  display.DrawSurface(0, 0, ingameSurface, 255, 0);
  display.DrawSurface(kHarbourX, kHarbourY, harbourSurface, 255, 0);
  StepSea();
  DrawRadarSweep();

  // The menu and next buttons stand at the same place: one tap presses both.
  if (Tapped(*this, ingameNextStrip.hitRect)) {
    Click(*this);
    PressButton(ingameMenuStrip, kButtonFrames);
    PressButton(ingameNextStrip, kButtonFrames);
    stylusEvent = 0;
  } else if (Tapped(*this, rotateStrip.hitRect)) {
    Click(*this);
    PressButton(rotateStrip, kButtonFrames);
    stylusEvent = 0;
  }

  PickUp(*this);

  for (int i = 0; i < kFleetSize; ++i) {
    if (CFleetRules::IsInHarbour(ships, i)) {
      const int32_t result = DrawShipInHarbour(i);
      if (result != 0) {
        MessageBoxW(nullptr, WTEXT("DrawInHarbour"), WTEXT("error"), MB_OK);
        return result;
      }
    } else {
      ShipInput(*this, i);
    }
    if (countdown > 0) countdown -= 1;
  }

  int allPlaced = 1;
  for (int i = 0; i < kFleetSize; ++i) {
    if (!CFleetRules::IsInHarbour(ships, i)) {
      const int32_t result = DrawShipOnBoard(i);
      if (result != 0) return result;
    } else {
      allPlaced = 0;
    }
  }

  if (ButtonPressEnds(rotateStrip)) TurnSelectedShips(*this);
  display.DrawStripFrame(rotateStrip.x, rotateStrip.y, rotateStrip, 255, 0, rotateStrip.frame);

  if (ButtonPressEnds(ingameMenuStrip)) {
    state = GS_MAIN_MENU;
    // The tap pressed the next button too; with ships still in the harbour it was meant for the menu
    // alone and must not start the battle once the fleet is placed later.
    if (!allPlaced) ingameNextStrip.frame = 1;
  }

  HandleSoundSwitch(SONG_THEME, 10);

  if (!allPlaced) {
    display.DrawStripFrame(ingameMenuStrip.x, ingameMenuStrip.y, ingameMenuStrip, 255, 0, ingameMenuStrip.frame);
  } else {
    // The menu button slides down out of the screen, then the next button slides up into its place.
    if (menuButtonY < int32_t(display.backBuffer->GetHeight())) {
      menuButtonY += 1;
      display.DrawStripFrame(ingameMenuStrip.x, menuButtonY, ingameMenuStrip, 255, 0, ingameMenuStrip.frame);
    } else {
      display.DrawStripFrame(ingameNextStrip.x, nextButtonY, ingameNextStrip, 255, 0, 1);
      if (nextButtonY > ingameNextStrip.y) nextButtonY -= 1;
    }
    if (ButtonPressEnds(ingameNextStrip)) StartBattle(*this);
  }

  DrawTicker();
  return 0;
}
