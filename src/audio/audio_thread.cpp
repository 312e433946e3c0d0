#include "app/game.h"
#include "audio/sound.h"

uint32_t AudioThreadProc(void* game) {
  CGame* owner = static_cast<CGame*>(game);
  while (owner->audioStop.load() == 0) {
    CSoundSystem::Instance()->Update();
    Sleep(20);
  }
  return 0;
}
