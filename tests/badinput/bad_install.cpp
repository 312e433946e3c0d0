#include "bad_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copying the executable holds a file open for writing; a fork() in another thread at that moment would
// keep it open in its child, and the exec of that copy would then fail as busy. Copies and forks
// therefore take turns.
std::mutex g_forkLock;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LinkFolder(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    fs::create_symlink(entry.path(), fs::path(to) / entry.path().filename());
}

// The exact key's value in a settings text ("" when absent); the last line wins, as in the game.
int SettingOf(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line, value;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + "=") == 0) value = line.substr(key.size() + 1);
  return std::atoi(value.c_str());
}

std::string Tap(int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
  return "down " + at + "frames 1\nup " + at;
}

}  // namespace

BadInstall::BadInstall() {
  std::string pattern = (fs::temp_directory_path() / "tidewar-badinput-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return;
  root = pattern;
  // The game finds its files beside the executable's real path, so the executable is copied.
  {
    std::lock_guard<std::mutex> hold(g_forkLock);
    fs::copy_file(TIDEWAR_SCRIPT_EXE, root + "/tidewar-script");
  }
  fs::permissions(root + "/tidewar-script", fs::perms::owner_all);
  LinkFolder(TIDEWAR_DATA_DIR, root + "/data");
  LinkFolder(TIDEWAR_AUDIO_DIR, root + "/audio");
}

BadInstall::~BadInstall() {
  std::error_code ignored;
  if (!root.empty()) fs::remove_all(root, ignored);
}

void BadInstall::Write(const std::string& name, const std::string& bytes) const {
  std::error_code ignored;
  fs::remove(root + "/" + name, ignored);
  std::ofstream out(root + "/" + name, std::ios::binary);
  out << bytes;
}

void BadInstall::Remove(const std::string& name) const {
  std::error_code ignored;
  fs::remove_all(root + "/" + name, ignored);
}

void BadInstall::MakeFifo(const std::string& name) const {
  Remove(name);
  ::mkfifo((root + "/" + name).c_str(), 0600);
}

Outcome BadInstall::Run(const std::string& script, int deadlineSeconds) const {
  Outcome o;
  {
    std::ofstream f(root + "/script.txt");
    f << script;
  }
  // Everything the child needs is made before fork(): other threads of this process may hold locks.
  const std::string exe = root + "/tidewar-script", scriptPath = root + "/script.txt";
  const std::string outPath = root + "/stdout.txt", errPath = root + "/stderr.txt";
  std::error_code ignored;
  // A FIFO a test put there on purpose stays, and is never read: that would wait for a writer.
  const bool debugLogIsFile = !fs::is_fifo(root + "/debug.txt", ignored);
  if (debugLogIsFile) fs::remove(root + "/debug.txt", ignored);
  std::unique_lock<std::mutex> hold(g_forkLock);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(root.c_str()) != 0) _exit(126);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    execl(exe.c_str(), exe.c_str(), scriptPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  hold.unlock();
  if (child < 0) return o;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
  int raw = 0;
  for (;;) {
    const pid_t done = waitpid(child, &raw, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &raw, 0);
      o.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!o.timedOut) {
    if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) o.signal = WTERMSIG(raw);
  }
  o.out = ReadAll(outPath);
  o.err = ReadAll(errPath);
  if (debugLogIsFile) o.debugLog = ReadAll(root + "/debug.txt");
  return o;
}

std::string GeneratedFile(const std::string& name) {
  const bool data = name.rfind("data/", 0) == 0;
  return ReadAll(std::string(data ? TIDEWAR_DATA_DIR : TIDEWAR_AUDIO_DIR) + "/" + name.substr(name.find('/') + 1));
}

void RunInParallel(size_t count, const std::function<void(size_t)>& job) {
  // Each game is one busy process; a few at a time keep the machine's other tests going.
  const size_t workers = std::max<size_t>(1, std::min<size_t>(8, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t w = 0; w < std::min(workers, count); ++w)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < count;) job(i);
    });
  for (std::thread& t : threads) t.join();
}

namespace {

std::string Describe(const Outcome& o) {
  std::string d = o.timedOut ? "hung (killed at its deadline)"
                  : o.signal ? "crashed with signal " + std::to_string(o.signal)
                             : "exit " + std::to_string(o.status);
  return d + "; stdout: [" + o.out + "] stderr: [" + o.err.substr(0, 2000) + "]";
}

std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const size_t at = t.rfind('\n');
  return at == std::string::npos ? t : t.substr(at + 1);
}

}  // namespace

std::string CheckRan(const Outcome& o, const std::string& states) {
  if (o.timedOut || o.signal || o.status != 0 || !o.err.empty()) return "did not run cleanly: " + Describe(o);
  const std::string last = LastLine(o.out);
  std::istringstream in(states);
  for (std::string s; in >> s;)
    if (s == last) return "";
  return "ran, but ended in " + last + " instead of one of " + states + ": " + Describe(o);
}

std::string CheckStopped(const Outcome& o, const std::string& mention) {
  if (o.timedOut || o.signal || o.status <= 0) return "did not stop its start-up: " + Describe(o);
  const size_t lf = o.err.find('\n');
  if (o.err.rfind("tidewar: ", 0) != 0 || lf == std::string::npos || lf + 1 != o.err.size())
    return "stopped without exactly one \"tidewar: \" line: " + Describe(o);
  if (o.err.find(mention) == std::string::npos) return "the line does not name " + mention + ": " + Describe(o);
  return "";
}

std::string CheckRanOrStopped(const Outcome& o, const std::string& states, const std::string& mention) {
  if (o.status == 0 && !o.timedOut && !o.signal) return CheckRan(o, states);
  return CheckStopped(o, mention);
}

std::string PlayScript() {
  static const std::string script = [] {
    const std::string ini = GeneratedFile("data/Tidewar.ini");
    const char* prefixes[5] = {"aircraft", "battleship", "frigate", "submarine", "minesweeper"};
    std::string s = "until GS_MAIN_MENU 300\nframes 3\n" + Tap(110, 150) + "frames 12\n";
    // The carrier starts picked up in the middle of the playground; the others go where they fit.
    for (int i = 1; i < 5; ++i) {
      const std::string p = prefixes[i];
      s += Tap(SettingOf(ini, p + "_harbor_x") + 6, SettingOf(ini, p + "_harbor_y") + 12) + "frames 8\n";
    }
    const int menuX = SettingOf(ini, "ingamemenu_animation_button_x");
    const int menuY = SettingOf(ini, "ingamemenu_animation_button_y");
    s += Tap(menuX + 10, menuY + 8) + "frames 20\n";
    const int gx = SettingOf(ini, "grid_pos_x"), gy = SettingOf(ini, "grid_pos_y");
    const int pitch = SettingOf(ini, "grid_width") / std::max(1, SettingOf(ini, "playground_fields"));
    for (int k = 0; k < 3; ++k) s += Tap(gx + pitch * (3 * k + 1) + pitch / 2, gy + pitch * 5 + pitch / 2) + "frames 200\n";
    return s;
  }();
  return script;
}

std::string StartScript() { return "until GS_MAIN_MENU 300\nframes 3\n"; }
