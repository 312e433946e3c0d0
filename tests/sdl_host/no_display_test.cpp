// The real game started where no display can be reached (no DISPLAY, as over SSH; a DISPLAY whose
// server is gone): it must end at once with a non-zero status and one line saying so, rather than run
// unseen on SDL's offscreen driver until someone kills it. A driver without a screen that is asked for
// by name still runs.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
  bool exited = false;   // false: still running at the deadline, and killed
  int status = -1;
  std::string err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the game in `folder` with the test's environment less every variable that could lead SDL to a
// display, plus `extra` ("NAME=value"), and waits at most `seconds`.
GameRun RunGame(const std::string& folder, const std::vector<std::string>& extra, double seconds) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_RUNTIME_DIR")
      env.push_back(entry);
  }
  // A desktop session has a private runtime folder; without one the Wayland library complains on stderr.
  const std::string runtime = folder + "/runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string binary = TIDEWAR_BINARY;
  char* argv[] = {binary.data(), nullptr};
  const std::string errPath = folder + "/stderr.txt";

  GameRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    // debug.txt lands in the current folder.
    if (chdir(folder.c_str()) != 0) _exit(126);
    int out = open("/dev/null", O_WRONLY);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  if (pid < 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.err = ReadAll(errPath);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : -1;
  run.err = ReadAll(errPath);
  return run;
}

struct Case {
  const char* name;
  std::vector<std::string> env;
  bool refused;   // true: ends with one line; false: keeps running
};

class NoDisplay : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tidewar-nodisplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  std::string folder;
};

TEST_P(NoDisplay, EndsTheStartUpWithOneLineUnlessAskedFor) {
  const Case& c = GetParam();
  const GameRun run = RunGame(folder, c.env, c.refused ? 10 : 1.5);
  if (!c.refused) {
    EXPECT_FALSE(run.exited) << "ended with " << run.status << ": " << run.err;
    return;
  }
  ASSERT_TRUE(run.exited) << "still running without a display; stderr: " << run.err;
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.err.rfind("tidewar: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_NE(run.err.find("no display could be opened"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder + "/debug.txt")) << "nothing was loaded";
}

INSTANTIATE_TEST_SUITE_P(
    SdlHost, NoDisplay,
    ::testing::Values(Case{"no_DISPLAY", {}, true}, Case{"stale_DISPLAY", {"DISPLAY=:987"}, true},
                      // SDL itself fails here, and says why; that is still one line.
                      Case{"x11_asked_for_without_DISPLAY", {"SDL_VIDEODRIVER=x11"}, true},
                      Case{"offscreen_asked_for", {"SDL_VIDEODRIVER=offscreen"}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
