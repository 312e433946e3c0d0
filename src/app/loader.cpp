// The asset loader: music, effects, every image, strip, font and the ships' layout, in the order the
// loading screen needs them (the intro and hourglass first so that something shows at once; the music
// starts as soon as the samples are in, so it plays while the rest loads).
#include <cstdint>
#include <string>
#include <vector>
#include "app/game.h"
#include "app/loader.h"
#include "gfx/font_sets.h"
#include "gfx/screen_places.h"
#include "platform/files.h"

std::vector<std::string>& LoaderFailures() {
  static std::vector<std::string> failures;
  return failures;
}

namespace {

struct ShipFiles {
  int record;
  const char* prefix;
  const char* animation;
  const char* side;
};
// Loaded in this order; the record index is also the ship's type value.
const ShipFiles kShips[kFleetSize] = {
    {0, "aircraft", "data\\aircraft_ani.png", "data\\aircraft_side.png"},
    {2, "frigate", "data\\frigate_ani.png", "data\\frigate_side.png"},
    {1, "battleship", "data\\battleship_ani.png", "data\\battleship_side.png"},
    {3, "submarine", "data\\submarine_ani.png", "data\\submarine_side.png"},
    {4, "minesweeper", "data\\minesweeper_ani.png", "data\\minesweeper_side.png"},
};

// Position and frame count of a strip from the settings: "<prefix>_x", "<prefix>_y", "<prefix>_n".
void ReadStripKeys(CConfigFile& config, CSpriteStrip& strip, const std::string& prefix) {
  config.GetValue(prefix + "_x", &strip.x);
  config.GetValue(prefix + "_y", &strip.y);
  config.GetValue(prefix + "_n", &strip.frameCount);
}

// A button covers one frame of its strip. A strip without a frame count draws nothing, so its button
// gets an empty rectangle instead of a division by zero.
void SetButtonRect(CSpriteStrip& strip) {
  int32_t frameWidth = 0, height = 0;
  if (strip.surface && strip.frameCount > 0) {
    frameWidth = int32_t(strip.surface->GetWidth()) / int32_t(strip.frameCount);
    height = int32_t(strip.surface->GetHeight());
  }
  // Computed wide and clamped: a position far off the screen must not wrap round onto it.
  auto edge = [](int64_t v) { return LONG(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
  strip.hitRect = {strip.x, strip.y, edge(int64_t(strip.x) + frameWidth), edge(int64_t(strip.y) + height)};
}

}  // namespace

int32_t CGame::LoadImage(CGapiSurface* surface, const char* name) {
  if (!name) return 1;
  std::u16string wide = WidenLatin1(name);
  int32_t result = GDERR_INVALIDPARAMS;
  if (surface) {
    std::u16string path = MakeExePath(reinterpret_cast<const WCHAR*>(wide.c_str()));
    result = surface->CreateSurface(0, reinterpret_cast<const WCHAR*>(path.c_str()));
  }
  if (result != 0) {
    WriteDebugLog("Error loading FILE:");
    WriteDebugLog(reinterpret_cast<const WCHAR*>(wide.c_str()));
    LoaderFailures().push_back(name);
    return 1;
  }
  // The intro is the first image in: show it while the rest loads.
  if (imagesLoaded == 0) display.DrawSurface(0, 0, introSurface, 255, 0);
  imagesLoaded += 1;
  return 0;
}

int32_t CGame::LoadSample(int slot, const char* name) {
  samples[slot].Load(name);   // a missing effect is logged by the sound system and stays silent
  return 0;
}

int32_t CGame::DrawLoadingScreen() {
  display.DrawSurface(0, 0, introSurface, 255, 0);
  RECT hourglass = {kHourglassRect.left, kHourglassRect.top, kHourglassRect.right, kHourglassRect.bottom};
  GDBLTFX fx = {};
  display.backBuffer->Blt(&hourglass, hourglassSurface, nullptr, GDBLT_KEYSRC | GDBLT_ROTATIONANGLE, &fx);
  display.gapiDisplay->Flip();
  return 0;
}

int32_t CGame::LoadAssets() {
  LoaderFailures().clear();
  imagesLoaded = 0;

  CSoundSystem::Instance()->Init();   // without sound output the game runs silent
  CSoundSystem::Instance()->SetVolumes(50);
  ResumeThread(audioThread);
  SetThreadPriority(audioThread, THREAD_PRIORITY_ABOVE_NORMAL);

  music.Load("audio\\main.xm");

  if (LoadImage(introSurface, "data\\introscreen.png") != 0) return INIT_INTRO_FAILED;
  if (LoadImage(hourglassSurface, "data\\hourglas.png") != 0) return INIT_INTRO_FAILED;

  hourglassSurface->SetColorKey(0xff00ff);
  Sleep(100);
  DrawLoadingScreen();
  music.SetVolume(20);

  WriteDebugLog("loading samples");
  for (int slot = 0; slot < kSampleCount; ++slot) {
    LoadSample(slot, (std::string("audio\\") + kSampleFiles[slot]).c_str());
    if (slot == SAMPLE_CLICK) samples[slot].SetVolume(20);   // the menu click is quieter than the battle
  }
  WriteDebugLog("loading samples DONE");

  int32_t failed = 0;

  failed += LoadImage(radarStrip.surface, "data\\radar_animation.png");
  radarStrip.countdown = 0;
  radarStrip.frame = 1;
  radarStrip.frameCount = 13;
  radarStrip.x = int32_t(display.backBuffer->GetWidth() / 2) - 18;
  radarStrip.y = int32_t(display.backBuffer->GetHeight() / 2) - 18;

  WriteDebugLog("play fx_main");
  music.Start();

  // A strip: its image, then its keys in the order x, y, n.
  auto loadStrip = [&](CSpriteStrip& strip, const char* file, const char* prefix) {
    failed += LoadImage(strip.surface, file);
    ReadStripKeys(config, strip, prefix);
  };
  // A button: a strip with its hit rectangle, at rest on frame 1.
  auto loadButton = [&](CSpriteStrip& strip, const char* file, const char* prefix) {
    loadStrip(strip, file, prefix);
    SetButtonRect(strip);
    strip.frame = 1;
  };

  // Main menu.
  failed += LoadImage(mainMenuSurface, "data\\mainmenu.png");
  loadStrip(menuButtonStrip, "data\\mainmenu_animation_button.png", "mainmenu_animation_button");
  loadStrip(menuButtonsStrip, "data\\mainmenu_animation_buttons.png", "mainmenu_animation_buttons");
  loadStrip(menuNumbersStrip, "data\\mainmenu_animation_numbers.png", "mainmenu_animation_numbers");

  // Fonts. A font image that holds fewer glyphs than its character set is as broken as one that does
  // not load: the menu, the help pages or an end screen would stay blank. A font whose image did not
  // load has already been counted and is not cut.
  auto loadFont = [&](CGapiBitmapFont* font, const char* file, const WCHAR* set) {
    if (LoadImage(font, file) != 0) {
      failed += 1;
      return;
    }
    if (font->CreateFont(set, 0xff00ff, 0, nullptr) == 0) return;
    const std::string failure = std::string(file) + " (too few glyphs)";
    WriteDebugLog("Error loading FILE:");
    WriteDebugLog(failure.c_str());
    LoaderFailures().push_back(failure);
    failed += 1;
  };
  auto set = [](const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); };
  loadFont(fontSmall, "data\\font_small.png", set(kSmallFontSet));
  loadFont(fontBig, "data\\font_big.png", set(kBigFontSet));
  loadFont(fontBigSelected, "data\\font_big_selected.png", set(kBigFontSet));
  loadFont(fontCongratulations, "data\\congratulations.png", set(kCongratulationsFontSet));
  loadFont(fontGameOver, "data\\game_over.png", set(kGameOverFontSet));

  // Help screen and placement buttons.
  failed += LoadImage(helpSurface, "data\\help.png");
  loadButton(helpMenuStrip, "data\\help_button_menu.png", "help_animation_mainbutton");
  loadButton(rotateStrip, "data\\rotate.png", "aniRotate");
  loadStrip(helpSwitchStrip, "data\\help_button_next-prev.png", "help_animation_switch");
  SetButtonRect(helpSwitchStrip);   // its frame is the help screen's to set

  // In-game buttons; "menu" and "next" share one place on the screen.
  loadButton(ingameMenuStrip, "data\\menu_ingame.png", "ingamemenu_animation_button");
  loadButton(ingameNextStrip, "data\\next_ingame.png", "ingamemenu_animation_button");
  loadButton(soundButtonStrip, "data\\sound_button.png", "ingamesound_animation_button");

  // Battle screen.
  failed += LoadImage(ingameSurface, "data\\ingame.png");
  LoadBoardLayout(config);
  failed += LoadImage(seaStrip.surface, "data\\ingame_sea.png");
  seaStrip.frame = 1;
  seaStrip.frameCount = 3;
  seaStrip.countdown = 10;
  seaStrip.x = kSeaX;
  seaStrip.y = kSeaY;

  // Ships: type, pictures, frame counts and the seven layout keys of each.
  for (const ShipFiles& files : kShips) {
    CShip& ship = ships[files.record];
    ship.type = files.record;
    failed += LoadImage(ship.aniStrip.surface, files.animation);
    failed += LoadImage(ship.sideStrip.surface, files.side);
    config.GetValue("animation_ships", &ship.aniStrip.frameCount);
    ship.sideStrip.frameCount = 1;
    const std::string prefix = files.prefix;
    config.GetValue(prefix + "_start_x", &ship.col);
    config.GetValue(prefix + "_start_y", &ship.row);
    config.GetValue(prefix + "_harbor_x", &ship.harbourX);
    config.GetValue(prefix + "_harbor_y", &ship.harbourY);
    config.GetValue(prefix + "_energy_x", &ship.energyX);
    config.GetValue(prefix + "_energy_y", &ship.energyY);
    config.GetValue(prefix + "_size", &ship.size);
  }

  // Shot effects.
  failed += LoadImage(explosionStrip.surface, "data\\explosion_ani.png");
  config.GetValue("animation_expolsion", &explosionStrip.frameCount);
  failed += LoadImage(missStrip.surface, "data\\miss_target.png");
  config.GetValue("animation_miss_target", &missStrip.frameCount);

  // Grid.
  config.GetValue("grid_pos_x", &gridPosX);
  config.GetValue("grid_pos_y", &gridPosY);
  config.GetValue("grid_width", &gridWidth);
  config.GetValue("grid_step", &gridStep);

  // Plain images.
  failed += LoadImage(cursorSurface, "data\\cursor.png");
  failed += LoadImage(radarSurface, "data\\radar.png");
  failed += LoadImage(shipRadarSurface, "data\\ship_radar.png");
  failed += LoadImage(dotMissSurface, "data\\dot_miss.png");
  failed += LoadImage(dotHitSurface, "data\\dot_hit.png");
  failed += LoadImage(dotDestroySurface, "data\\dot_destroy.png");
  failed += LoadImage(harbourSurface, "data\\harbour.png");
  failed += LoadImage(damageSurface, "data\\ingame_damage.png");
  failed += LoadImage(winLoseSurface, "data\\win-lose_screen.png");
  failed += LoadImage(winShipSurface, "data\\win_ship.png");
  failed += LoadImage(loseShipSurface, "data\\lose_ship.png");
  failed += LoadImage(fontGameOver, "data\\game_over.png");
  failed += LoadImage(demoScrollSurface, "data\\demo_scrolling.png");
  failed += LoadImage(demoTextSurface, "data\\demo_text.png");

  WriteDebugLog("Ended setup");
  return failed;
}
