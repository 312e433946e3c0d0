// One record of the battle's timed event queue: play a sound, wait, then act.
#pragma once
#include <cstdint>
#include "audio/sound.h"

enum : int32_t {
  ACTION_NONE = 0,
  ACTION_PLAYER_HIT = 100,
  ACTION_PLAYER_MISS = 200,
  ACTION_PLAYER_TURN = 300,
  ACTION_GAME_OVER = 500,
};

struct BattleEvent {
  uint32_t delayMs = 0;
  uint32_t startTick = 0;
  int32_t started = 0;
  CSoundEffect effect;
  int32_t action = ACTION_NONE;
  int32_t cell = 0;
};
