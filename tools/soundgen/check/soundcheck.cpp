// tidewar-soundcheck: plays the generated audio through libmikmod's WAV disk
// writer, the way the game mixes it, so that it can be listened to and
// measured (sox FILE -n stat). Usage: tidewar-soundcheck AUDIO_DIR OUT_DIR
//
// Writes, at 22050 Hz mono:
//   music_start.wav     position 0 for 100 s (the call, then the whole theme)
//   music_ingame.wav    position 1 for 90 s
//   music_defeat.wav    position 2 for 60 s
//   music_silence.wav   position 3 for 5 s
//   music_victory.wav   position 4 for 60 s
//   game_*.wav          the same as the game hears it: 8-bit, four music and
//                       two effect voices, music volume 20 of 128
//   fx_NAME.wav         each effect alone at the game's effect volume 20,
//                       8-bit as in the game
#include <mikmod.h>

#include <cstdio>
#include <string>

namespace {

bool Open(const std::string& file, bool asGame) {
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias("wav"));
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | (asGame ? 0 : DMODE_16BITS);
  md_mixfreq = 22050;
  md_reverb = 0;
  const std::string params = "file=" + file;
  if (md_device == 0 || MikMod_Init(params.c_str()) != 0) {
    std::fprintf(stderr, "soundcheck: cannot open the WAV writer for %s\n", file.c_str());
    return false;
  }
  if (asGame && (MikMod_SetNumVoices(4, 2) != 0 || MikMod_EnableOutput() != 0)) {
    MikMod_Exit();
    return false;
  }
  return true;
}

// Mixes `seconds` of output; the writer mixes a fixed 32 KiB block per
// update (0.74 s at 22050 Hz 16-bit mono, twice that in 8-bit), so lengths
// round up to blocks.
void Mix(float seconds) {
  const float frameBytes = (md_mode & DMODE_16BITS) ? 2.0f : 1.0f;
  const float block = 32768.0f / (22050.0f * frameBytes);   // libmikmod's writer block
  for (float t = 0; t < seconds; t += block) MikMod_Update();
}

int Music(const std::string& module, const std::string& out, int position, float seconds, int volume, bool asGame) {
  if (!Open(out, asGame)) return 1;
  md_musicvolume = static_cast<UBYTE>(volume);
  md_sndfxvolume = 20;
  MODULE* mod = Player_Load(module.c_str(), 64, 0);
  if (!mod) {
    std::fprintf(stderr, "soundcheck: %s: %s\n", module.c_str(), MikMod_strerror(MikMod_errno));
    MikMod_Exit();
    return 1;
  }
  mod->wrap = 1;
  mod->loop = 1;
  Player_Start(mod);
  Player_SetPosition(static_cast<UWORD>(position));
  Mix(seconds);
  Player_Stop();
  Player_Free(mod);
  MikMod_Exit();
  return 0;
}

int Effect(const std::string& wav, const std::string& out, int sampleVolume) {
  if (!Open(out, true)) return 1;
  SAMPLE* s = Sample_Load(wav.c_str());
  if (!s) {
    std::fprintf(stderr, "soundcheck: %s: %s\n", wav.c_str(), MikMod_strerror(MikMod_errno));
    MikMod_Exit();
    return 1;
  }
  s->volume = static_cast<UWORD>(sampleVolume);
  md_sndfxvolume = 20;
  Sample_Play(s, 0, 0);
  Mix(static_cast<float>(s->length) / 22050.0f);
  Sample_Free(s);
  MikMod_Exit();
  return 0;
}

}   // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s AUDIO_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  MikMod_RegisterAllDrivers();
  MikMod_RegisterAllLoaders();

  struct Part {
    const char* name;
    int position;
    float seconds;
  };
  const Part parts[] = {{"start", 0, 100}, {"ingame", 1, 90}, {"defeat", 2, 60}, {"silence", 3, 5}, {"victory", 4, 60}};
  int failures = 0;
  for (const Part& p : parts) {
    failures += Music(in + "/main.xm", out + "/music_" + p.name + ".wav", p.position, p.seconds, 128, false);
    failures += Music(in + "/main.xm", out + "/game_" + p.name + ".wav", p.position, p.seconds, 20, true);
  }
  const char* const effects[] = {"bip",
                                 "choose_target",
                                 "destroyed_fleet",
                                 "destroyed_own_fleet",
                                 "hit",
                                 "fire",
                                 "noise",
                                 "splash",
                                 "sunk_enemy_aircraftcarrier",
                                 "sunk_enemy_battleship",
                                 "sunk_enemy_frigate",
                                 "sunk_enemy_minsweeper",
                                 "sunk_enemy_sub",
                                 "sunk_own_aircraftcarrier",
                                 "sunk_own_battleship",
                                 "sunk_own_frigate",
                                 "sunk_own_minesweeper",
                                 "sunk_own_sub"};
  for (const char* e : effects) {
    // The click plays at its own sample volume of 20 of 64; the others at full.
    const int volume = std::string(e) == "bip" ? 20 : 64;
    failures += Effect(in + "/" + e + ".wav", out + "/fx_" + e + ".wav", volume);
  }
  return failures ? 1 : 0;
}
