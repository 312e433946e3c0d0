// Start-up through the real executable: the order of loading, the loading screen, every way start-up
// can fail (and what it then says), the splash, and an install path of any length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/screen_places.h"
#include "harness.h"

namespace {

const std::vector<std::string> kCleanLog = {"loading samples", "loading samples DONE", "play fx_main", "Ended setup"};

TEST(Startup, LogsItsStepsInOrderAndShowsTheIntroWithTheHourglass) {
  Install install;
  const RunResult run = install.Run("shot loading.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.debugLog), kCleanLog);
  EXPECT_EQ(run.out, "GS_SETUP\n");

  // The loading screen: the intro picture, with the hourglass scaled into its rectangle.
  const Image frame = LoadPng(install.Out("loading.png"));
  const Image intro = LoadAsset("data/introscreen.png");
  ASSERT_TRUE(frame.Valid());
  ASSERT_EQ(frame.width, intro.width);
  long outsideDiffers = 0, insideDiffers = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const bool inside =
          x >= kHourglassRect.left && x < kHourglassRect.right && y >= kHourglassRect.top && y < kHourglassRect.bottom;
      const bool differs = frame.At(x, y) != intro.At(x, y);
      (inside ? insideDiffers : outsideDiffers) += differs;
    }
  EXPECT_EQ(outsideDiffers, 0);
  EXPECT_GT(insideDiffers, 26 * 35 / 4) << "the hourglass shows";
}

// The web page shows the art generator's poster in the game's place until the game presents its first
// frame: the two are the same picture, so nothing changes when the game takes over.
TEST(Startup, TheWebPagesPosterIsTheFirstFramePixelForPixel) {
  Install install;
  const RunResult run = install.Run("shot first.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Image frame = LoadPng(install.Out("first.png"));
  const Image poster = LoadPng(TIDEWAR_WEB_POSTER);
  ASSERT_TRUE(frame.Valid());
  ASSERT_TRUE(poster.Valid()) << TIDEWAR_WEB_POSTER;
  ASSERT_EQ(poster.width, frame.width);
  ASSERT_EQ(poster.height, frame.height);
  long differ = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) differ += poster.At(x, y) != frame.At(x, y);
  EXPECT_EQ(differ, 0) << "pixels of the poster that the first frame does not show";
}

struct Failure {
  const char* name;
  std::set<std::string> omit;
  std::vector<std::string> stderrHas;
  std::vector<std::string> log;   // debug.txt, whole
};

class StartupFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(StartupFailure, EndsWithANonZeroStatusAndOneLineNamingTheCause) {
  const Failure& f = GetParam();
  Install install(f.omit);
  const RunResult run = install.Run("frames 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "") << "no frame ran";
  ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
  for (const std::string& part : f.stderrHas) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
  EXPECT_EQ(Lines(run.debugLog), f.log);
}

const std::vector<std::string> kLoadedUpTo(const std::vector<std::string>& errors) {
  std::vector<std::string> log = {"loading samples", "loading samples DONE", "play fx_main"};
  log.insert(log.end(), errors.begin(), errors.end());
  log.push_back("Ended setup");
  return log;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFailure,
    ::testing::Values(Failure{"settings", {"data/Tidewar.ini"}, {"0x300001", "Tidewar.ini", "settings"}, {}},
                      Failure{"intro",
                              {"data/introscreen.png"},
                              {"0x300002", "data\\introscreen.png"},
                              {"Error loading FILE:", "data\\introscreen.png"}},
                      Failure{"hourglass",
                              {"data/hourglas.png"},
                              {"0x300002", "data\\hourglas.png"},
                              {"Error loading FILE:", "data\\hourglas.png"}},
                      // No screen shows this picture, yet start-up needs it.
                      Failure{"ship_radar",
                              {"data/ship_radar.png"},
                              {"1 load failure: data\\ship_radar.png"},
                              kLoadedUpTo({"Error loading FILE:", "data\\ship_radar.png"})},
                      // A font without its image counts once: there is nothing to cut glyphs from.
                      Failure{"small_font",
                              {"data/font_small.png"},
                              {"1 load failure: data\\font_small.png"},
                              kLoadedUpTo({"Error loading FILE:", "data\\font_small.png"})},
                      // Loading goes on to the end and counts both.
                      Failure{"two_images",
                              {"data/radar.png", "data/dot_hit.png"},
                              {"2 load failures: data\\radar.png, data\\dot_hit.png"},
                              kLoadedUpTo({"Error loading FILE:", "data\\radar.png",
                                           "Error loading FILE:", "data\\dot_hit.png"})}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST(Startup, AMissingSoundEffectLeavesTheGameRunning) {
  Install install({"audio/hit.wav"});
  const RunResult run = install.Run("until GS_MAIN_MENU 200\nframes 5\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "GS_MAIN_MENU\n");
  // Without a sound device nothing is loaded at all; with one, the failure is logged with its name.
  const std::vector<std::string> log = Lines(run.debugLog);
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == "Error loading SOUND FILE:") {
      ASSERT_LT(i + 1, log.size());
      EXPECT_EQ(log[i + 1], "audio\\hit.wav");
    }
  EXPECT_EQ(log.back(), "Ended setup");
}

TEST(Splash, Lasts121FramesAndDrawsNothingOverTheLoadingScreen) {
  Install install;
  const RunResult run = install.Run(
      "shot loading.png\n"
      "frames 120\nexpect-state GS_SETUP\nshot splash.png\n"
      "frames 1\nexpect-state GS_MAIN_MENU\n"
      "frames 1\nshot menu.png\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Image loading = LoadPng(install.Out("loading.png"));
  const Image splash = LoadPng(install.Out("splash.png"));
  const Image menu = LoadPng(install.Out("menu.png"));
  ASSERT_TRUE(splash.Valid());
  EXPECT_EQ(splash.pixels, loading.pixels);
  EXPECT_NE(menu.pixels, loading.pixels) << "the menu is drawn from the next frame on";
}

TEST(Splash, EndsAtTheFirstTap) {
  Install install;
  const RunResult run =
      install.Run("frames 3\ndown 10 10\nframes 1\nup 10 10\nexpect-state GS_MAIN_MENU\ndump s.json\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string dump = ReadText(install.Out("s.json"));
  EXPECT_EQ(DumpString(dump, "resumeState"), "GS_MAIN_MENU");
  EXPECT_EQ(DumpInt(dump, "menuSelection"), 0);
  EXPECT_EQ(DumpInt(dump, "helpPage"), 0);
}

TEST(Startup, RunsFromAnInstallPathLongerThanAnyFixedBuffer) {
  Install install;
  std::string deep = install.root;
  while (deep.size() < install.root.size() + 400) deep += "/a_rather_long_folder_name";
  std::filesystem::create_directories(deep);
  for (const char* entry : {"tidewar-script", "data", "audio"})
    std::filesystem::rename(install.root + "/" + entry, deep + "/" + entry);
  std::ofstream(install.root + "/script.txt") << "until GS_MAIN_MENU 200\n";
  RunOptions options;
  options.folder = install.root;
  options.outPath = install.root + "/stdout.txt";
  options.errPath = install.root + "/stderr.txt";
  options.env = {"TIDEWAR_HOME=" + install.root + "/" + kInstallHome};
  const RunResult run = RunProgram({deep + "/tidewar-script", "script.txt"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "GS_MAIN_MENU\n");
  EXPECT_EQ(Lines(ReadText(install.root + "/" + kInstallDebugLog)), kCleanLog);
}

// A strip whose frame count is missing from the settings draws nothing; where it is only decoration
// (the main menu's animations) the game runs without it: the menu and the help screen work.
TEST(Startup, AMenuAnimationWithoutAFrameCountIsLeftOut) {
  Install install({"data/Tidewar.ini"});
  {
    std::ofstream out(install.root + "/data/Tidewar.ini");
    for (const std::string& line : Lines(ReadText(std::string(TIDEWAR_DATA_DIR) + "/Tidewar.ini")))
      if (line.rfind("mainmenu_animation_button_n", 0) != 0) out << line << "\n";
  }
  const int x = SettingInt("help_animation_mainbutton_x") + 2, y = SettingInt("help_animation_mainbutton_y") + 2;
  const RunResult run = install.Run(
      "until GS_MAIN_MENU 200\n"
      "down 100 210\nframes 1\nup 100 210\nuntil GS_HELP 5\nframes 2\n"
      "down " +
      std::to_string(x) + " " + std::to_string(y) + "\nframes 1\nup 0 0\nuntil GS_MAIN_MENU 30\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "GS_MAIN_MENU\n") << "the help screen's menu button leads back";
}

// The runner's OUTDIR: one not there yet is made, parents and all, and the frames and dumps land in it;
// a file in its place is a clear error before anything runs.
TEST(Runner, MakesItsOutputFolderWhenItIsNotThere) {
  Install install;
  RunOptions options;
  options.env = {"CI=true"};
  const RunResult run = install.RunnerInstall::Run("shot loading.png\ndump s.json\n", {"new/deeper"}, options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(LoadPng(install.root + "/new/deeper/loading.png").Valid());
  EXPECT_EQ(DumpString(ReadText(install.root + "/new/deeper/s.json"), "state"), "GS_SETUP");

  install.Write("taken", "a file, not a folder");
  const RunResult blocked = install.RunnerInstall::Run("shot loading.png\n", {"taken"}, options);
  EXPECT_EQ(blocked.status, 2);
  EXPECT_NE(blocked.err.find("cannot make the folder taken"), std::string::npos) << blocked.err;
}

}   // namespace
