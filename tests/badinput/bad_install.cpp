/*
 * Runs the scripted game in an install a test has altered and turns the outcome into text, where
 * an empty string means it was as expected. RunCase ties the parts together: it spoils the
 * install, plays either the short game or the bare start-up, and passes the result to CheckRan or
 * CheckStopped. Problems are returned instead of asserted, so jobs under RunInParallel can store
 * them for the test to report afterwards.
 */
#include "bad_install.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The exact key's value in a settings text ("" when absent); the last line wins, as in the game.
int SettingOf(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line, value;
  // The key must start the line and be followed directly by "=", so a longer key with the same
  // beginning does not match.
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + "=") == 0) value = line.substr(key.size() + 1);
  // An absent key or a value that is no number gives 0.
  return std::atoi(value.c_str());
}

std::string Tap(int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
  return "down " + at + "frames 1\nup " + at;
}

}   // namespace

BadInstall::BadInstall() : RunnerInstall("tidewar-badinput-") {}

RunResult BadInstall::Run(const std::string& script, int deadlineSeconds) const {
  RunOptions options;
  options.deadlineSeconds = deadlineSeconds;
  return RunnerInstall::Run(script, {}, options);
}

// Returns only after all the threads are joined, which keeps the locals they use by reference
// alive. An exception escaping a job would end the whole test program.
void RunInParallel(size_t count, const std::function<void(size_t)>& job) {
  // Each game is one busy process; a few at a time keep the machine's other tests going.
  const size_t workers = std::max<size_t>(1, std::min<size_t>(8, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t w = 0; w < std::min(workers, count); ++w)
    threads.emplace_back([&] {
      // The atomic increment gives each index to one thread only; a thread ends when it draws an
      // index of count or more.
      for (size_t i; (i = next++) < count;) job(i);
    });
  for (std::thread& t : threads) t.join();
}

namespace {

std::string Describe(const RunResult& o) {
  // The deadline is looked at first, so a game killed for hanging is not reported as a crash.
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

}   // namespace

std::string CheckRan(const RunResult& o, const std::string& states) {
  if (o.timedOut || o.signal || o.status != 0 || !o.err.empty()) return "did not run cleanly: " + Describe(o);
  const std::string last = LastLine(o.out);
  std::istringstream in(states);
  // Whole words are compared, and an empty list matches nothing, which is why RunCase puts in
  // GS_BATTLE for an empty detail.
  for (std::string s; in >> s;)
    if (s == last) return "";
  return "ran, but ended in " + last + " instead of one of " + states + ": " + Describe(o);
}

std::string CheckStopped(const RunResult& o, const std::string& mention) {
  if (o.timedOut || o.signal || o.status <= 0) return "did not stop its start-up: " + Describe(o);
  const size_t lf = o.err.find('\n');
  // The prefix must stand at the very start, and the first line feed must be the last character: a
  // second line or a missing line end is refused.
  if (o.err.rfind("tidewar: ", 0) != 0 || lf == std::string::npos || lf + 1 != o.err.size())
    return "stopped without exactly one \"tidewar: \" line: " + Describe(o);
  if (o.err.find(mention) == std::string::npos) return "the line does not name " + mention + ": " + Describe(o);
  return "";
}

std::string CheckRanOrStopped(const RunResult& o, const std::string& states, const std::string& mention) {
  // Only an exit of 0 is judged as a run; hangs and crashes go to CheckStopped, which refuses
  // them.
  if (o.status == 0 && !o.timedOut && !o.signal) return CheckRan(o, states);
  return CheckStopped(o, mention);
}

std::string PlayScript() {
  // Built once, on the first call; the language makes this initialisation safe when several
  // RunInParallel jobs arrive together.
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
    // The lower bound of 1 avoids dividing by zero when the field count is absent.
    const int pitch = SettingOf(ini, "grid_width") / std::max(1, SettingOf(ini, "playground_fields"));
    // The shots go to the middle of columns 1, 4 and 7 in row 5, counted from 0. With a pitch of
    // 20 the last lands at gx + 150, gy + 110.
    for (int k = 0; k < 3; ++k)
      s += Tap(gx + pitch * (3 * k + 1) + pitch / 2, gy + pitch * 5 + pitch / 2) + "frames 200\n";
    return s;
  }();
  return script;
}

std::string StartScript() { return "until GS_MAIN_MENU 300\nframes 3\n"; }

std::string RunCase(const Case& c, BadInstall& install, int deadlineSeconds) {
  c.prepare(install);
  if (c.expect == RUNS)
    return CheckRan(install.Run(PlayScript(), deadlineSeconds), c.detail.empty() ? "GS_BATTLE" : c.detail);
  const RunResult o = install.Run(StartScript(), deadlineSeconds);
  std::string problem = CheckStopped(o, c.detail);
  // The log is searched only while no problem is known, so the first one found is the one
  // returned.
  for (const std::string& name : c.logged)
    if (problem.empty() && o.debugLog.find("Error loading FILE:\n" + name + "\n") == std::string::npos)
      problem = "debug.txt does not give " + name + ":\n" + o.debugLog;
  return problem;
}
