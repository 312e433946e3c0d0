// The end screens, entered with the values the battle leaves when a game ends: the letters' places and
// their wave, the ship pictures, and how a tap or a key leaves.
#include <cmath>

#include "game_fixture.h"
#include "gfx/font_sets.h"
#include "gfx/screen_places.h"

namespace {

// `x` has one left edge for each character of `text`, the space included, so one index serves
// both; in "game over" 121 belongs to the space.
struct Word {
  std::u16string text;
  std::vector<int> x;
};

class EndScreens : public GameTest {
 protected:
  // `opponentTurn` selects the screen, 1 for the loser's. Call this before changing `countdown` or
  // the ship's place, which it overwrites.
  void Enter(bool lost) {
    game.state = GS_GAME_END;
    game.resumeState = GS_MAIN_MENU;
    game.opponentTurn = lost ? 1 : 0;
    // Neighbouring letters start 0.25 apart in phase, so letters two apart differ by 0.5, the gap
    // the wave test sees as five frames. Fifteen phases are enough for "congratulations", the
    // longer word.
    for (int i = 0; i < 15; ++i) game.letterPhase[i] = -0.25f * float(i);
    game.endShipX = lost ? kLoseShipX : -int32_t(game.winShipSurface->GetWidth());
    game.endShipY = lost ? kLoseShipY : kWinShipY;
    game.countdown = 0;
  }
  // The top of `letter` drawn with its left edge at x: the best-matching y between 230 and 290.
  static int LetterTop(const Image& frame, const Font& font, char16_t letter, int x) {
    int best = -1;
    double bestMatch = 0.9;
    for (int y = 230; y <= 290; ++y) {
      const double m = TextMatch(frame, font, std::u16string(1, letter), x, y);
      // The comparison is strict, so the upper row wins a tie; -1 remains when no row scores above
      // 0.9.
      if (m > bestMatch) bestMatch = m, best = y;
    }
    return best;
  }
  // Runs the game itself: called right after `Enter`, it leaves in `tops[f]` the tops after f + 1
  // ticks, one entry per character.
  static std::vector<std::vector<int>> Tops(const Font& font, const Word& word, int frames) {
    std::vector<std::vector<int>> tops;
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      if (f % 10 == 0)
        Keep(std::string(word.text == u"game over" ? "game_over_" : "congratulations_") + std::to_string(f));
      const Image frame = Frame();
      std::vector<int> row;
      // A space has nothing to look for; its 0 keeps the row aligned with `word.x`, and callers
      // must skip it.
      for (size_t i = 0; i < word.text.size(); ++i)
        row.push_back(word.text[i] == u' ' ? 0 : LetterTop(frame, font, word.text[i], word.x[i]));
      tops.push_back(row);
    }
    return tops;
  }
};

const Word kGameOver = {u"game over", {15, 40, 65, 96, 121, 131, 156, 181, 206}};
const Word kCongratulations = {u"congratulations",
                               {13, 28, 41, 58, 73, 88, 103, 118, 133, 148, 163, 180, 191, 204, 221}};

TEST_F(EndScreens, LettersStandAtTheirPlacesAndBobOnAWaveThatRepeatsEvery40Frames) {
  struct Case {
    bool lost;
    const char* font;
    std::u16string set;
    const Word* word;
  };
  const Case cases[] = {{true, "data/game_over.png", kGameOverFontSet, &kGameOver},
                        {false, "data/congratulations.png", kCongratulationsFontSet, &kCongratulations}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const Font font = LoadFont(c.font, c.set);
    Enter(c.lost);
    // 45 frames are one period of 40 plus five, so frames 40 to 44 can be held against 0 to 4.
    const auto tops = Tops(font, *c.word, 45);
    int low = 1000, high = -1000;
    for (int f = 0; f < 45; ++f)
      for (size_t i = 0; i < c.word->text.size(); ++i) {
        if (c.word->text[i] == u' ') continue;
        ASSERT_GE(tops[f][i], 0) << "letter " << i << " not found at x " << c.word->x[i] << " in frame " << f;
        low = std::min(low, tops[f][i]);
        high = std::max(high, tops[f][i]);
        if (f >= 40) {
          EXPECT_NEAR(tops[f][i], tops[f - 40][i], 1) << "letter " << i << ", frame " << f;
        }
        // Two letters on, the wave is five frames behind.
        if (f >= 5 && i + 2 < c.word->text.size() && c.word->text[i + 2] != u' ') {
          EXPECT_NEAR(tops[f][i + 2], tops[f - 5][i], 1) << "letter " << i + 2 << ", frame " << f;
        }
      }
    // The search covers 230 to 290, ten rows beyond these bounds on both sides, so a letter that
    // swings slightly too far is still found and fails here.
    EXPECT_GE(low, 240);
    EXPECT_LE(high, 280);
    EXPECT_GE(high - low, 36) << "the letters swing through the whole range";
  }
}

