// The main menu's action key on each item it leaves the menu for, with and without a game in progress.
#include <string>

#include "game_fixture.h"

namespace {

// Puts the menu into each case's starting position, presses the action key for one frame and
// checks that the state has changed while resumeState and menuSelection have not. PLAY leads to a
// new game even when another is in progress. HELP has no case here because it sets inputDelay,
// which this test expects to stay 0.
struct ActionCase {
  const char* name;
  int32_t selection;
  GameState resume;   // GS_MAIN_MENU: no game in progress
  GameState want;
};

// gtest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class MenuActionKey : public GameTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(MenuActionKey, LeavesForTheHighlightedItemsScreenInTheNextFrame) {
  const ActionCase& c = GetParam();
  // The action key's code comes from the display's key list, the same source the game object
  // offers, not from a fixed constant.
  GDKEYLIST keys = {};
  game.display.GetKeyList(&keys);
  game.resumeState = c.resume;
  game.menuSelection = c.selection;
  Frames(1);
  Key(WM_KEYDOWN, keys.vkA);
  Frames(1);
  EXPECT_EQ(game.state, c.want);
  EXPECT_EQ(game.resumeState, c.resume);
  EXPECT_EQ(game.menuSelection, c.selection);
  // The key is still down at this point, so the zero comes from the menu and not from a release.
  EXPECT_EQ(game.keyEvent, 0) << "the key press is used up";
  EXPECT_EQ(game.inputDelay, 0) << "only HELP makes the next screen wait";
  // Releasing the key clears the held flags, so none stays set for the next test.
  Key(WM_KEYUP, keys.vkA);
}

INSTANTIATE_TEST_SUITE_P(Items, MenuActionKey,
                         ::testing::Values(ActionCase{"PlayWithoutAGame", 0, GS_MAIN_MENU, GS_NEW_GAME},
                                           ActionCase{"PlayDuringAPlacement", 0, GS_PLACEMENT, GS_NEW_GAME},
                                           ActionCase{"PlayDuringABattle", 0, GS_BATTLE, GS_NEW_GAME},
                                           ActionCase{"ResumeAPlacement", 1, GS_PLACEMENT, GS_PLACEMENT},
                                           ActionCase{"ResumeABattle", 1, GS_BATTLE, GS_BATTLE},
                                           ActionCase{"ExitWithoutAGame", 3, GS_MAIN_MENU, GS_QUIT},
                                           ActionCase{"ExitDuringABattle", 3, GS_BATTLE, GS_QUIT}),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

}   // namespace
