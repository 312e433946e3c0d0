// The help pages with the game object in this process: each page's whole text where the text box puts
// it, help opening again on the page last shown, and which keys press the menu button.
#include <string>

#include "game_fixture.h"
#include "gfx/screen_places.h"

namespace {

// The page texts as the player reads them.
const WCHAR* const kPageTexts[2] = {
    WTEXT("HELP PAGE 1 \n \nTidewar -strategic game- \n \nYou are the commander of \nthe sea fleet and your \n"
          "objective is to destroy \nthe entire enemy fleet. \n \nPlace your ships in a \nstrategic position, making \n"
          "it hard for the enemy \nto find and bomb them."),
    WTEXT("HELP PAGE 2 \n \nTidewar -strategic game- \n \nAnnihilate all of the \nenemy's ships before he \n"
          "annihilates yours!"),
};
const RECT kTextBox = {kHelpBox.left, kHelpBox.top, kHelpBox.right, kHelpBox.bottom};

// The key list of the device the game runs on.
GDKEYLIST Keys() {
  GDKEYLIST list = {};
  game.display.GetKeyList(&list);
  return list;
}

class HelpPages : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.helpMenuStrip.frame = 1;
    game.helpMenuStrip.countdown = 0;
    game.helpSwitchStrip.countdown = 0;
  }
  void TearDown() override {
    Key(WM_KEYUP, 0);
    game.helpPage = 0;
  }
  void Press(uint32_t vk) {
    Key(WM_KEYDOWN, vk);
    Frames(1);
    Key(WM_KEYUP, vk);
  }

  // The help picture with nothing but page `page`'s text laid out in the text box, as presented.
  static Image ExpectedPage(int page) {
    game.display.DrawSurface(0, 0, game.helpSurface, 255, 0);
    EXPECT_EQ(game.display.DrawTextBox(kTextBox, kPageTexts[page], game.fontSmall), 0);
    game.display.gapiDisplay->Flip();
    return Frame();
  }
  // Pixels of the help frame that differ from page `page` laid out on the help picture, leaving out
  // the two buttons and the page counter drawn over it.
  static long DifferingFromPage(const Image& shown, int page) {
    const Image want = ExpectedPage(page);
    auto covers = [](const CSpriteStrip& s, int x, int y) {
      const int w = s.frameCount ? int(s.surface->GetWidth() / s.frameCount) : 0;
      return x >= s.x && x < s.x + w && y >= s.y && y < s.y + int(s.surface->GetHeight());
    };
    long differ = 0;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x) {
        if (covers(game.helpMenuStrip, x, y) || covers(game.helpSwitchStrip, x, y)) continue;
        if (x >= kHelpCounterX && x < kHelpCounterX + 32 && y >= kHelpCounterY && y < kHelpCounterY + 20)
          continue;   // the counter
        differ += shown.At(x, y) != want.At(x, y);
      }
    return differ;
  }
};

TEST_F(HelpPages, EachPageShowsItsWholeTextInTheTextBox) {
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(::testing::Message() << "page " << page + 1);
    game.state = GS_HELP;
    game.helpPage = page;
    Frames(1);
    Keep("help_page_" + std::to_string(page + 1));
    const Image shown = Frame();
    EXPECT_EQ(DifferingFromPage(shown, page), 0);
    // The other page's text is not what shows.
    EXPECT_GT(DifferingFromPage(shown, 1 - page), 200);
  }
}

TEST_F(HelpPages, HelpOpensAgainOnThePageLastShown) {
  game.state = GS_HELP;
  game.helpPage = 0;
  Frames(1);
  Press(Keys().vkRight);
  ASSERT_EQ(game.helpPage, 1);
  Frames(12);
  Press(Keys().vkB);   // back to the menu
  for (int k = 0; k < 30 && game.state == GS_HELP; ++k) Frames(1);
  ASSERT_EQ(game.state, GS_MAIN_MENU);
  Frames(2);

  Stylus(WM_LBUTTONDOWN, 100, 210);   // HELP
  Frames(1);
  Stylus(WM_LBUTTONUP, 100, 210);
  ASSERT_EQ(game.state, GS_HELP);
  Frames(1);
  EXPECT_EQ(game.helpPage, 1);
  EXPECT_EQ(DifferingFromPage(Frame(), 1), 0);

  // And after a trip to the menu with the keys, too.
  game.helpPage = 1;
  game.state = GS_MAIN_MENU;
  game.menuSelection = 2;
  Press(Keys().vkA);
  ASSERT_EQ(game.state, GS_HELP);
  Frames(1);
  EXPECT_EQ(game.helpPage, 1);
}

struct MenuKey {
  const char* name;
  uint32_t GDKEYLIST::*key;
  bool presses;
};

void PrintTo(const MenuKey& k, std::ostream* os) { *os << k.name; }

class HelpMenuKey : public HelpPages, public ::testing::WithParamInterface<MenuKey> {};

TEST_P(HelpMenuKey, TheActionKeysPressTheMenuButtonAndTheMenuFollows) {
  const MenuKey& k = GetParam();
  game.state = GS_HELP;
  Frames(1);
  Key(WM_KEYDOWN, Keys().*k.key);
  Frames(1);
  Key(WM_KEYUP, Keys().*k.key);
  if (!k.presses) {
    Frames(20);
    EXPECT_EQ(game.helpMenuStrip.frame, 1);
    EXPECT_EQ(game.state, GS_HELP);
    return;
  }
  EXPECT_EQ(game.helpMenuStrip.frame, 2);
  EXPECT_EQ(game.inputDelay, 10);
  Frames(15);
  EXPECT_EQ(game.state, GS_HELP);
  Frames(1);
  EXPECT_EQ(game.state, GS_MAIN_MENU);
  EXPECT_EQ(game.helpMenuStrip.frame, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpMenuKey,
                         ::testing::Values(MenuKey{"A", &GDKEYLIST::vkA, true}, MenuKey{"B", &GDKEYLIST::vkB, true},
                                           MenuKey{"C", &GDKEYLIST::vkC, false},
                                           MenuKey{"Start", &GDKEYLIST::vkStart, false},
                                           MenuKey{"Up", &GDKEYLIST::vkUp, false}),
                         [](const ::testing::TestParamInfo<MenuKey>& info) { return std::string(info.param.name); });

}   // namespace
