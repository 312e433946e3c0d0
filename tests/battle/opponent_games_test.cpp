// The computer opponent over many whole seeded games against fleets laid out by a fixed, seeded
// placement: its search shots hit as often as the informed shot makes them, a fleet takes it the usual
// number of shots, and once it has hit a ship its following hits are on that ship until it sinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "battle/opponent.h"

namespace {

constexpr int32_t N = 12;
// Enough games that the bounds below sit far from where any seeds put these games and far from where
// a targeting without its informed shot puts them. Over 40 other pairs of seeds the mean shots per
// fleet stayed within 55.36 ... 55.73 (standard error 0.095; bounds 54 ... 57, more than 15 of them
// away), p10 within 39 ... 40, p90 within 74 ... 75, the search hits' deviation within 2.2 standard
// deviations (bound 5) and ships given up near 2.2 per cent (bound 3). Without the informed shot the
// mean is 84.4, p10 56, p90 116 and the search hits fall 222 standard deviations short; with it half as
// often the mean is 66 and they fall 94 short.
constexpr int kGames = 20000;
constexpr unsigned kFleetSeed = 20240611u;   // the player's fleets
constexpr unsigned kShotSeed = 7001u;        // the computer's shots, one seed per game

// A player's fleet of sizes 2 ... 6 placed at random, no two ships side by side, with the halos
// taken away again as the battle start does. Drawn from its own generator so that the shots' random
// numbers do not move it.
std::vector<int32_t> SeededFleet(std::mt19937& random) {
  std::vector<int32_t> cells(N * N, CELL_WATER);
  CPlayground board{uint32_t(N), nullptr, cells.data()};
  CShip ships[5];
  for (int k = 0; k < 5; ++k) {
    ships[k].size = uint32_t(k + 2);
    do {
      ships[k].orientation = int32_t(random() % 2);
      ships[k].col = int32_t(random() % N);
      ships[k].row = int32_t(random() % N);
      CFleetRules::ClampToGrid(ships, board, k);
    } while (CFleetRules::IsBlocked(ships, board, k));
    CFleetRules::MarkShip(ships, board, k, 0);
  }
  for (int32_t& code : cells)
    if (code <= CELL_HALO) code = CELL_WATER;
  return cells;
}

struct Totals {
  std::vector<int> shotsPerGame;
  // Search shots: hits seen, the hits the informed shot makes expected, and their variance.
  double searchShots = 0, searchHits = 0, expectedHits = 0, variance = 0;
  int shipsWorkedOn = 0;   // ships the computer hit while searching and then worked on
  int hitsElsewhere = 0;   // hits on another ship while one was being worked on
  int shipsGivenUp = 0;    // work on a ship that ended before it was sunk
  int longestWork = 0;     // shots from a ship's first hit until it sank
};

// One game: the computer fires until every cell of the fleet is hit, each shot applied as the battle
// applies it.
void PlayOneGame(std::vector<int32_t> cells, unsigned shotSeed, Totals& t) {
  CPlayground board{uint32_t(N), nullptr, cells.data()};
  COpponent computer;
  std::srand(shotSeed);
  int shipCells = 0, hitCells[7] = {};
  for (int32_t code : cells) shipCells += code >= 0;
  int worked = -1, workShots = 0;   // the ship being worked on and the shots spent on it so far
  int shots = 0;
  for (int choices = 0; shipCells > 0 && choices < 4 * N * N; ++choices) {
    const bool searching = computer.searching == 1;
    int unhit = 0, unshot = 0;
    for (int32_t code : cells) {
      unhit += code >= 0;
      unshot += code >= 0 || code == CELL_WATER;
    }
    const int32_t target = computer.ChooseShot(board);
    if (target < 0) continue;
    ++shots;
    const int32_t code = cells[size_t(target)];
    const bool hit = code >= 0;
    if (searching) {
      const double p = 1.0 / 13 + 12.0 / 13 * double(unhit) / double(unshot);
      t.searchShots += 1;
      t.searchHits += hit;
      t.expectedHits += p;
      t.variance += p * (1 - p);
    }
    if (worked >= 0) ++workShots;
    // A hit that starts work on a ship: the search found it (also in the shot with which the
    // computer gave up the ship it had been working on).
    const bool found = hit && computer.searching == 0 && computer.firstHit == target && computer.hitCount == 1;
    if (found && worked >= 0) {
      ++t.shipsGivenUp;
      worked = -1;
    }
    if (hit) {
      if (worked >= 0 && code != worked) ++t.hitsElsewhere;
      ++hitCells[code];
      --shipCells;
      cells[size_t(target)] = CELL_HIT;
    } else if (code == CELL_WATER) {
      cells[size_t(target)] = CELL_MISS;
    }
    if (found) {
      worked = code;
      workShots = 0;
      ++t.shipsWorkedOn;
    }
    if (worked >= 0 && hitCells[worked] == worked) {
      t.longestWork = std::max(t.longestWork, workShots);
      worked = -1;
    } else if (worked >= 0 && computer.searching == 1) {
      ++t.shipsGivenUp;
      worked = -1;
    }
  }
  t.shotsPerGame.push_back(shipCells == 0 ? shots : 1000000);
}

// The same games for every test of this file, played once.
const Totals& Games() {
  static const Totals totals = [] {
    Totals t;
    std::mt19937 fleets(kFleetSeed);
    for (int g = 0; g < kGames; ++g) PlayOneGame(SeededFleet(fleets), kShotSeed + unsigned(g), t);
    return t;
  }();
  return totals;
}

double Mean(const std::vector<int>& v) {
  double sum = 0;
  for (int x : v) sum += x;
  return sum / double(v.size());
}

int Percentile(std::vector<int> v, int percent) {
  std::sort(v.begin(), v.end());
  return v[size_t(v.size() * size_t(percent) / 100)];
}

TEST(OpponentGames, SearchShotsHitAsTheInformedShotMakesThemAndAFleetTakesItsUsualShots) {
  const Totals& t = Games();
  ASSERT_EQ(int(t.shotsPerGame.size()), kGames);
  const double mean = Mean(t.shotsPerGame);
  const int p10 = Percentile(t.shotsPerGame, 10), p90 = Percentile(t.shotsPerGame, 90);
  const double z = (t.searchHits - t.expectedHits) / std::sqrt(t.variance);
  std::printf(
      "%d games: shots to sink a fleet mean %.2f, p10 %d, p90 %d; search shots %.0f, hits %.0f, "
      "expected %.1f (z %.2f)\n",
      kGames, mean, p10, p90, t.searchShots, t.searchHits, t.expectedHits, z);
  EXPECT_LE(std::fabs(z), 5.0) << "search hits " << t.searchHits << ", expected " << t.expectedHits;
  EXPECT_GE(mean, 54.0);
  EXPECT_LE(mean, 57.0);
  EXPECT_GE(p10, 37);
  EXPECT_LE(p10, 42);
  EXPECT_GE(p90, 71);
  EXPECT_LE(p90, 78);
}

TEST(OpponentGames, AfterAHitTheFollowingHitsAreOnThatShipUntilItSinks) {
  const Totals& t = Games();
  std::printf("%d ships worked on, %d given up, longest work %d shots\n", t.shipsWorkedOn, t.shipsGivenUp,
              t.longestWork);
  ASSERT_GT(t.shipsWorkedOn, kGames * 4);
  EXPECT_EQ(t.hitsElsewhere, 0);
  EXPECT_LE(t.shipsGivenUp, t.shipsWorkedOn * 3 / 100);
  EXPECT_LE(t.longestWork, 10);
}

}   // namespace