TEST_F(EndScreens, TheWinnersShipSailsInFromOffScreenOnePixelAFrame) {
  Enter(false);
  const Image background = LoadAsset("data/win-lose_screen.png");
  const int shipRows = int(game.winShipSurface->GetHeight() / 2);
  ASSERT_LT(kWinShipY + shipRows, 240) << "the ship stays clear of the letters";
  // Scans from the right edge leftwards, so the result is the rightmost column where the ship
  // covers the background, or -1 when nothing differs.
  auto firstChangedColumn = [&](const Image& frame) {
    for (int x = frame.width - 1; x >= 0; --x)
      for (int y = kWinShipY; y < kWinShipY + shipRows; ++y)
        if (frame.At(x, y) != background.At(x, y)) return x;
    return -1;
  };
  Frames(1);
  EXPECT_EQ(firstChangedColumn(Frame()), -1) << "the first frame draws the ship wholly left of the screen";
  Frames(19);
  // Twenty ticks in, the ship was drawn with its left edge at 19 - width, which puts columns 0 to
  // 18 in view; transparent columns at its right end can make `reach` smaller.
  const int reach = firstChangedColumn(Frame());
  EXPECT_GE(reach, 0);
  EXPECT_LT(reach, 19) << "after 19 more frames at most 19 columns are in view";
  Frames(10);
  EXPECT_EQ(firstChangedColumn(Frame()), reach + 10);
}

// Each end screen draws its ship on the row its picture was drawn for, whatever row it was left at: the
// loser's where it stands, the winner's here caught with its left edge at the screen's.
TEST_F(EndScreens, EachShipIsDrawnAtItsFixedPlace) {
  struct Case {
    const char* screen;
    bool lost;
    const char* picture;
    int x, y;
  };
  const Case cases[] = {{"GameOver", true, "data/lose_ship.png", kLoseShipX, kLoseShipY},
                        {"Congratulations", false, "data/win_ship.png", 0, kWinShipY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Enter(c.lost);
    // `Enter` leaves the winner's ship off screen; an x of 0 brings it into view for the search.
    game.endShipX = c.x;
    game.endShipY = 0;
    Frames(1);
    const Place found = FindPicture(Frame(), LoadAsset(c.picture), c.x, c.y, 3, true);
    EXPECT_EQ(found.x, c.x);
    EXPECT_EQ(found.y, c.y);
    EXPECT_GT(found.matched, 500) << "the ship shows";
  }
}

TEST_F(EndScreens, TheLosersShipStaysWhereItIs) {
  Enter(true);
  Frames(1);
  const Image first = Frame();
  Frames(10);
  const Image later = Frame();
  const int rows = int(game.loseShipSurface->GetHeight() / 2);
  const int width = int(game.loseShipSurface->GetWidth());
  // Rows from 240 down belong to the swinging letters, which differ between the two frames.
  for (int y = kLoseShipY; y < kLoseShipY + rows && y < 240; ++y)
    for (int x = kLoseShipX; x < kLoseShipX + width && x < first.width; ++x)
      ASSERT_EQ(first.At(x, y), later.At(x, y)) << x << "," << y;
}

TEST_F(EndScreens, ATapLeavesAtOnceAKeyOnlyWhenTheWaitHasRunOut) {
  Enter(true);
  // The wait still has most of its 100 frames to run, so leaving after one frame shows that a tap
  // skips it.
  game.countdown = 100;
  game.stylusEvent = WM_LBUTTONDOWN;
  Frames(1);
  EXPECT_EQ(game.state, GS_MAIN_MENU);
  EXPECT_EQ(game.stylusEvent, 0);

  Enter(false);
  // Set after `Enter`, which zeroes it. A wait of 3 holds the key for two frames; the third takes
  // it and clears `keyEvent`.
  game.countdown = 3;
  Key(WM_KEYDOWN, 'Q');
  Frames(2);
  EXPECT_EQ(game.state, GS_GAME_END);
  EXPECT_EQ(game.keyEvent, WM_KEYDOWN) << "the key waits for a later frame";
  Frames(1);
  EXPECT_EQ(game.state, GS_MAIN_MENU);
  EXPECT_EQ(game.keyEvent, 0);
}

}   // namespace
