// The main menu: PLAY, RESUME, HELP and EXIT over the animated harbour picture, by stylus or keys.
// RESUME is dimmed and skipped by the keys while no game is in progress (resumeState is GS_MAIN_MENU).
#include "app/game.h"
#include "gfx/screen_places.h"

namespace {

struct MenuItem {
  const WCHAR* text;
  int32_t textY;
  int32_t firstRow, lastRow;   // stylus rows, inclusive
};

// Item i of the menu at its fixed place on the screen.
constexpr MenuItem Item(const WCHAR* text, int i) {
  return {text, kMenuTextY[i], kMenuTextY[i] + kMenuTapFirstRow, kMenuTextY[i] + kMenuTapLastRow};
}
const MenuItem kItems[kMenuItemCount] = {
    Item(WTEXT("PLAY"), 0),
    Item(WTEXT("RESUME"), 1),
    Item(WTEXT("HELP"), 2),
    Item(WTEXT("EXIT"), 3),
};
enum { ITEM_PLAY, ITEM_RESUME, ITEM_HELP, ITEM_EXIT };

constexpr int32_t kItemX = kMenuTextX;
constexpr uint32_t kResumeDimOpacity = 64;
constexpr int32_t kFirstColumn = kMenuTapFirstColumn, kLastColumn = kMenuTapLastColumn;
constexpr DWORD kTapPauseMs = 500;

void DrawItem(CGapiSurface* target, int item, CGapiBitmapFont* font, bool dimmed = false) {
  GDBLTFASTFX fx = {};
  fx.opacity = kResumeDimOpacity;
  target->DrawTextW(kItemX, kItems[item].textY, kItems[item].text, font, GDDRAWTEXT_CENTER, nullptr,
                    dimmed ? uint32_t(GDBLTFAST_OPACITY) : 0u, dimmed ? &fx : nullptr);
}

}  // namespace

int32_t CGame::MainMenu() {
  opponentTurn = 0;

  int32_t result = display.DrawSurface(0, 0, mainMenuSurface, 255, 0);
  if (result != 0) return result;

  StepRandomFrame(menuButtonStrip, 5);
  display.DrawStripFrame(menuButtonStrip.x, menuButtonStrip.y, menuButtonStrip, 255, 0, menuButtonStrip.frame);
  StepRandomFrame(menuButtonsStrip, 10);
  display.DrawStripFrame(menuButtonsStrip.x, menuButtonsStrip.y, menuButtonsStrip, 255, 0,
                         menuButtonsStrip.frame);
  StepRandomFrame(menuNumbersStrip, 5);
  display.DrawStripFrame(menuNumbersStrip.x, menuNumbersStrip.y, menuNumbersStrip, 255, 0,
                         menuNumbersStrip.frame);

  CGapiSurface* back = display.backBuffer;
  const bool gameInProgress = resumeState != GS_MAIN_MENU;
  for (int item = 0; item < 4; ++item)
    DrawItem(back, item, fontBig, item == ITEM_RESUME && !gameInProgress);
  if (menuSelection >= 0 && menuSelection <= 3) DrawItem(back, menuSelection, fontBigSelected);

  if (stylusEvent == WM_LBUTTONDOWN && stylusPos.x >= kFirstColumn && stylusPos.x <= kLastColumn) {
    if (soundOn) samples[SAMPLE_CLICK].Play();
    int chosen = -1;
    for (int item = 0; item < 4 && chosen < 0; ++item)
      if (stylusPos.y >= kItems[item].firstRow && stylusPos.y <= kItems[item].lastRow) chosen = item;
    switch (chosen) {
      case ITEM_PLAY:
        state = GS_NEW_GAME;
        DrawItem(back, ITEM_PLAY, fontBigSelected);
        break;
      case ITEM_RESUME:
        state = resumeState;
        if (gameInProgress) {
          DrawItem(back, ITEM_PLAY, fontBig);
          DrawItem(back, ITEM_HELP, fontBig);
          DrawItem(back, ITEM_EXIT, fontBig);
          DrawItem(back, ITEM_RESUME, fontBigSelected);
        }
        break;
      case ITEM_HELP:
      case ITEM_EXIT:
        state = chosen == ITEM_HELP ? GS_HELP : GS_QUIT;
        for (int item = 0; item < 4; ++item) {
          if (item == chosen || (item == ITEM_RESUME && !gameInProgress)) continue;
          DrawItem(back, item, fontBig);
        }
        DrawItem(back, chosen, fontBigSelected);
        break;
      default:
        break;
    }
    // Show the chosen item lit before the next screen takes over.
    display.gapiDisplay->Flip();
    Sleep(kTapPauseMs);
  }

  if (keyEvent != WM_KEYDOWN) return 0;
  if (menuKeysHeld) {
    keyEvent = 0;   // still the press of the screen before, or its repeat
    return 0;
  }
  if (keyA) {
    switch (menuSelection) {
      case ITEM_PLAY: state = GS_NEW_GAME; break;
      case ITEM_RESUME: state = resumeState; break;
      case ITEM_HELP:
        inputDelay = 15;   // the same key is still down: keep help from taking it as a press
        state = GS_HELP;
        break;
      case ITEM_EXIT: state = GS_QUIT; break;
      default: break;
    }
  } else if (keyDown) {
    if (menuSelection > 2) menuSelection = 0;
    else if (menuSelection == 0 && !gameInProgress) menuSelection = 2;
    else menuSelection += 1;
  } else if (keyUp) {
    if (menuSelection == 0) menuSelection = 3;
    else if (menuSelection == 2 && !gameInProgress) menuSelection = 0;
    else menuSelection -= 1;
  }
  keyEvent = 0;
  return 0;
}
