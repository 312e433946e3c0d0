// The audio thread: created suspended with the game object, resumed by the loader, updating the player
// every 20 ms until the stop flag is set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/game.h"
#include "audio/sound.h"
#include "sound_fixtures.h"

namespace {

// Real time: on the headless host the test thread is the game thread, whose Sleep only moves the
// virtual clock.
bool WaitForUpdates(uint64_t from, uint64_t count) {
  for (int i = 0; i < 500; ++i) {
    if (CSoundSystem::LibraryCalls() >= from + count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void StartMusic(CGame& game, const TempFolder& assets, const std::string& output) {
  WriteToneModule(assets.path + "/main.mod", {428, 214, 285, 339, 856});
  CSoundSystem::Instance()->Init("wav", output.c_str());
  CSoundSystem::Instance()->SetVolumes(50);
  game.music.Load((assets.Name() + "\\main.mod").c_str());
  game.music.Start();
}

TEST(AudioThread, EndsWithinOneSleepOfTheFlagAndNothingReachesTheLibraryAfterShutdown) {
  TempFolder assets{"sndthread-", ExeDir()};
  TempFolder out;
  // Like the game's own, this one lives to the end of the process: its images are never released.
  static CGame* const owner = new CGame;
  CGame& game = *owner;
  StartMusic(game, assets, out.path + "/render.wav");
  ASSERT_TRUE(CSoundSystem::Ready());
  ASSERT_NE(game.music.module, nullptr);

  uint64_t before = CSoundSystem::LibraryCalls();
  ResumeThread(game.audioThread);
  ASSERT_TRUE(WaitForUpdates(before, 3));

  game.audioStop = 1;
  EXPECT_EQ(WaitForSingleObject(game.audioThread, 40), WAIT_OBJECT_0);
  uint64_t stopped = CSoundSystem::LibraryCalls();
  CSoundSystem::Instance()->Shutdown();
  EXPECT_EQ(CSoundSystem::LibraryCalls(), stopped + 1);

  // Everything the game might still do: none of it reaches the released library.
  CSoundSystem::Instance()->Update();
  CSoundSystem::Instance()->SetVolumes(50);
  game.music.SetVolume(20);
  game.music.Start();
  game.music.SetPosition(SONG_THEME);
  game.music.Stop();
  game.samples[0].Load("audio\\bip.wav");
  game.samples[0].Play();
  game.samples[0].SetVolume(20);
  EXPECT_EQ(CSoundSystem::LibraryCalls(), stopped + 1);
  EXPECT_EQ(game.samples[0].sample, nullptr);

  Rendering r = ReadWav(out.path + "/render.wav");
  EXPECT_GE(r.samples.size(), 3 * kUpdateSamples);
  EXPECT_GT(Peak(r.samples, 0, r.samples.size()), 4);
}

// Start-up failed after the thread was resumed: CGame::Shutdown never runs, and the process ends with
// the thread still mixing while the exit handlers run. It must end cleanly.
int ExitWhileMixing() {
  static CGame game;   // destroyed by the exit handlers, like the game's own
  {
    TempFolder assets{"sndexit-", ExeDir()};
    TempFolder out;
    StartMusic(game, assets, out.path + "/render.wav");
    uint64_t before = CSoundSystem::LibraryCalls();
    ResumeThread(game.audioThread);
    if (!WaitForUpdates(before, 3)) return 2;
  }
  return 0;
}

TEST(AudioThread, TheProcessEndsCleanlyWhileTheThreadIsStillMixing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(ExitWhileMixing()), ::testing::ExitedWithCode(0), "");
}

}   // namespace

namespace {

// Without sound output the thread has nothing to mix: it waits for the stop signal and still ends
// within one of its sleeps of being told to stop. A thread that was never resumed ends as promptly.
TEST(AudioThread, WithoutSoundItWaitsForTheStopSignalAndEndsAtOnce) {
  ASSERT_FALSE(CSoundSystem::Ready());
  const uint64_t calls = CSoundSystem::LibraryCalls();
  static CGame* const waiting = new CGame;   // lives to the end of the process, like the game's own
  ResumeThread(waiting->audioThread);
  // Long enough for the thread to be well inside its wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(WaitForSingleObject(waiting->audioThread, 0), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(waiting->StopAudioThread(40), DWORD(WAIT_OBJECT_0));

  static CGame* const neverResumed = new CGame;   // start-up failed before the loader resumed it
  EXPECT_EQ(neverResumed->StopAudioThread(40), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(CSoundSystem::LibraryCalls(), calls);
}

}   // namespace
