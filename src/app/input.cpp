// Stylus and key messages become input state that the next frame polls. While the computer takes its
// turn in battle the player's input is ignored (the stylus code and key releases are still recorded).
#include <iterator>

#include "app/game.h"

namespace {

POINT ToLogical(CDisplay& display, StylusEvent* event) {
  POINT point = {event->x, event->y};
  display.DeviceToLogical(&point);
  event->x = point.x;
  event->y = point.y;
  return point;
}

}   // namespace

void CGame::OnStylus(StylusEvent* event) {
  stylusEvent = event->code;
  if (opponentTurn != 0 && state == GS_BATTLE) return;

  switch (event->code) {
    case WM_MOUSEMOVE: stylusPos = ToLogical(display, event); break;
    case WM_LBUTTONDOWN: {
      POINT point = ToLogical(display, event);
      if (state == GS_BATTLE && !animQueue.empty()) {
        // While the battle's effects play, only the battle's menu button gets through. It cuts the
        // effects short: the queued results still happen, at once and in order, without their sounds.
        if (PtInRect(&ingameMenuStrip.hitRect, point)) {
          stylusPrevPos = stylusPos;
          stylusPos = point;
          FlushBattleQueue();
          // If that ended the game, the tap was meant for the menu button, not for the end screen
          // that now follows: let the end screen show.
          if (state != GS_BATTLE) stylusEvent = 0;
        } else {
          stylusEvent = 0;
        }
      } else {
        stylusPrevPos = stylusPos;
        stylusPos = point;
      }
      break;
    }
    case WM_LBUTTONUP:
      stylusPos = ToLogical(display, event);
      stylusPrevPos = stylusPos;
      break;
    default:   // a double tap and anything else: the code only
      break;
  }
}

void CGame::OnKey(KeyEvent* event) {
  // While the computer shoots a press is ignored, but a release still counts: a key let go then must
  // not stay held for the screens that follow.
  if (opponentTurn != 0 && state == GS_BATTLE && event->code != WM_KEYUP) return;

  GDKEYLIST list = {};
  display.GetKeyList(&list);
  keyEvent = event->code;

  int32_t* flags[] = {&keyUp, &keyDown,  &keyLeft,  &keyRight, &keyA, &keyB,
                      &keyC,  &keyStart, &keySpare, &key1,     &key2, &key3};
  if (event->code == WM_KEYDOWN) {
    const uint32_t listed[] = {list.vkUp, list.vkDown, list.vkLeft, list.vkRight,
                               list.vkA,  list.vkB,    list.vkC,    list.vkStart};
    for (size_t i = 0; i < std::size(listed); ++i) {
      if (event->virtualKey == listed[i]) {
        *flags[i] = 1;
        return;
      }
    }
    // The digits 1 to 3.
    if (event->virtualKey == '1') key1 = 1;
    else if (event->virtualKey == '2') key2 = 1;
    else if (event->virtualKey == '3') key3 = 1;
  } else if (event->code == WM_KEYUP) {
    for (int32_t* flag : flags) *flag = 0;   // any release clears every held key
    menuKeysHeld = 0;
  }
}
