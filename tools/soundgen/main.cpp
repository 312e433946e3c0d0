// tidewar-soundgen: writes the game's sound effects (one for each sample slot) and its music module
// into one folder. Usage: tidewar-soundgen OUTPUT_DIR [--espeak PROGRAM] [--verbose]
// Any other argument is refused with the usage line before anything is
// written: a mistyped option must not pass for a finished build of the sound.
//
// Everything is computed from fixed seeds and a fixed score, so every build
// writes the same files; the spoken lines depend only on the installed
// speech synthesiser.
#include "effects.h"
#include "song.h"
#include "speech.h"
#include "wav_file.h"
#include "xm_writer.h"
#include "audio/sound_ids.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace soundgen;

namespace {

// Each spoken line fits the wait the battle gives it, so that no more than
// the two effect voices are ever wanted at once.
const SpeechLine kLines[] = {
    {kSampleFiles[SAMPLE_CHOOSE_TARGET], "Choose your target.", 1.0f},
    {kSampleFiles[SAMPLE_DESTROYED_FLEET], "Enemy fleet destroyed!", 3.0f},
    {kSampleFiles[SAMPLE_DESTROYED_OWN_FLEET], "Our fleet has been destroyed.", 3.0f},
    {kSampleFiles[SAMPLE_SUNK_ENEMY_CARRIER], "You sunk the enemy aircraft carrier!", 2.0f},
    {kSampleFiles[SAMPLE_SUNK_ENEMY_BATTLESHIP], "You sunk the enemy battleship!", 2.0f},
    {kSampleFiles[SAMPLE_SUNK_ENEMY_FRIGATE], "You sunk the enemy frigate!", 2.0f},
    {kSampleFiles[SAMPLE_SUNK_ENEMY_MINESWEEPER], "You sunk the enemy minesweeper!", 2.0f},
    {kSampleFiles[SAMPLE_SUNK_ENEMY_SUBMARINE], "You sunk the enemy submarine!", 2.0f},
    {kSampleFiles[SAMPLE_SUNK_OWN_CARRIER], "Your aircraft carrier has been destroyed.", 4.0f},
    {kSampleFiles[SAMPLE_SUNK_OWN_BATTLESHIP], "Your battleship has been destroyed.", 4.0f},
    {kSampleFiles[SAMPLE_SUNK_OWN_FRIGATE], "Your frigate has been destroyed.", 4.0f},
    {kSampleFiles[SAMPLE_SUNK_OWN_MINESWEEPER], "Your minesweeper has been destroyed.", 4.0f},
    {kSampleFiles[SAMPLE_SUNK_OWN_SUBMARINE], "Your submarine has been destroyed.", 4.0f},
};

const char* const kUsage = "usage: %s OUTPUT_DIR [--espeak PROGRAM] [--verbose]\n";

int Save(const std::string& dir, const char* name, const Signal& s) {
  const std::string path = dir + "/" + name;
  if (WriteWav(path, s) != 0) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}   // namespace

int main(int argc, char** argv) {
  // The folder comes first; an option in its place is a mistake, not a folder's name.
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, kUsage, argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::string espeak;
  bool verbose = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--espeak") == 0 && i + 1 < argc) {
      espeak = argv[++i];
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else {
      std::fprintf(stderr, "soundgen: %s %s\n",
                   std::strcmp(argv[i], "--espeak") == 0 ? "no program after" : "unknown argument", argv[i]);
      std::fprintf(stderr, kUsage, argv[0]);
      return 2;
    }
  }

  int failures = 0;
  failures += Save(dir, kSampleFiles[SAMPLE_CLICK], MakeBip());
  failures += Save(dir, kSampleFiles[SAMPLE_FIRE], MakeFire());
  failures += Save(dir, kSampleFiles[SAMPLE_HIT], MakeHit());
  failures += Save(dir, kSampleFiles[SAMPLE_SPLASH], MakeSplash());
  failures += Save(dir, kSampleFiles[SAMPLE_NOISE], MakeRadioNoise());

  const CSpeaker speaker(espeak);
  for (const SpeechLine& line : kLines) {
    bool spoken = false;
    int wpm = 0;
    const Signal s = speaker.Speak(line, spoken, &wpm);
    if (verbose && spoken)
      std::printf("%-32s %4d words/min  %.2f s\n", line.file, wpm, static_cast<double>(s.size()) / kRate);
    if (!spoken)
      std::fprintf(stderr,
                   "soundgen: warning: no speech synthesiser output for %s; "
                   "a radio call sign stands in\n",
                   line.file);
    failures += Save(dir, line.file, s);
  }

  XmModule song;
  if (ComposeSong(song) != 0) return 1;
  const std::vector<uint8_t> xm = SerialiseXm(song);
  const std::string xmPath = dir + "/main.xm";
  FILE* f = xm.empty() ? nullptr : std::fopen(xmPath.c_str(), "wb");
  if (!f || std::fwrite(xm.data(), 1, xm.size(), f) != xm.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", xmPath.c_str());
    return 1;
  }
  return failures ? 1 : 0;
}
