// Small pieces the battle files share: queuing a timed event, the sinking messages and samples, the
// texts of the turn, and reading a text safely.
#pragma once
#include <cstdint>

#include "app/game.h"
#include "audio/sound_ids.h"

// Appends an event at the back of the battle queue: the sample (SAMPLE_NONE for none), its wait in
// milliseconds and the action with its cell; it starts counting from now until it reaches the front.
void QueueBattleEvent(CGame& game, int sample, uint32_t delayMs, int32_t action, int32_t cell);

// What the ticker says and which sample plays when a ship of player type `type` (0 ... 4) is sunk:
// by the player (the computer's ship of that size) or by the computer. False for a type outside 0 ... 4.
bool EnemySunkMessage(int32_t type, const WCHAR*& text, int& sample);
bool OwnSunkMessage(int32_t type, const WCHAR*& text, int& sample);

#define TEXT_CHOOSE_TARGET WTEXT("CHOOSE YOUR TARGET")
#define TEXT_ENEMY_FIRING WTEXT("ENEMY IS FIRING")

// The text of a string, never null.
inline const WCHAR* TextOf(const Mivo::String& s) {
  const WCHAR* t = s.ToChar();
  return t ? t : WTEXT("");
}

// Plays a sample slot when the sound is on.
inline void PlaySample(CGame& game, int sample) {
  if (game.soundOn && sample >= 0 && sample < kSampleCount) game.samples[sample].Play();
}
