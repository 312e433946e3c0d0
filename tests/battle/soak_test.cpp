// The soak: 500 seeded games in one process, on the real frame loop with the player's taps delivered
// through the input handler as the window procedure delivers them. Every game must reach its end
// screen within a bounded number of frames; the sanitizer build's leak check sees the whole run.
//
// To keep the run short the pictures are swapped for tiny ones after loading (a tap rectangle of one
// pixel still works), the display is suspended so that no frame is presented, and the virtual clock
// moves on 500 ms more before every frame, so the battle's waits, which count milliseconds, pass in
// fewer frames; nothing that counts frames is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/winmain.h"
#include "battle/opponent.h"
#include "platform/headless/headless_host.h"

namespace {

constexpr int kGames = 500;
constexpr int kFrameBound = 20000;   // frames from PLAY to the end screen
constexpr uint32_t kExtraMsPerFrame = 500;

void Shrink(CGapiSurface* surface, uint32_t frames) {
  if (surface) surface->CreateSurface(GDSURFACE_BLANK, std::max<uint32_t>(frames, 1) * 2, 4);
}

bool StartGame() {
  RegisterWindowClass(nullptr);
  if (!CreateMainWindow(nullptr, SW_SHOW)) return false;
  CGapiSurface* plain[] = {game.ingameSurface, game.cursorSurface, game.radarSurface, game.shipRadarSurface,
                           game.dotHitSurface, game.dotMissSurface, game.dotDestroySurface, game.harbourSurface,
                           game.damageSurface, game.winLoseSurface, game.winShipSurface, game.loseShipSurface,
                           game.mainMenuSurface, game.introSurface, game.helpSurface};
  for (CGapiSurface* s : plain) Shrink(s, 1);
  CSpriteStrip* strips[] = {&game.explosionStrip, &game.missStrip, &game.menuButtonStrip, &game.menuButtonsStrip,
                            &game.menuNumbersStrip, &game.seaStrip, &game.radarStrip};
  for (CSpriteStrip* strip : strips) Shrink(strip->surface, strip->frameCount);
  for (CShip& ship : game.ships) {
    Shrink(ship.aniStrip.surface, ship.aniStrip.frameCount);
    Shrink(ship.sideStrip.surface, 1);
  }
  return game.display.gapiDisplay->SuspendDisplay() == 0;
}

void Frame() {
  Sleep(kExtraMsPerFrame);
  game.Tick();
}

void Stylus(int32_t code, int32_t x, int32_t y) {
  StylusEvent event = {code, x, y};
  game.OnStylus(&event);
}

void Tap(int32_t x, int32_t y) {
  Stylus(513, x, y);
  Frame();
  Stylus(514, x, y);
  Frame();
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

bool PlayerMayFire() {
  const bool effect = game.explosionStrip.frame <= int32_t(game.explosionStrip.frameCount) ||
                      game.missStrip.frame <= int32_t(game.missStrip.frameCount);
  return game.opponentTurn == 0 && game.animQueue.empty() && game.countdown == 0 && !effect &&
         GetTickCount() - game.waitStart > game.waitMs;
}

// Every cell once: for some games the computer's ship cells early (so that the player wins some),
// otherwise a checkerboard order.
std::vector<int32_t> FiringOrder(int gameIndex) {
  const int32_t n = int32_t(game.board.size);
  std::vector<int32_t> order;
  if (gameIndex % 3 != 0) {
    COpponent* opponent = COpponent::Instance();
    std::vector<int32_t> water;
    for (int32_t k = 0; k < n * n; ++k) (opponent->GetCell(k) >= 0 ? order : water).push_back(k);
    std::vector<int32_t> mixed;
    size_t w = 0;
    for (int32_t cell : order) {
      for (int m = 0; m < gameIndex % 3 && w < water.size(); ++m) mixed.push_back(water[w++]);
      mixed.push_back(cell);
    }
    while (w < water.size()) mixed.push_back(water[w++]);
    return mixed;
  }
  for (int parity = 0; parity < 2; ++parity)
    for (int32_t k = 0; k < n * n; ++k)
      if ((k % n + k / n) % 2 == parity) order.push_back(k);
  return order;
}

TEST(BattleSoak, FiveHundredSeededGamesEachReachTheirEnd) {
  ASSERT_TRUE(StartGame());
  Tap(5, 5);   // past the splash
  Frames(3);
  ASSERT_EQ(game.state, GS_MAIN_MENU);
  const int32_t n = int32_t(game.board.size);
  const int32_t cell = int32_t(game.gridWidth) / n;
  int playerWins = 0, longest = 0;
  size_t longestQueue = 0;

  for (int g = 0; g < kGames; ++g) {
    SCOPED_TRACE(::testing::Message() << "game " << g);
    std::srand(unsigned(g) * 7919u + 1u);
    Tap(115, 152);   // PLAY
    for (int k = 0; k < 20 && game.state != GS_PLACEMENT; ++k) Frame();
    ASSERT_EQ(game.state, GS_PLACEMENT);
    // Taps count once the pause left by the splash or the carrier's first drop has run out.
    for (int k = 0; k < 60 && (k < 10 || game.countdown > 0); ++k) Frame();
    for (int i = 1; i < 5; ++i) {
      Tap(game.ships[i].tapRect.left, game.ships[i].tapRect.top);
      Frames(8);
    }
    Frames(2);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(CFleetRules::IsInHarbour(game.ships, i), 0) << "ship " << i;
    Tap(game.ingameNextStrip.hitRect.left + 2, game.ingameNextStrip.hitRect.top + 2);
    for (int k = 0; k < 40 && game.state != GS_BATTLE; ++k) Frame();
    ASSERT_EQ(game.state, GS_BATTLE);

    const std::vector<int32_t> order = FiringOrder(g);
    size_t next = 0;
    int frames = 0;
    while (game.state == GS_BATTLE && frames < kFrameBound) {
      if (PlayerMayFire() && next < order.size()) {
        const int32_t target = order[next++];
        Stylus(513, game.gridPosX + (target % n) * cell + cell / 2, game.gridPosY + (target / n) * cell + cell / 2);
      }
      Frame();
      ++frames;
      longestQueue = std::max(longestQueue, game.animQueue.size());
    }
    ASSERT_EQ(game.state, GS_GAME_END) << "after " << frames << " frames";
    longest = std::max(longest, frames);

    // One fleet is wholly hit, and the end screen is the loser's.
    int playerShipCells = 0, computerShipCells = 0;
    for (int32_t k = 0; k < n * n; ++k) {
      playerShipCells += game.board.cells[k] >= 0;
      computerShipCells += COpponent::Instance()->GetCell(k) >= 0;
    }
    EXPECT_EQ(computerShipCells, 0);   // sunk, or uncovered after the player's loss
    if (game.opponentTurn == 0) {
      ++playerWins;
      EXPECT_EQ(COpponent::Instance()->FleetDestroyed(), 1);
    } else {
      EXPECT_EQ(playerShipCells, 0);
      EXPECT_EQ(CFleetRules::AllSunk(game.ships), 1);
    }
    Frames(2);
    Tap(5, 5);   // leave the end screen
    for (int k = 0; k < 5 && game.state != GS_MAIN_MENU; ++k) Frame();
    ASSERT_EQ(game.state, GS_MAIN_MENU);
    Frames(2);
  }
  std::printf("%d games: the player won %d, the computer %d; longest battle %d frames, queue at most %zu\n", kGames,
              playerWins, kGames - playerWins, longest, longestQueue);
  EXPECT_LT(longestQueue, 16u);
}

}  // namespace
