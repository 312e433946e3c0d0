// Drawing the player's ships: in the harbour at the starting scale, on the playground in perspective
// (smaller towards the back rows, the end-on view changing with the column), the picked-up ship
// pulsing, a sunk ship fading away. Each ship's scaled frame is kept while it stands still.
#include "app/game.h"
#include "gfx/screen_places.h"

namespace {

// One pulse step of the picked-up ship's opacity: down by 5 to below 128, then up by 5 past 255.
void StepPulse(CGame& game) {
  if (game.pulseRising) {
    game.pulseOpacity += 5;
    if (game.pulseOpacity > 255) game.pulseRising = 0;
  } else if (game.pulseOpacity < 128) {
    game.pulseRising = 1;
  } else {
    game.pulseOpacity -= 5;
  }
}

int32_t Width(const CGapiSurface& s) { return int32_t(s.GetWidth()); }
int32_t Height(const CGapiSurface& s) { return int32_t(s.GetHeight()); }

}   // namespace

int32_t CGame::DrawShipInHarbour(int i) {
  CShip& ship = ships[i];
  const int32_t result = display.KeepScaledAlphaFrame(shipFrames[i], ship.aniStrip,
                                                      int32_t(ship.aniStrip.frameCount / 2), fleetRules.shipScale[i]);
  if (result != 0) return result;
  uint32_t opacity = 255;
  if (ship.selected) {
    StepPulse(*this);
    opacity = pulseOpacity;
  }
  return display.DrawAlphaSurface(ship.harbourX, ship.harbourY, shipFrames[i].surface.get(), opacity, nullptr);
}

int32_t CGame::DrawShipOnBoard(int i) {
  CShip& ship = ships[i];
  const int32_t n = int32_t(board.size);
  const int32_t s = int32_t(ship.size);
  // A ship is drawn only where its anchor lies on the playground.
  if (!board.cellRects || ship.col < 0 || ship.row < 0 || ship.col >= n || ship.row >= n) return 0;

  // Row 0 draws at 38 per cent and every row nearer the viewer 2.65 per cent larger.
  fleetRules.SetScale(ShipRowScale(ship.row), i);
  if (ship.selected) StepPulse(*this);

  int32_t result;
  if (ship.orientation == 0) {
    // The end-on view turns with the column; a strip with fewer frames than columns shows its last.
    int32_t frame = ship.col;
    if (ship.aniStrip.frameCount > 0 && frame >= int32_t(ship.aniStrip.frameCount))
      frame = int32_t(ship.aniStrip.frameCount) - 1;
    result = display.KeepScaledAlphaFrame(shipFrames[i], ship.aniStrip, frame, fleetRules.shipScale[i]);
  } else {
    result = display.KeepScaledAlphaFrame(shipFrames[i], ship.sideStrip, 0, fleetRules.shipScale[i]);
  }
  if (result != 0) return result;
  CGapiSurface* scaled = shipFrames[i].surface.get();

  const RECT& anchor = board.cellRects[ship.row * n + ship.col];
  int32_t x, y;
  if (ship.orientation == 1) {
    x = (s % 2) ? anchor.left + ((anchor.right - anchor.left) >> 1) : anchor.left;
    y = anchor.bottom;
  } else {
    int32_t middleRow = ship.row - s / 2;
    if (middleRow < 0) middleRow = 0;
    const RECT& middle = board.cellRects[middleRow * n + ship.col];
    x = middle.left + ((middle.right - middle.left) >> 1);
    y = anchor.bottom;
  }

  // A sunk ship fades once the wait after its sinking has passed.
  if (ship.sunk && GetTickCount() - waitStart > waitMs && ship.opacity > 5) ship.opacity -= 5;

  const uint32_t opacity = ship.selected ? pulseOpacity : ship.opacity;
  return display.DrawAlphaSurface(x - Width(*scaled) / 2, y - Height(*scaled) / 2, scaled, opacity, nullptr);
}
