// The main menu with the game object in this process: the keys with and without a game in progress,
// the highlighted item after a game has ended, and how RESUME looks.
#include "game_fixture.h"
#include "gfx/screen_places.h"

namespace {

// Sets resumeState and menuSelection in the game object, lets the menu draw, and compares the
// frame with each item's text in the plain and the highlighted font. The key tests send key
// messages and run frames, while the tap tests fill in the stylus event and position themselves
// and call MainMenu() directly. A resumeState of GS_MAIN_MENU means that no game is in progress,
// so each test sets it first. The strings stand in menu order, so an item's index is also its
// menuSelection value.
const std::u16string kItems[kMenuItemCount] = {u"PLAY", u"RESUME", u"HELP", u"EXIT"};

class Menu : public GameTest {
 protected:
  // Hides the base class's static function of the same name, which gtest then no longer calls by
  // itself, hence the explicit call.
  static void SetUpTestSuite() {
    GameTest::SetUpTestSuite();
    big = new Font(LoadFont("data/font_big.png", kBigSet));
    selected = new Font(LoadFont("data/font_big_selected.png", kBigSet));
  }
  // The text is centred, so its left edge depends on the width in the font passed in.
  static double ItemMatch(const Image& frame, const Font& font, int item) {
    return TextMatch(frame, font, kItems[item], kMenuTextX - font.Width(kItems[item]) / 2, kMenuTextY[item]);
  }
  // One key press and release, one frame each.
  void Press(uint32_t vk) {
    Key(WM_KEYDOWN, vk);
    Frames(1);
    Key(WM_KEYUP, vk);
    Frames(1);
  }
  static Font* big;
  static Font* selected;
};
Font* Menu::big = nullptr;
Font* Menu::selected = nullptr;

TEST_F(Menu, KeysSkipResumeWithoutAGameAndVisitItWithOne) {
  struct Case {
    GameState resume;
    uint32_t vk;
    std::vector<int> visits;
  };
  // Both directions wrap around. Without a game UP goes from 0 to 3, 2 and back to 0, passing over
  // 1; with one it goes 3, 2, 1, 0.
  const Case cases[] = {
      {GS_MAIN_MENU, VK_DOWN, {2, 3, 0}},
      {GS_MAIN_MENU, VK_UP, {3, 2, 0}},
      {GS_PLACEMENT, VK_DOWN, {1, 2, 3, 0}},
      {GS_BATTLE, VK_UP, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    game.resumeState = c.resume;
    game.menuSelection = 0;
    for (int expected : c.visits) {
      Press(c.vk);
      EXPECT_EQ(game.menuSelection, expected) << "resume state " << c.resume << ", key " << c.vk;
      EXPECT_EQ(game.state, GS_MAIN_MENU);
    }
  }
}

TEST_F(Menu, ResumeHighlightedWhenTheGameEndsStaysLitOverItsDimmedTextAndGoesNowhere) {
  game.resumeState = GS_MAIN_MENU;   // the battle's end leaves no game to resume
  game.menuSelection = 1;
  Frames(1);
  EXPECT_GT(ItemMatch(Frame(), *selected, 1), 0.95);

  Press(VK_RETURN);   // the action key
  EXPECT_EQ(game.state, GS_MAIN_MENU);
  Press(VK_DOWN);
  EXPECT_EQ(game.menuSelection, 2);
  // Set by hand, since without a game the keys pass over RESUME and could not bring the highlight
  // back to it.
  game.menuSelection = 1;
  Press(VK_UP);
  EXPECT_EQ(game.menuSelection, 0);
}

TEST_F(Menu, ResumeIsDimmedWithoutAGameAndDrawnLikeTheOthersWithOne) {
  game.menuSelection = 0;
  game.resumeState = GS_MAIN_MENU;
  Frames(1);
  Image dimmed = Frame();
  EXPECT_GT(ItemMatch(dimmed, *selected, 0), 0.95);   // PLAY highlighted
  EXPECT_GT(ItemMatch(dimmed, *big, 2), 0.95);
  EXPECT_GT(ItemMatch(dimmed, *big, 3), 0.95);
  EXPECT_LT(ItemMatch(dimmed, *big, 1), 0.2);

  // Dimmed means a quarter of the glyph over the background, where no animation covers it.
  const Image background = LoadAsset("data/mainmenu.png");
  // True where the strip's current frame lies over the pixel. A strip without frames gets width 0
  // and covers nothing, which also avoids dividing by zero.
  auto covered = [](const CSpriteStrip& s, int x, int y) {
    const int fw = s.frameCount ? int(s.surface->GetWidth() / s.frameCount) : 0;
    return x >= s.x && x < s.x + fw && y >= s.y && y < s.y + int(s.surface->GetHeight());
  };
  const int left = kMenuTextX - big->Width(kItems[1]) / 2;
  long checked = 0, dim = 0;
  int pen = left;
  for (char16_t ch : kItems[1]) {
    const int g = big->Index(ch);
    // Row 0 of the font picture is left out, so row 1 lands on the item's y.
    for (int row = 1; row < big->image.height; ++row)
      for (int col = 0; col < big->GlyphWidth(size_t(g)); ++col) {
        const uint32_t glyph = big->image.At(big->starts[size_t(g)] + col, row);
        const int x = pen + col, y = kMenuTextY[1] + row - 1;
        if (glyph == 0xff00ff || covered(game.menuButtonStrip, x, y) || covered(game.menuButtonsStrip, x, y) ||
            covered(game.menuNumbersStrip, x, y))
          continue;
        const uint32_t bg = background.At(x, y), seen = dimmed.At(x, y);
        bool ok = true;
        for (int shift = 0; shift <= 16; shift += 8) {
          // Checks one 8-bit channel at a time. With background 200 and glyph 40 the blend is 200
          // - 160 * 64 / 255 = 160, and 157 to 163 pass, which leaves room for rounding.
          const int b = int(bg >> shift & 255), f = int(glyph >> shift & 255);
          ok = ok && std::abs(int(seen >> shift & 255) - (b + (f - b) * 64 / 255)) <= 3;
        }
        ++checked;
        dim += ok;
      }
    pen += big->GlyphWidth(size_t(g));
  }
  // Keeps the ratio below from being judged on a handful of pixels, or on none if the animations
  // covered the whole word.
  ASSERT_GT(checked, 20);
  EXPECT_GT(double(dim) / double(checked), 0.95);

  game.resumeState = GS_PLACEMENT;
  Frames(1);
  EXPECT_GT(ItemMatch(Frame(), *big, 1), 0.95);
}

TEST_F(Menu, TappingResumeWithAGameReturnsToItAndLightsOnlyResume) {
  game.resumeState = GS_BATTLE;
  game.menuSelection = 3;   // EXIT highlighted by the keys
  game.stylusEvent = WM_LBUTTONDOWN;
  game.stylusPos = {100, 180};
  game.MainMenu();
  const Image frame = Frame();   // presented at once, before the pause
  EXPECT_EQ(game.state, GS_BATTLE);
  EXPECT_GT(ItemMatch(frame, *selected, 1), 0.95);
  // EXIT must be plain here although menuSelection is still 3: this tap replaces the keys'
  // highlight, unlike a tap on PLAY.
  for (int other : {0, 2, 3}) EXPECT_GT(ItemMatch(frame, *big, other), 0.95) << "item " << other;
}

TEST_F(Menu, TappingPlayKeepsTheItemTheKeysLit) {
  game.resumeState = GS_MAIN_MENU;
  game.menuSelection = 3;
  game.stylusEvent = WM_LBUTTONDOWN;
  game.stylusPos = {100, 150};
  game.MainMenu();
  const Image frame = Frame();
  EXPECT_EQ(game.state, GS_NEW_GAME);
  EXPECT_GT(ItemMatch(frame, *selected, 0), 0.95);
  EXPECT_GT(ItemMatch(frame, *selected, 3), 0.95);
}

}   // namespace
