// Music and sound effects over libmikmod. The library is reached only through these classes; every
// call into it, and every store into its settings and objects, is made under one lock (sound_lock.h),
// so the game thread and the audio thread never meet inside it. Until Init has succeeded, and after
// Shutdown, every operation here does nothing: a machine without sound runs the game silent.
#pragma once
#include <cstdint>
#include <string>

struct MODULE;
struct SAMPLE;

// How often the next stretch of sound is mixed: the audio thread's period, and the web page's.
constexpr uint32_t kMixPeriodMs = 20;

class CSoundSystem {
 public:
  static CSoundSystem* Instance();
  // 1 on success, 0 when no output could be opened: the game then runs silent, and every sound call
  // does nothing. The game autodetects its output among the real ones (PulseAudio, ALSA, OSS). Tests
  // name a driver instead: "wav" renders into outputFile, "nosound" plays nothing.
  int32_t Init(const char* driverAlias = nullptr, const char* outputFile = nullptr);
  void Update();        // mixes the next stretch of sound (the audio thread, every kMixPeriodMs)
  int32_t Shutdown();   // frees every module and sample, then releases the library; returns 1
  void SetVolumes(uint32_t volume);

  // For tests: whether the library is initialised, and how many calls and stores have gone into it.
  static bool Ready();
  static uint64_t LibraryCalls();
};

class CMusic {
 public:
  MODULE* module = nullptr;
  int32_t Load(const char* file);
  void Start();
  void Stop();
  void SetPosition(uint16_t position);
  void SetVolume(uint32_t volume);

  // For tests: the song position being played (-1 without a module), and whether it is the current one.
  int32_t Position() const;
  bool Playing() const;
};

// A plain value: the battle copies it into its event queue and plays the copy later.
class CSoundEffect {
 public:
  SAMPLE* sample = nullptr;
  int32_t Load(const char* file);
  void Play();
  void SetVolume(uint32_t volume);
};

// What the game asks of the sound system, told as it asks, whether or not any sound is heard: tests
// follow the game's sound through it. Nothing in the game sets an observer; without one nothing is told.
struct SoundRequest {
  enum Kind : int32_t { EFFECT_PLAY, EFFECT_VOLUME, MUSIC_START, MUSIC_STOP, MUSIC_POSITION, MUSIC_VOLUME, VOLUMES };
  Kind kind;
  const SAMPLE* sample;   // the effect's sample, null for an empty slot and for the music
  uint32_t value;         // the position or the volume asked for
};
using SoundObserver = void (*)(const SoundRequest& request);
// Called on the thread that asks, before the request goes into the library and outside the sound
// lock, so an observer may read the sound classes. Null removes the observer.
void SetSoundObserver(SoundObserver observer);

// The native path of a file beside the executable ("audio\\hit.wav" -> "/opt/tidewar/audio/hit.wav"),
// separators mapped and case resolved as the file layer does: libmikmod opens files itself. The result
// is a string of its own, so a long install folder works and no call overwrites another's result.
std::string MakeExePathA(const char* file);

// The audio update thread: while game->audioStop is 0, update the player, then sleep 20 ms; without
// sound output, wait until woken instead.
uint32_t AudioThreadProc(void* game);
// Wakes the audio thread when it waits without sound output: call it after setting audioStop.
void WakeAudioThread();
