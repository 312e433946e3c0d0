// Stylus and key messages become input state that the next frame polls. While the computer takes its
// turn in battle the player's input is ignored (the stylus code and key releases are still recorded).
#include "app/game.h"

namespace {

constexpr int32_t kStylusMove = 512, kStylusDown = 513, kStylusUp = 514;
constexpr int32_t kKeyDown = 256, kKeyUp = 257;

POINT ToLogical(CDisplay& display, StylusEvent* event) {
  POINT point = {event->x, event->y};
  display.DeviceToLogical(&point);
  event->x = point.x;
  event->y = point.y;
  return point;
}

}  // namespace

void CGame::OnStylus(StylusEvent* event) {
  stylusEvent = event->code;
  if (opponentTurn != 0 && state == GS_BATTLE) return;

  switch (event->code) {
    case kStylusMove:
      stylusPos = ToLogical(display, event);
      break;
    case kStylusDown: {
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
    case kStylusUp:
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
  if (opponentTurn != 0 && state == GS_BATTLE && event->code != kKeyUp) return;

  GDKEYLIST list = {};
  display.GetKeyList(&list);
  keyEvent = event->code;

  int32_t* flags[12] = {&keyUp, &keyDown, &keyLeft, &keyRight, &keyA, &keyB,
                        &keyC,  &keyStart, &keySpare, &key1, &key2, &key3};
  if (event->code == kKeyDown) {
    const uint32_t listed[8] = {list.vkUp, list.vkDown, list.vkLeft, list.vkRight,
                                list.vkA,  list.vkB,    list.vkC,    list.vkStart};
    for (int i = 0; i < 8; ++i) {
      if (event->virtualKey == listed[i]) {
        *flags[i] = 1;
        return;
      }
    }
    // The digits 1 to 3.
    if (event->virtualKey == 49) key1 = 1;
    else if (event->virtualKey == 50) key2 = 1;
    else if (event->virtualKey == 51) key3 = 1;
  } else if (event->code == kKeyUp) {
    for (int32_t* flag : flags) *flag = 0;   // any release clears every held key
    menuKeysHeld = 0;
  }
}
