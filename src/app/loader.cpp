// The asset loader: music, effects, every image, strip, font and the ships' layout, in the order the
// loading screen needs them (the intro and hourglass first so that something shows at once; the music
// starts as soon as the samples are in, so it plays while the rest loads). Between two pieces a web page
// gives its browser a turn once it has been busy for a while (YieldWhenBusy).
#include <cstdint>
#include <string>
#include <vector>
#include "app/game.h"
#include "app/loader.h"
#include "gfx/font_sets.h"
#include "gfx/screen_places.h"
#include "platform/files.h"
#include "platform/gapi_rects.h"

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
  strip.hitRect = {strip.x, strip.y, gapi::ClampToLong(int64_t(strip.x) + frameWidth),
                   gapi::ClampToLong(int64_t(strip.y) + height)};
}

}   // namespace

int32_t CGame::LoadImage(CGapiSurface* surface, const char* name) {
  YieldWhenBusy();   // a web page answers its player between pictures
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
  YieldWhenBusy();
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

namespace {

// The plain pictures, loaded last and in this order. The game-over font's picture is read a second
// time among them, into the font it was cut from.
struct PlainImage {
  CGapiSurface* (*surface)(CGame& game);
  const char* file;
};
const PlainImage kPlainImages[] = {
    {[](CGame& g) { return g.cursorSurface; }, "data\\cursor.png"},
    {[](CGame& g) { return g.radarSurface; }, "data\\radar.png"},
    {[](CGame& g) { return g.shipRadarSurface; }, "data\\ship_radar.png"},
    {[](CGame& g) { return g.dotMissSurface; }, "data\\dot_miss.png"},
    {[](CGame& g) { return g.dotHitSurface; }, "data\\dot_hit.png"},
    {[](CGame& g) { return g.dotDestroySurface; }, "data\\dot_destroy.png"},
    {[](CGame& g) { return g.harbourSurface; }, "data\\harbour.png"},
    {[](CGame& g) { return g.damageSurface; }, "data\\ingame_damage.png"},
    {[](CGame& g) { return g.winLoseSurface; }, "data\\win-lose_screen.png"},
    {[](CGame& g) { return g.winShipSurface; }, "data\\win_ship.png"},
    {[](CGame& g) { return g.loseShipSurface; }, "data\\lose_ship.png"},
    {[](CGame& g) -> CGapiSurface* { return g.fontGameOver; }, "data\\game_over.png"},
    {[](CGame& g) { return g.demoScrollSurface; }, "data\\demo_scrolling.png"},
    {[](CGame& g) { return g.demoTextSurface; }, "data\\demo_text.png"},
};

// Each step below loads one screen's assets in the order the loading screen needs them and returns how
// many failed to load.

// A strip: its image, then its keys in the order x, y, n.
int32_t LoadStrip(CGame& game, CSpriteStrip& strip, const char* file, const char* prefix) {
  const int32_t failed = game.LoadImage(strip.surface, file);
  ReadStripKeys(game.config, strip, prefix);
  return failed;
}

// A button: a strip with its hit rectangle, at rest on frame 1.
int32_t LoadButton(CGame& game, CSpriteStrip& strip, const char* file, const char* prefix) {
  const int32_t failed = LoadStrip(game, strip, file, prefix);
  SetButtonRect(strip);
  strip.frame = 1;
  return failed;
}

// The loading screen's own radar animation, which the music starts after.
int32_t LoadRadarAnimation(CGame& game) {
  const int32_t failed = game.LoadImage(game.radarStrip.surface, "data\\radar_animation.png");
  game.radarStrip.countdown = 0;
  game.radarStrip.frame = 1;
  game.radarStrip.frameCount = 13;
  game.radarStrip.x = int32_t(game.display.backBuffer->GetWidth() / 2) - 18;
  game.radarStrip.y = int32_t(game.display.backBuffer->GetHeight() / 2) - 18;
  return failed;
}

int32_t LoadMainMenu(CGame& game) {
  int32_t failed = game.LoadImage(game.mainMenuSurface, "data\\mainmenu.png");
  failed += LoadStrip(game, game.menuButtonStrip, "data\\mainmenu_animation_button.png", "mainmenu_animation_button");
  failed +=
      LoadStrip(game, game.menuButtonsStrip, "data\\mainmenu_animation_buttons.png", "mainmenu_animation_buttons");
  failed +=
      LoadStrip(game, game.menuNumbersStrip, "data\\mainmenu_animation_numbers.png", "mainmenu_animation_numbers");
  return failed;
}

// A font image that holds fewer glyphs than its character set is as broken as one that does not load:
// the menu, the help pages or an end screen would stay blank. A font whose image did not load has
// already been counted and is not cut.
int32_t LoadFont(CGame& game, CGapiBitmapFont* font, const char* file, const WCHAR* set) {
  if (game.LoadImage(font, file) != 0) return 1;
  if (font->CreateFont(set, 0xff00ff, 0, nullptr) == 0) return 0;
  const std::string failure = std::string(file) + " (too few glyphs)";
  WriteDebugLog("Error loading FILE:");
  WriteDebugLog(failure.c_str());
  LoaderFailures().push_back(failure);
  return 1;
}

int32_t LoadFonts(CGame& game) {
  auto set = [](const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); };
  int32_t failed = LoadFont(game, game.fontSmall, "data\\font_small.png", set(kSmallFontSet));
  failed += LoadFont(game, game.fontBig, "data\\font_big.png", set(kBigFontSet));
  failed += LoadFont(game, game.fontBigSelected, "data\\font_big_selected.png", set(kBigFontSet));
  failed += LoadFont(game, game.fontCongratulations, "data\\congratulations.png", set(kCongratulationsFontSet));
  failed += LoadFont(game, game.fontGameOver, "data\\game_over.png", set(kGameOverFontSet));
  return failed;
}

// The help screen with its buttons, the placement's rotate button and the in-game buttons; "menu" and
// "next" share one place on the screen.
int32_t LoadButtons(CGame& game) {
  int32_t failed = game.LoadImage(game.helpSurface, "data\\help.png");
  failed += LoadButton(game, game.helpMenuStrip, "data\\help_button_menu.png", "help_animation_mainbutton");
  failed += LoadButton(game, game.rotateStrip, "data\\rotate.png", "aniRotate");
  failed += LoadStrip(game, game.helpSwitchStrip, "data\\help_button_next-prev.png", "help_animation_switch");
  SetButtonRect(game.helpSwitchStrip);   // its frame is the help screen's to set
  failed += LoadButton(game, game.ingameMenuStrip, "data\\menu_ingame.png", "ingamemenu_animation_button");
  failed += LoadButton(game, game.ingameNextStrip, "data\\next_ingame.png", "ingamemenu_animation_button");
  failed += LoadButton(game, game.soundButtonStrip, "data\\sound_button.png", "ingamesound_animation_button");
  return failed;
}

// The battle screen's background, the playground's layout and the animated sea.
int32_t LoadBattleScreen(CGame& game) {
  int32_t failed = game.LoadImage(game.ingameSurface, "data\\ingame.png");
  game.LoadBoardLayout(game.config);
  failed += game.LoadImage(game.seaStrip.surface, "data\\ingame_sea.png");
  game.seaStrip.frame = 1;
  game.seaStrip.frameCount = 3;
  game.seaStrip.countdown = 10;
  game.seaStrip.x = kSeaX;
  game.seaStrip.y = kSeaY;
  return failed;
}

// Ships: type, pictures, frame counts and the seven layout keys of each.
int32_t LoadShips(CGame& game) {
  int32_t failed = 0;
  for (const ShipFiles& files : kShips) {
    CShip& ship = game.ships[files.record];
    ship.type = files.record;
    failed += game.LoadImage(ship.aniStrip.surface, files.animation);
    failed += game.LoadImage(ship.sideStrip.surface, files.side);
    game.config.GetValue("animation_ships", &ship.aniStrip.frameCount);
    ship.sideStrip.frameCount = 1;
    const std::string prefix = files.prefix;
    game.config.GetValue(prefix + "_start_x", &ship.col);
    game.config.GetValue(prefix + "_start_y", &ship.row);
    game.config.GetValue(prefix + "_harbor_x", &ship.harbourX);
    game.config.GetValue(prefix + "_harbor_y", &ship.harbourY);
    game.config.GetValue(prefix + "_energy_x", &ship.energyX);
    game.config.GetValue(prefix + "_energy_y", &ship.energyY);
    game.config.GetValue(prefix + "_size", &ship.size);
  }
  return failed;
}

// The shot effects, then the radar square the player taps.
int32_t LoadEffectsAndGrid(CGame& game) {
  int32_t failed = game.LoadImage(game.explosionStrip.surface, "data\\explosion_ani.png");
  game.config.GetValue("animation_expolsion", &game.explosionStrip.frameCount);
  failed += game.LoadImage(game.missStrip.surface, "data\\miss_target.png");
  game.config.GetValue("animation_miss_target", &game.missStrip.frameCount);
  game.config.GetValue("grid_pos_x", &game.gridPosX);
  game.config.GetValue("grid_pos_y", &game.gridPosY);
  game.config.GetValue("grid_width", &game.gridWidth);
  game.config.GetValue("grid_step", &game.gridStep);
  return failed;
}

int32_t LoadPlainImages(CGame& game) {
  int32_t failed = 0;
  for (const PlainImage& image : kPlainImages) failed += game.LoadImage(image.surface(game), image.file);
  return failed;
}

}   // namespace

int32_t CGame::LoadAssets() {
  LoaderFailures().clear();
  imagesLoaded = 0;

  YieldWhenBusy();
  CSoundSystem::Instance()->Init();   // without sound output the game runs silent
  CSoundSystem::Instance()->SetVolumes(50);
  ResumeThread(audioThread);
  SetThreadPriority(audioThread, THREAD_PRIORITY_ABOVE_NORMAL);

  YieldWhenBusy();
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

  int32_t failed = LoadRadarAnimation(*this);
  WriteDebugLog("play fx_main");
  music.Start();   // the music plays while the rest loads

  failed += LoadMainMenu(*this);
  failed += LoadFonts(*this);
  failed += LoadButtons(*this);
  failed += LoadBattleScreen(*this);
  failed += LoadShips(*this);
  failed += LoadEffectsAndGrid(*this);
  failed += LoadPlainImages(*this);

  WriteDebugLog("Ended setup");
  return failed;
}
