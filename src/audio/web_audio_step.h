// The web page's stand-in for the audio thread (web build only, see web_audio_step.cpp).
#pragma once

// From now on the page's waits mix the next stretch of sound every 20 ms, as the audio thread does on
// the desktop. The web entry calls it once, before the game starts.
void RunAudioStepInWaits();
