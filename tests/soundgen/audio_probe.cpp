/*
 * Renders music and effects to WAV files through libmikmod, reads them back as mono floats and
 * measures them. A render opens the disk writer, loads and plays its source, calls MikMod_Update
 * to mix block by block, shuts the library down and only then hands the file to ReadWav. The
 * measuring functions work on the resulting Pcm alone and address it by time in seconds. The
 * library keeps its device, mode and volumes in globals, so renders must run one after another,
 * and each successful init is paired with MikMod_Exit before the next.
 */
#include "audio_probe.h"

#include <mikmod.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace probe {

std::string AudioPath(const std::string& name) { return std::string(TIDEWAR_AUDIO_DIR) + "/" + name; }

namespace {

// Little-endian whatever the host's byte order: bytes 0x22 0x56 give 0x5622, which is 22050.
uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

// Turns a time into a sample index held within 0 and the sample count, so a range may start before
// the recording or end far past it. At 22050 Hz, 0.5 s is index 11025; the default end of 1e9 s
// becomes the sample count.
size_t Index(const Pcm& p, float t) {
  const double i = std::max(0.0, static_cast<double>(t) * p.rate);
  return std::min(p.samples.size(), static_cast<size_t>(i));
}

}   // namespace

bool ReadWav(const std::string& path, Pcm& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* id = b.data() + pos;
    // A chunk that claims more bytes than the file holds is cut to what is there, which keeps the
    // reads below inside the buffer.
    const size_t size = std::min<size_t>(Get32(id + 4), b.size() - pos - 8);
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      // Format tag 1 is plain PCM; other encodings are refused.
      if (Get16(id + 8) != 1) return false;
      out.channels = static_cast<int>(Get16(id + 10));
      out.rate = static_cast<int>(Get32(id + 12));
      out.bits = static_cast<int>(Get16(id + 22));
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The sample layout must be known by now: in a fresh Pcm, a data chunk ahead of its format
      // chunk finds zero channels and fails.
      if (out.channels <= 0 || (out.bits != 8 && out.bits != 16)) return false;
      const size_t bytes = static_cast<size_t>(out.bits / 8);
      const size_t frame = bytes * static_cast<size_t>(out.channels);
      // The division drops an incomplete last frame.
      out.samples.assign(size / frame, 0.0f);
      for (size_t i = 0; i < out.samples.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < out.channels; ++c) {
          const uint8_t* s = id + 8 + i * frame + static_cast<size_t>(c) * bytes;
          // 8-bit WAV is unsigned around 128, so 0 reads as -1, 128 as 0 and 255 as 127/128.
          // 16-bit is signed and needs the cast to regain its sign.
          sum += out.bits == 8 ? (static_cast<float>(s[0]) - 128.0f) / 128.0f
                               : static_cast<float>(static_cast<int16_t>(Get16(s))) / 32768.0f;
        }
        out.samples[i] = sum / static_cast<float>(out.channels);
      }
      return true;
    }
    // RIFF chunks are padded to even length: a 5-byte body takes 8 + 5 + 1 = 14 bytes with its
    // header.
    pos += 8 + size + (size & 1);
  }
  return false;
}

float Peak(const Pcm& p, float from, float to) {
  float m = 0;
  for (size_t i = Index(p, from); i < Index(p, to); ++i) m = std::max(m, std::fabs(p.samples[i]));
  return m;
}

