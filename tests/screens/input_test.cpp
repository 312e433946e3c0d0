// Stylus and key messages as the frames see them: positions, the last event codes and the key flags.
#include "game_fixture.h"

namespace {

class Input : public GameTest {};

TEST_F(Input, ReleasingAnyKeyClearsEveryHeldKey) {
  Key(WM_KEYDOWN, VK_RETURN);   // A
  Key(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(game.keyA, 1);
  EXPECT_EQ(game.keyUp, 1);
  Key(WM_KEYUP, VK_UP);
  EXPECT_EQ(game.keyA, 0);
  EXPECT_EQ(game.keyUp, 0);
  EXPECT_EQ(game.keyEvent, WM_KEYUP);
}

TEST_F(Input, EachListedKeyAndDigitSetsItsOwnFlagOnly) {
  struct Case {
    uint32_t vk;
    int32_t CGame::*flag;
  };
  const GDKEYLIST keys = DesktopKeyList();
  const Case cases[] = {
      {keys.vkUp, &CGame::keyUp},
      {keys.vkDown, &CGame::keyDown},
      {keys.vkLeft, &CGame::keyLeft},
      {keys.vkRight, &CGame::keyRight},
      {keys.vkA, &CGame::keyA},
      {keys.vkB, &CGame::keyB},
      {keys.vkC, &CGame::keyC},
      {keys.vkStart, &CGame::keyStart},
      {49, &CGame::key1},
      {50, &CGame::key2},
      {51, &CGame::key3},
  };
  int32_t CGame::*all[] = {&CGame::keyUp,    &CGame::keyDown, &CGame::keyLeft, &CGame::keyRight,
                           &CGame::keyA,     &CGame::keyB,    &CGame::keyC,    &CGame::keyStart,
                           &CGame::keySpare, &CGame::key1,    &CGame::key2,    &CGame::key3};
  for (const Case& c : cases) {
    Key(WM_KEYDOWN, c.vk);
    for (auto flag : all) EXPECT_EQ(game.*flag, flag == c.flag ? 1 : 0) << "virtual key " << c.vk;
    Key(WM_KEYUP, c.vk);
  }
}

TEST_F(Input, AnUnlistedKeySetsNoFlagButIsRecorded) {
  Key(WM_KEYDOWN, 'Q');
  EXPECT_EQ(game.keyEvent, WM_KEYDOWN);
  EXPECT_EQ(game.keyUp + game.keyDown + game.keyLeft + game.keyRight + game.keyA + game.keyB + game.keyC +
                game.keyStart + game.key1 + game.key2 + game.key3,
            0);
}

TEST_F(Input, StylusMoveDownAndUpKeepBothPositions) {
  Stylus(WM_MOUSEMOVE, 10, 20);
  EXPECT_EQ(game.stylusEvent, WM_MOUSEMOVE);
  EXPECT_EQ(game.stylusPos.x, 10);
  EXPECT_EQ(game.stylusPos.y, 20);
  Stylus(WM_LBUTTONDOWN, 30, 40);
  EXPECT_EQ(game.stylusEvent, WM_LBUTTONDOWN);
  EXPECT_EQ(game.stylusPrevPos.x, 10);
  EXPECT_EQ(game.stylusPrevPos.y, 20);
  EXPECT_EQ(game.stylusPos.x, 30);
  Stylus(WM_LBUTTONUP, 50, 60);
  EXPECT_EQ(game.stylusEvent, WM_LBUTTONUP);
  EXPECT_EQ(game.stylusPos.x, 50);
  EXPECT_EQ(game.stylusPrevPos.x, 50);
  EXPECT_EQ(game.stylusPrevPos.y, 60);
  // A double tap is recorded and moves nothing.
  Stylus(WM_LBUTTONDBLCLK, 70, 80);
  EXPECT_EQ(game.stylusEvent, WM_LBUTTONDBLCLK);
  EXPECT_EQ(game.stylusPos.x, 50);
  EXPECT_EQ(game.stylusPrevPos.x, 50);
}

TEST_F(Input, DuringTheComputersTurnATapIsRecordedButMovesNothingAndKeysAreIgnored) {
  Stylus(WM_LBUTTONUP, 5, 6);
  game.state = GS_BATTLE;
  game.opponentTurn = 1;
  Stylus(WM_LBUTTONDOWN, 100, 100);
  EXPECT_EQ(game.stylusEvent, WM_LBUTTONDOWN);
  EXPECT_EQ(game.stylusPos.x, 5);
  EXPECT_EQ(game.stylusPrevPos.x, 5);
  game.keyEvent = 0;
  Key(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(game.keyEvent, 0);
  EXPECT_EQ(game.keyUp, 0);
  // Outside battle the same flag does not block input.
  game.state = GS_MAIN_MENU;
  Key(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(game.keyUp, 1);
}

// While the battle's effects play, only its own menu button gets through, and the tap that gets
// through carries out what the queue still held instead of dropping it.
TEST_F(Input, WhileEffectsPlayOnlyTheBattlesMenuButtonGetsThroughAndKeepsTheQueuedResults) {
  const RECT menu = game.ingameMenuStrip.hitRect;
  ASSERT_LT(menu.left, menu.right);
  Stylus(WM_LBUTTONUP, 5, 6);
  game.state = GS_BATTLE;
  game.opponentTurn = 0;
  game.animQueue.push_back(BattleEvent{});
  game.animQueue.back().action = ACTION_PLAYER_TURN;
  game.text = "";

  // Outside the button, and on the help screen's menu button where that lies elsewhere: filtered.
  Stylus(WM_LBUTTONDOWN, menu.right, menu.top);   // right edge is outside
  EXPECT_EQ(game.stylusEvent, 0);
  EXPECT_EQ(game.stylusPos.x, 5);
  EXPECT_EQ(game.animQueue.size(), 1u);
  // The help screen's menu button does not count here, wherever the layout puts it.
  const RECT help = game.helpMenuStrip.hitRect;
  game.helpMenuStrip.hitRect = {menu.right + 10, menu.top - 40, menu.right + 50, menu.top - 20};
  Stylus(WM_LBUTTONDOWN, menu.right + 10, menu.top - 40);
  game.helpMenuStrip.hitRect = help;
  EXPECT_EQ(game.stylusEvent, 0);
  EXPECT_EQ(game.animQueue.size(), 1u);

  // On the battle's menu button: the tap stays for the battle screen, the queue is carried out.
  game.opponentTurn = 1;
  Stylus(WM_LBUTTONUP, 5, 6);   // the computer's turn: positions stay
  game.opponentTurn = 0;
  Stylus(WM_LBUTTONDOWN, menu.left, menu.top);
  EXPECT_EQ(game.stylusEvent, WM_LBUTTONDOWN);
  EXPECT_EQ(game.stylusPos.x, menu.left);
  EXPECT_EQ(game.stylusPrevPos.x, 5);
  EXPECT_TRUE(game.animQueue.empty());
  EXPECT_EQ(NarrowLatin1(game.text.ToChar()), "CHOOSE YOUR TARGET") << "the queued change of turn happened";
}

TEST_F(Input, AGameOverCutShortByTheMenuButtonStillShowsTheEndScreen) {
  const RECT menu = game.ingameMenuStrip.hitRect;
  game.state = GS_BATTLE;
  game.opponentTurn = 0;
  game.animQueue.push_back(BattleEvent{});
  game.animQueue.back().action = ACTION_GAME_OVER;
  Stylus(WM_LBUTTONDOWN, menu.left, menu.top);
  EXPECT_TRUE(game.animQueue.empty());
  EXPECT_EQ(game.state, GS_GAME_END);
  EXPECT_EQ(game.resumeState, GS_MAIN_MENU);
  // The tap was meant for the battle's menu button; it must not also dismiss the end screen.
  EXPECT_EQ(game.stylusEvent, 0);
  Frames(1);
  EXPECT_EQ(game.state, GS_GAME_END);
}

}   // namespace
