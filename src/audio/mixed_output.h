// A libmikmod output whose voices the library's own software mixer plays: every slot of the driver but
// the device's own steps (whether it is there, start-up, exit, reset, start and stop, the update that
// hands the mixed sound over) is the mixer's. The game's outputs (alsa_output.cpp, web_output.cpp) are
// made from their steps alone.
#pragma once
#include <mikmod.h>

struct OutputSteps {
  const CHAR* name;
  const CHAR* version;
  const CHAR* alias;
  void (*commandLine)(const CHAR*);
  BOOL (*isPresent)();
  int (*init)();
  void (*exit)();
  int (*reset)();
  int (*playStart)();
  void (*playStop)();
  void (*update)();
};

inline MDRIVER MixedOutputDriver(const OutputSteps& s) {
  return MDRIVER{
      nullptr,
      s.name,
      s.version,
      0,
      255,
      s.alias,
      nullptr,
      s.commandLine,
      s.isPresent,
      VC_SampleLoad,
      VC_SampleUnload,
      VC_SampleSpace,
      VC_SampleLength,
      s.init,
      s.exit,
      s.reset,
      VC_SetNumVoices,
      s.playStart,
      s.playStop,
      s.update,
      nullptr,
      VC_VoiceSetVolume,
      VC_VoiceGetVolume,
      VC_VoiceSetFrequency,
      VC_VoiceGetFrequency,
      VC_VoiceSetPanning,
      VC_VoiceGetPanning,
      VC_VoicePlay,
      VC_VoiceStop,
      VC_VoiceStopped,
      VC_VoiceGetPosition,
      VC_VoiceRealVolume,
  };
}
