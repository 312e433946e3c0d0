// A private copy of the game's install (the scripted runner with data/ and audio/ beside it) whose
// files a test may replace, break or take away, and runs of it that cannot hang the suite: each run
// has a deadline, after which the game is killed and the run counts as a hang.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/runner.h"

class BadInstall : public RunnerInstall {
 public:
  // data/ and audio/ are real folders of links to the generated files, so one file can be swapped.
  BadInstall();

  // Runs the script in the install's folder; the game is killed at the deadline.
  RunResult Run(const std::string& script, int deadlineSeconds = 60) const;
};

// Runs job(0) ... job(count - 1) on a few threads at once; each job runs its own game process.
void RunInParallel(size_t count, const std::function<void(size_t)>& job);

// "" when the outcome is one a bad input may give, else what went wrong:
// - ran: exit 0, nothing on stderr, and the runner's last state one of `states` (space-separated);
// - stopped: a non-zero exit, and stderr exactly one line "tidewar: ..." that contains `mention`.
std::string CheckRan(const RunResult& o, const std::string& states);
std::string CheckStopped(const RunResult& o, const std::string& mention);
// Either of the two, whichever the game chose.
std::string CheckRanOrStopped(const RunResult& o, const std::string& states, const std::string& mention);

// A short game: the splash, PLAY, the five ships picked out of the harbour (each goes where it fits),
// the battle started and three shots at the radar. Taps follow the generated layout.
std::string PlayScript();
// Start-up to the menu and a few frames; for inputs that stop the start-up.
std::string StartScript();

// A bad input and what the game must do with it: run (the short game of PlayScript) or stop its start-up
// with its one line.
enum Expect { RUNS, STOPS };
struct Case {
  std::string name;
  std::function<void(const BadInstall&)> prepare;   // spoils the install
  Expect expect;
  std::string detail;   // RUNS: the states it may end in ("" for GS_BATTLE); STOPS: what its line must name
  std::vector<std::string> logged = {};   // STOPS: names debug.txt must give after "Error loading FILE:"
};

// Prepares `install` as the case says, runs the game there and checks the outcome: "" when the game did
// as the case expects, else what went wrong.
std::string RunCase(const Case& c, BadInstall& install, int deadlineSeconds = 60);