float Rms(const Pcm& p, float from, float to) {
  const size_t a = Index(p, from), b = Index(p, to);
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(p.samples[i]) * p.samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

// True only if the program started, exited normally and returned 0; the output is filled in either
// way once the pipe exists. argv must hold at least the program's name.
bool Run(const std::vector<std::string>& argv, std::string& output) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // posix_spawnp wants writable char pointers. They point into this copy, which must stay
  // unchanged until the spawn returns.
  std::vector<std::string> args = argv;
  std::vector<char*> cargs;
  for (std::string& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the read loop, which would otherwise never see end of
  // file. Reading to the end before waitpid also matters: a child with more output than the pipe
  // holds would block while the parent waited for it.
  close(fds[1]);
  output.clear();
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RegisterMikMod() {
  static bool done = false;
  if (!done) {
    MikMod_RegisterAllDrivers();
    MikMod_RegisterAllLoaders();
    done = true;
  }
}

namespace {

// Device, mode and rate are globals that MikMod_Init reads, so they are set first. Device 0 would
// mean autodetection, hence an unknown alias counts as failure. Without a stereo flag the output
// is mono.
bool OpenWavWriter(const std::string& file, bool eightBit = false) {
  RegisterMikMod();
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias("wav"));
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | (eightBit ? 0 : DMODE_16BITS);
  md_mixfreq = 22050;
  md_reverb = 0;
  const std::string params = "file=" + file;
  return md_device != 0 && MikMod_Init(params.c_str()) == 0;
}

}   // namespace

// How much output one update of the disk writer mixes (its block size
// differs between library versions): measured once.
float StepSeconds() {
  // Zero means not yet measured. A failed attempt leaves it at zero, so callers see the failure
  // and a later call tries again.
  static float step = 0;
  if (step == 0) {
    TempFolder dir;
    const std::string file = dir.path + "/calibrate.wav";
    if (dir.path.empty() || !OpenWavWriter(file)) return 0;
    MikMod_EnableOutput();
    for (int i = 0; i < 4; ++i) MikMod_Update();
    MikMod_Exit();
    Pcm pcm;
    if (ReadWav(file, pcm)) step = pcm.Seconds() / 4.0f;
  }
  return step;
}

bool RenderModule(const std::string& module, int position, float seconds, Render& out, int volume, int thenPosition,
                  float jumpAfter) {
  // Measured before this render opens its writer, since the first call starts and shuts down the
  // library itself.
  const float step = StepSeconds();
  TempFolder dir;
  const std::string file = dir.path + "/out.wav";
  if (step <= 0 || dir.path.empty() || !OpenWavWriter(file)) return false;
  md_musicvolume = static_cast<UBYTE>(volume);
  MODULE* mod = Player_Load(module.c_str(), 64, 0);
  if (!mod) {
    MikMod_Exit();
    return false;
  }
  // As the game plays it: wrap at the end, obey the module's own jumps.
  mod->wrap = 1;
  mod->loop = 1;
  Player_Start(mod);
  Player_SetPosition(static_cast<UWORD>(position));
  out = Render();
  out.secondsPerStep = step;
  // Rounded up to cover the whole time: 4 s in steps of 0.3 s takes 14 updates and yields 4.2 s.
  const int steps = static_cast<int>(std::ceil(seconds / step));
  const int jumpStep = static_cast<int>(std::ceil(jumpAfter / step));
  for (int i = 0; i < steps; ++i) {
    // The jump precedes the update, so it is heard from jumpStep * step on: 2 s in steps of 0.3 s
    // lands at 2.1 s.
    if (thenPosition >= 0 && i == jumpStep) Player_SetPosition(static_cast<UWORD>(thenPosition));
    MikMod_Update();
    // Read after mixing, so entry i describes the end of block i, at (i + 1) * step seconds.
    out.positions.push_back(mod->sngpos);
    out.rows.push_back(mod->patpos);
  }
  Player_Stop();
  Player_Free(mod);
  MikMod_Exit();
  return ReadWav(file, out.pcm);
}

bool RenderSample(const std::string& wav, int sampleVolume, int fxVolume, float seconds, Pcm& out) {
  const float step = StepSeconds();
  TempFolder dir;
  const std::string file = dir.path + "/out.wav";
  if (step <= 0 || dir.path.empty() || !OpenWavWriter(file)) return false;
  // No module is loaded here to claim voices, so they are set by hand: four for music, two for
  // effects.
  MikMod_SetNumVoices(4, 2);
  MikMod_EnableOutput();
  SAMPLE* s = Sample_Load(wav.c_str());
  if (!s) {
    MikMod_Exit();
    return false;
  }
  s->volume = static_cast<UWORD>(sampleVolume);
  md_sndfxvolume = static_cast<UBYTE>(fxVolume);
  Sample_Play(s, 0, 0);
  const int steps = static_cast<int>(std::ceil(seconds / step));
  for (int i = 0; i < steps; ++i) MikMod_Update();
  MikMod_DisableOutput();
  Sample_Free(s);
  MikMod_Exit();
  return ReadWav(file, out);
}

bool RenderModuleAsGame(const std::string& module, int position, float seconds, Pcm& out) {
  TempFolder dir;
  const std::string file = dir.path + "/out.wav";
  if (dir.path.empty() || !OpenWavWriter(file, true)) return false;
  if (MikMod_SetNumVoices(4, 2) != 0 || MikMod_EnableOutput() != 0) {
    MikMod_Exit();
    return false;
  }
  md_musicvolume = kGameMusicVolume;
  md_sndfxvolume = kGameEffectsVolume;
  MODULE* mod = Player_Load(module.c_str(), 64, 0);
  if (!mod) {
    MikMod_Exit();
    return false;
  }
  mod->wrap = 1;
  mod->loop = 1;
  Player_Start(mod);
  Player_SetPosition(static_cast<UWORD>(position));
  // The writer's block differs between library versions: mix until the
  // file holds enough (an 8-bit mono frame is one byte after the header).
  const uintmax_t want = 44 + static_cast<uintmax_t>(seconds * 22050.0f);
  std::error_code ec;
  // On error file_size returns the largest uintmax_t, which ends the loop; the count limit ends it
  // if the file never grows.
  for (int i = 0; i < 100000 && std::filesystem::file_size(file, ec) < want; ++i) MikMod_Update();
  Player_Stop();
  Player_Free(mod);
  MikMod_Exit();
  if (!ReadWav(file, out)) return false;
  // Cuts off what the last blocks mixed beyond the request; the min keeps a short recording from
  // being padded with silence.
  out.samples.resize(std::min(out.samples.size(), static_cast<size_t>(seconds * 22050.0f)));
  return true;
}

// The cutoff meets the formula, as 1e-10 is exactly -200 dB. Half of full scale gives about -6 dB.
float Dbfs(float amplitude) { return amplitude > 1e-10f ? 20.0f * std::log10(amplitude) : -200.0f; }

int ClippedSamples(const Pcm& p) {
  // 8-bit output reads back as -1 .. 127/128.
  return static_cast<int>(
      std::count_if(p.samples.begin(), p.samples.end(), [](float v) { return v <= -1.0f || v >= 127.0f / 128.0f; }));
}

int LevelsInQuietest(const Pcm& p, float seconds, float* rms) {
  float quietest = 1e9f, at = 0;
  // The millisecond of slack keeps rounding from losing the last window when the recording is
  // exactly as long as the window.
  for (float t = 0; t + seconds <= p.Seconds() + 1e-3f; t += 0.5f) {
    const float r = Rms(p, t, t + seconds);
    if (r < quietest) {
      quietest = r;
      at = t;
    }
  }
  if (rms) *rms = quietest < 1e9f ? quietest : 0.0f;
  // No window fitted: the recording is shorter than `seconds`.
  if (quietest >= 1e9f) return 0;
  bool used[256] = {};
  int levels = 0;
  for (size_t i = Index(p, at); i < Index(p, at + seconds); ++i) {
    // Undoes ReadWav's 8-bit scaling: -1 is level 0, silence 128, 127/128 level 255. The clamp
    // catches 16-bit peaks that round up to 256.
    const long level = std::clamp(std::lround(p.samples[i] * 128.0f) + 128, 0L, 255L);
    if (!used[level]) {
      used[level] = true;
      ++levels;
    }
  }
  return levels;
}

std::vector<float> FindClicks(const Pcm& p, float floor, float ratio) {
  const std::vector<float>& x = p.samples;
  const size_t n = x.size();
  const size_t reach = static_cast<size_t>(0.025f * static_cast<float>(p.rate));   // 25 ms
  const size_t gap = 3;   // a step shows in two neighbouring second differences
  std::vector<float> jump(n, 0.0f);
  for (size_t i = 2; i < n; ++i) jump[i] = std::fabs(x[i] - 2.0f * x[i - 1] + x[i - 2]);
  std::vector<float> clicks;
  // A sample is judged only with a full 25 ms on both sides, so the first and last 25 ms are never
  // reported.
  if (n < 2 * reach + 1) return clicks;
  // Largest jump over the `span` samples ending at each index: a
  // running maximum kept in a queue of falling values.
  const size_t span = reach - gap;
  std::vector<float> maxEnding(n, 0.0f);
  // Each index enters once, so n slots are enough. A new value first drops the smaller or equal
  // ones behind it: after 5, 2, 3 the queue holds 5, 3, and its head is the maximum.
  std::vector<size_t> queue(n);
  size_t head = 0, tail = 0;
  for (size_t j = 0; j < n; ++j) {
    while (tail > head && jump[queue[tail - 1]] <= jump[j]) --tail;
    queue[tail++] = j;
    while (queue[head] + span <= j) ++head;
    maxEnding[j] = jump[queue[head]];
  }
  float last = -1.0f;
  for (size_t i = reach; i + reach < n; ++i) {
    if (jump[i] < floor) continue;
    // The two windows cover i - reach to i - 4 and i + 4 to i + reach. The gap leaves out the
    // click's own neighbours: a step 0, 0, 1, 1 gives a jump of 1 at two successive samples, which
    // would hide each other.
    const float around = std::max(maxEnding[i - gap - 1], maxEnding[i + reach]);
    if (jump[i] > ratio * around) {
      const float t = static_cast<float>(i) / static_cast<float>(p.rate);
      if (t - last > 0.01f) clicks.push_back(t);
      // Moved on even for a hit that was not reported, so a run of hits less than 10 ms apart
      // counts as one click, timed at its first.
      last = t;
    }
  }
  return clicks;
}

}   // namespace probe
