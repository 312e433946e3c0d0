// The one game object: display, settings, every image, font, strip and sound, the player's playground and
// fleet, input state and the current state. One instance exists, built before main() and destroyed after.
// Screens are members that read and write its members directly; they never overlap (one thread).
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include "app/debug_log.h"
#include "app/display.h"
#include "app/input_events.h"
#include "audio/sound.h"
#include "battle/battle_event.h"
#include "battle/playground.h"
#include "gfx/mark_layer.h"
#include "gfx/scaled_frame.h"
#include "gfx/sprite_strip.h"
#include "platform/gapi.h"
#include "platform/winsys.h"
#include "util/ConfigFile.h"
#include "util/String.h"

enum GameState : int32_t {
  GS_SETUP = 0,
  GS_MAIN_MENU = 0x800001,
  GS_HELP = 0x800003,
  GS_BATTLE = 0x800004,
  GS_GAME_END = 0x800006,
  GS_NEW_GAME = 0x800007,
  GS_PLACEMENT = 0x800008,
  GS_QUIT = 0x800011,
};

// Start-up failure codes.
enum : int32_t {
  INIT_SETTINGS_FAILED = 0x300001,
  INIT_INTRO_FAILED = 0x300002,
  INIT_WRONG_STATE = 0x300003,
};

const char* GameStateName(int32_t state);

class CGame {
 public:
  int32_t active;
  int32_t keyUp, keyDown, keyLeft, keyRight, keyA, keyB, keyC, keyStart, keySpare, key1, key2, key3;
  CDisplay display;
  CConfigFile config;
  CFleetRules fleetRules;
  GameState resumeState;
  CPlayground board;
  GameState state;
  CGapiSurface* ingameSurface;
  CShip ships[kFleetSize];
  CSpriteStrip explosionStrip, missStrip, menuButtonStrip, menuButtonsStrip, menuNumbersStrip, helpMenuStrip,
      helpSwitchStrip, ingameMenuStrip, ingameNextStrip, soundButtonStrip, seaStrip, radarStrip, rotateStrip;
  std::deque<BattleEvent> animQueue;
  int32_t opponentTarget = 0;
  int32_t gridPosX = 0, gridPosY = 0;
  uint32_t gridWidth = 0, gridStep = 0;
  CGapiSurface *cursorSurface, *radarSurface, *shipRadarSurface, *dotHitSurface, *dotMissSurface,
      *dotDestroySurface, *introSurface, *mainMenuSurface, *helpSurface, *harbourSurface, *damageSurface,
      *winLoseSurface, *winShipSurface, *loseShipSurface, *hourglassSurface, *demoScrollSurface,
      *demoTextSurface;
  CGapiBitmapFont *fontSmall, *fontBig, *fontBigSelected, *fontCongratulations, *fontGameOver;
  int32_t tickerX = 0;
  uint32_t frameCounter;
  int32_t aimVisible = 0, aimX = 0, aimY = 0;
  POINT stylusPos = {0, 0}, stylusPrevPos = {0, 0};
  int32_t stylusEvent = 0, keyEvent = 0;
  int32_t countdown;
  uint32_t pulseOpacity = 0;
  int32_t pulseRising = 0, radarAngle = 0, selectedCode = 0;
  int32_t opponentTurn;
  int32_t scaleFactorStart = 0;
  int32_t helpPage = 0;
  int32_t imagesLoaded = 0;
  int32_t menuSelection = 0;
  int32_t opponentHitCell = 0;
  int32_t endShipX = 0, endShipY = 0;
  float letterPhase[15] = {};
  int32_t soundOn;
  Mivo::String text;
  int32_t nextButtonY = 0, menuButtonY = 0;
  int32_t inputDelay;
  uint32_t aimBlink;
  CSoundEffect samples[18];
  CMusic music;
  uint32_t waitMs = 0, waitStart;
  int32_t applyShots = 0;
  HANDLE audioThread = nullptr;
  std::atomic<int32_t> audioStop;
  // Keys held down when a screen's frame opened the main menu: they were pressed on that screen, so the
  // menu ignores key presses (and their repeats) until a key is let go.
  int32_t menuKeysHeld = 0;
  int32_t textRevert = 0;
  uint32_t textRevertStart = 0, revealBlink = 0;

  // Each ship's last scaled frame, made again only when its frame, its scale or its strip changes.
  CScaledFrame shipFrames[kFleetSize];
  // The shade over the player's shot cells, kept while no shot lands.
  CMarkLayer shotShade;
  // The radar's dots, kept while no shot lands and the uncovered ships' blink stays.
  CMarkLayer radarDots;

  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Frame loop and lifecycle (src/app/game.cpp).
  int32_t Tick();
  void Shutdown();
  // Sets audioStop, wakes and (if it never ran) resumes the audio thread, and waits up to ms for it to
  // end: WAIT_OBJECT_0 once it has.
  DWORD StopAudioThread(DWORD ms);
  int32_t Suspend(HWND window);
  int32_t Resume(HWND window);

  // Start-up and loading (src/app/startup.cpp, src/app/loader.cpp).
  int32_t Init(HWND window);
  int32_t LoadAssets();
  int32_t LoadImage(CGapiSurface* surface, const char* name);
  int32_t LoadSample(int slot, const char* name);
  int32_t DrawLoadingScreen();
  // One line for stderr naming why start-up failed with `code` (the settings file, the display, or
  // which images failed).
  std::string DescribeStartupFailure(int32_t code);

  // Input (src/app/input.cpp).
  void OnStylus(StylusEvent* event);
  void OnKey(KeyEvent* event);

  // Screens (src/screens).
  int32_t MainMenu();
  int32_t HelpScreen();
  int32_t GameOverScreen();
  int32_t CongratulationsScreen();
  int32_t GameEndFrame();   // the exit test of the end screens, then the screen (src/app/game.cpp)

  // Sprite strips (src/gfx).
  void StepRandomFrame(CSpriteStrip& strip, int32_t delay);

  // The naval battle (src/battle).
  void LoadBoardLayout(CConfigFile& cfg);
  void NewGame();
  int32_t Placement();
  int32_t DrawShipInHarbour(int i);
  int32_t DrawShipOnBoard(int i);
  void DrawRadarSweep();
  void ScrollTicker();
  void DrawTicker();
  void StepSea();
  void HandleSoundSwitch(int32_t onPosition, int32_t pressFrames);
  int32_t Battle();
  int32_t AnimateOpponentShot();
  void QueueOpponentHit();
  void QueueOpponentMiss();
  void DrawDamage();
  // Carries out one queued action (the battle's step 5, and a flushed queue).
  void PerformAction(int32_t action, int32_t cell);
  // Empties animQueue front first, carrying out each removed event's action at once, without its
  // sound or wait (a tap on the menu button while effects play must not lose a shot's result).
  void FlushBattleQueue();
};


// A name beside the executable (the game's path form); a name starting with a backslash is returned as is.
std::u16string MakeExePath(const WCHAR* name);
