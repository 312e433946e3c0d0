// The web page's stand-in for the audio thread: the page has one thread, so the frame waits run the
// thread's step, the module player's mixing of the next stretch of sound, every 20 ms (see
// src/platform/web/web_clock.h). Like the thread it mixes only while the sound is up and until the stop
// flag is set, and CSoundSystem::Update takes the sound lock as it does there.
#include "audio/web_audio_step.h"

#include "app/game.h"
#include "app/winmain.h"
#include "audio/sound.h"
#include "platform/web/web_clock.h"

namespace {

void AudioStep() {
  if (game.audioStop.load() != 0) return;
  CSoundSystem::Instance()->Update();
}

}   // namespace

void RunAudioStepInWaits() { SetSleepTask(AudioStep, kMixPeriodMs); }
