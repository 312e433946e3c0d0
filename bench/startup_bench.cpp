// The parts of start-up, each on its own: reading and checking the settings, opening the sound output
// (on a machine without a sound device: finding that there is none), and decoding every picture of the
// game. bench/figures.sh adds the process start (libraries and the game object) and the first menu frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/settings_check.h"
#include "app/winmain.h"
#include "audio/sound.h"
#include "bench/bench_game.h"
#include "platform/files.h"

namespace {

std::string DataFolder() {
  return NativePath(NarrowLatin1(reinterpret_cast<const WCHAR*>(GetModuleDir().c_str()))) + "data";
}

void BM_StartupSettings(benchmark::State& state) {
  const std::string path = DataFolder() + "/Tidewar.ini";
  for (auto _ : state) {
    CConfigFile config;
    std::string problem;
    if (config.Load(path) != 0) return state.SkipWithError("no settings file");
    benchmark::DoNotOptimize(CheckSettings(config, problem));
  }
}
BENCHMARK(BM_StartupSettings)->Unit(benchmark::kMicrosecond);

void BM_StartupSound(benchmark::State& state) {
  for (auto _ : state) {
    if (CSoundSystem::Instance()->Init() == 1) CSoundSystem::Instance()->Shutdown();
  }
}
BENCHMARK(BM_StartupSound)->Unit(benchmark::kMicrosecond);

void BM_StartupImages(benchmark::State& state) {
  std::vector<std::u16string> files;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
    if (entry.path().extension() == ".png") files.push_back(WidenLatin1(entry.path().string()));
  if (files.empty()) return state.SkipWithError("no pictures");
  for (auto _ : state) {
    for (const std::u16string& file : files) {
      CGapiSurface surface(nullptr);
      benchmark::DoNotOptimize(surface.CreateSurface(0, reinterpret_cast<const WCHAR*>(file.c_str())));
    }
  }
  state.counters["pictures"] = double(files.size());
}
BENCHMARK(BM_StartupImages)->Unit(benchmark::kMillisecond);

}   // namespace
