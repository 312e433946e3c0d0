// The audio-out queue on SDL's audio: one device, SDL's own queue (SDL_QueueAudio), no callback of
// ours. SDL's audio subsystem is started with the device and stopped with it, separately from the
// window's video, which opens and closes at other times.
#include <SDL.h>

#include "platform/audio_out.h"

namespace {
SDL_AudioDeviceID device = 0;
}   // namespace

bool AudioOutOpen(const AudioOutStream& stream) {
  AudioOutClose();
  if (stream.rate <= 0 || (stream.channels != 1 && stream.channels != 2)) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want = {};
  want.freq = stream.rate;
  want.format = stream.format == AUDIO_OUT_U8 ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = Uint8(stream.channels);
  // The device's own buffer, about 23 ms at 22050 Hz: the queue in front of it holds the rest. A page's
  // device plays at the browser's own rate (44.1 or 48 kHz) with as many samples, each buffer a call
  // on the page's one thread: twice the samples keep it at some 21 ms, not 11.
#ifdef __EMSCRIPTEN__
  want.samples = 1024;
#else
  want.samples = 512;
#endif
  want.callback = nullptr;   // SDL plays from its queue
  SDL_AudioSpec have = {};
  // No changes allowed: the samples handed over are in the caller's format and must play as such.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

bool AudioOutQueue(const void* data, uint32_t bytes) {
  if (device == 0) return false;
  return bytes == 0 || SDL_QueueAudio(device, data, bytes) == 0;
}

uint32_t AudioOutQueuedBytes() { return device == 0 ? 0 : SDL_GetQueuedAudioSize(device); }

void AudioOutPause(bool paused) {
  if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void AudioOutClose() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
