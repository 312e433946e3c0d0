// An arbitrary file loaded as the music through the game's own music class, checked before the library
// sees it, then played through the song positions the game jumps to. This target links a libmikmod
// built with the sanitizers, so a read past a buffer inside the library is reported, not only a crash.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include "audio/sound.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = WriteFuzzSound("main.xm", data, size);
  // A fresh library for every input: Shutdown frees what was loaded.
  if (CSoundSystem::Instance()->Init("nosound") != 1) return 0;
  CMusic music;
  music.Load(name.c_str());
  music.SetVolume(20);
  music.Start();
  CSoundSystem::Instance()->Update();
  for (uint16_t position : {2, 4, 1, 0}) {   // game over, congratulations, back to the menu, sound on
    music.SetPosition(position);
    CSoundSystem::Instance()->Update();
  }
  music.SetPosition(3);   // sound off
  music.Stop();
  CSoundSystem::Instance()->Update();
  CSoundSystem::Instance()->Shutdown();
  return 0;
}
