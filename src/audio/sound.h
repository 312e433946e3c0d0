// Music and sound effects over libmikmod. The library is reached only through these classes; every
// call into it, and every store into its settings and objects, is serialised against the audio thread.
#pragma once
#include <cstdint>
#include <string>

struct MODULE;
struct SAMPLE;
class CGame;

class CSoundSystem {
 public:
  static CSoundSystem* Instance();
  int32_t Init();          // 1 on success, 0 when no output could be opened (the game then runs silent)
  void Update();
  int32_t Shutdown();
  void SetVolumes(uint32_t volume);
};

class CMusic {
 public:
  MODULE* module = nullptr;
  int32_t Load(const char* file);
  void Start();
  void Stop();
  void SetPosition(uint16_t position);
  void SetVolume(uint32_t volume);
};

// A plain value: the battle copies it into its event queue and plays the copy later.
class CSoundEffect {
 public:
  SAMPLE* sample = nullptr;
  int32_t Load(const char* file);
  void Play();
  void SetVolume(uint32_t volume);
};

// The native path of a file beside the executable, for libmikmod, which opens files itself.
std::string MakeExePathA(const char* file);

// The audio update thread: while game->audioStop is 0, update the player, then sleep 20 ms.
uint32_t AudioThreadProc(void* game);
