// Stylus and key messages delivered through the window procedure, as the message loop hands them over:
// points left of or above the screen keep their sign, and a key release clears every held key in every
// state the game can be in.
#include <string>

#include "game_fixture.h"

namespace {

struct StylusMessage {
  const char* name;
  UINT message;
  int x, y;
};

void PrintTo(const StylusMessage& c, std::ostream* os) { *os << c.name; }

class WindowStylus : public GameTest, public ::testing::WithParamInterface<StylusMessage> {};

TEST_P(WindowStylus, NegativeCoordinatesArriveIntact) {
  const StylusMessage& c = GetParam();
  game.stylusPos = game.stylusPrevPos = {7, 9};
  EXPECT_EQ(WndProc(window, c.message, 0, MakePointParam(c.x, c.y)), 0);
  EXPECT_EQ(game.stylusEvent, int32_t(c.message));
  EXPECT_EQ(game.stylusPos.x, c.x);
  EXPECT_EQ(game.stylusPos.y, c.y);
  if (c.message == WM_LBUTTONDOWN) {
    EXPECT_EQ(game.stylusPrevPos.x, 7);
    EXPECT_EQ(game.stylusPrevPos.y, 9);
  } else if (c.message == WM_LBUTTONUP) {
    EXPECT_EQ(game.stylusPrevPos.x, c.x);
    EXPECT_EQ(game.stylusPrevPos.y, c.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Messages, WindowStylus,
                         ::testing::Values(StylusMessage{"MoveLeftOfTheScreen", WM_MOUSEMOVE, -5, 100},
                                           StylusMessage{"MoveAboveTheScreen", WM_MOUSEMOVE, 100, -7},
                                           StylusMessage{"MoveBeyondBothEdges", WM_MOUSEMOVE, -1, -1},
                                           StylusMessage{"MoveToTheFurthestPoints", WM_MOUSEMOVE, -32768, 32767},
                                           StylusMessage{"DownLeftOfTheScreen", WM_LBUTTONDOWN, -40, 200},
                                           StylusMessage{"DownAboveTheScreen", WM_LBUTTONDOWN, 30, -300},
                                           StylusMessage{"UpLeftOfAndAboveTheScreen", WM_LBUTTONUP, -2, -3},
                                           StylusMessage{"UpAtTheFurthestPoints", WM_LBUTTONUP, 32767, -32768}),
                         [](const ::testing::TestParamInfo<StylusMessage>& info) {
                           return std::string(info.param.name);
                         });

struct KeyState {
  const char* name;
  GameState state;
  int32_t opponentTurn;
};

void PrintTo(const KeyState& c, std::ostream* os) { *os << c.name; }

class WindowKeyRelease : public GameTest, public ::testing::WithParamInterface<KeyState> {
 protected:
  void TearDown() override {
    game.state = game.resumeState = GS_MAIN_MENU;
    game.opponentTurn = 0;
  }
};

int32_t CGame::*const kHeldKeys[12] = {&CGame::keyUp,    &CGame::keyDown, &CGame::keyLeft, &CGame::keyRight,
                                       &CGame::keyA,     &CGame::keyB,    &CGame::keyC,    &CGame::keyStart,
                                       &CGame::keySpare, &CGame::key1,    &CGame::key2,    &CGame::key3};

// Releases a key through the window procedure while every key flag is set.
void ReleaseWithEveryKeyHeld(HWND window, GameState state, int32_t opponentTurn) {
  game.state = state;
  game.opponentTurn = opponentTurn;
  for (auto flag : kHeldKeys) game.*flag = 1;
  game.keyEvent = 0;
  GDKEYLIST keys = {};
  game.display.GetKeyList(&keys);
  EXPECT_EQ(WndProc(window, WM_KEYUP, keys.vkA, 0), 0);
}

TEST_P(WindowKeyRelease, ClearsEveryHeldKeyAndIsRecorded) {
  const KeyState& c = GetParam();
  ReleaseWithEveryKeyHeld(window, c.state, c.opponentTurn);
  EXPECT_EQ(game.keyEvent, WM_KEYUP);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(game.*kHeldKeys[i], 0) << "flag " << i;
  EXPECT_EQ(game.state, c.state);
}

INSTANTIATE_TEST_SUITE_P(States, WindowKeyRelease,
                         ::testing::Values(KeyState{"Splash", GS_SETUP, 0}, KeyState{"MainMenu", GS_MAIN_MENU, 0},
                                           KeyState{"MainMenuAfterALostGame", GS_MAIN_MENU, 1},
                                           KeyState{"Help", GS_HELP, 0}, KeyState{"NewGame", GS_NEW_GAME, 0},
                                           KeyState{"Placement", GS_PLACEMENT, 0},
                                           KeyState{"PlacementWithTheComputersTurnLeftOver", GS_PLACEMENT, 1},
                                           KeyState{"BattleOnThePlayersTurn", GS_BATTLE, 0},
                                           KeyState{"Congratulations", GS_GAME_END, 0},
                                           KeyState{"GameOver", GS_GAME_END, 1}, KeyState{"Quit", GS_QUIT, 0}),
                         [](const ::testing::TestParamInfo<KeyState>& info) { return std::string(info.param.name); });

// The battle on the computer's turn: a key release still clears the held keys (a key held into the
// computer's turn must not stay held after it), while a key press is ignored as before.
class ComputersTurn : public GameTest {};

TEST_F(ComputersTurn, AKeyReleaseClearsEveryHeldKeyAndAPressIsStillIgnored) {
  ReleaseWithEveryKeyHeld(window, GS_BATTLE, 1);
  EXPECT_EQ(game.keyEvent, WM_KEYUP);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(game.*kHeldKeys[i], 0) << "flag " << i;
  game.keyEvent = 0;
  GDKEYLIST keys = {};
  game.display.GetKeyList(&keys);
  WndProc(window, WM_KEYDOWN, keys.vkUp, 0);
  EXPECT_EQ(game.keyEvent, 0);
  EXPECT_EQ(game.keyUp, 0);
  game.state = GS_MAIN_MENU;
  game.opponentTurn = 0;
}

}   // namespace
