// A private copy of the game's install (the scripted runner with data/ and audio/ beside it) whose
// files a test may replace, break or take away, and runs of it that cannot hang the suite: each run
// has a deadline, after which the game is killed and the run counts as a hang.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

struct Outcome {
  int status = -1;          // exit status; -1 when the game did not exit by itself
  int signal = 0;           // the signal that ended it, if one did
  bool timedOut = false;
  std::string out, err;
  std::string debugLog;     // debug.txt, which the game writes in its folder (when it is a file)
};

class BadInstall {
 public:
  // data/ and audio/ are real folders of links to the generated files, so one file can be swapped.
  BadInstall();
  ~BadInstall();
  BadInstall(const BadInstall&) = delete;
  BadInstall& operator=(const BadInstall&) = delete;

  // Replaces the file `name` ("data/Tidewar.ini", "audio/hit.wav") by `bytes`.
  void Write(const std::string& name, const std::string& bytes) const;
  // Takes a file or a whole folder away.
  void Remove(const std::string& name) const;
  // Puts a FIFO (a named pipe nobody writes or reads) in the place of `name`.
  void MakeFifo(const std::string& name) const;
  Outcome Run(const std::string& script, int deadlineSeconds = 60) const;

  std::string root;
};

// A generated asset's bytes ("data/Tidewar.ini", "audio/main.xm").
std::string GeneratedFile(const std::string& name);

// Runs job(0) ... job(count - 1) on a few threads at once; each job runs its own game process.
void RunInParallel(size_t count, const std::function<void(size_t)>& job);

// "" when the outcome is one a bad input may give, else what went wrong:
// - ran: exit 0, nothing on stderr, and the runner's last state one of `states` (space-separated);
// - stopped: a non-zero exit, and stderr exactly one line "tidewar: ..." that contains `mention`.
std::string CheckRan(const Outcome& o, const std::string& states);
std::string CheckStopped(const Outcome& o, const std::string& mention);
// Either of the two, whichever the game chose.
std::string CheckRanOrStopped(const Outcome& o, const std::string& states, const std::string& mention);

// A short game: the splash, PLAY, the five ships picked out of the harbour (each goes where it fits),
// the battle started and three shots at the radar. Taps follow the generated layout.
std::string PlayScript();
// Start-up to the menu and a few frames; for inputs that stop the start-up.
std::string StartScript();
