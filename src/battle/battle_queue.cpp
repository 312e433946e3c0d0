// The battle's queue of timed events and the messages of a sinking.
#include "battle/battle_queue.h"

#include "platform/winsys.h"

void QueueBattleEvent(CGame& game, int sample, uint32_t delayMs, int32_t action, int32_t cell) {
  BattleEvent event;
  event.delayMs = delayMs;
  event.startTick = GetTickCount();
  event.started = 0;
  if (sample >= 0 && sample < 18) event.effect = game.samples[sample];
  event.action = action;
  event.cell = cell;
  game.animQueue.push_back(event);
}

namespace {

struct SinkingEntry {
  const WCHAR* enemyText;
  int enemySample;
  const WCHAR* ownText;
  int ownSample;
};

// By ship type: aircraft carrier, battleship, frigate, submarine, minesweeper.
const SinkingEntry kSinking[kFleetSize] = {
    {WTEXT("YOU SUNK THE ENEMY AIRCRAFTCARRIER"), 8, WTEXT("YOUR AIRCRAFTCARRIER HAS BEEN DESTROYED"), 13},
    {WTEXT("YOU SUNK THE ENEMY BATTLESHIP"), 9, WTEXT("YOUR BATTLESHIP HAS BEEN DESTROYED"), 14},
    {WTEXT("YOU SUNK THE ENEMY FRIGATE"), 10, WTEXT("YOUR FRIGATE HAS BEEN DESTROYED"), 15},
    {WTEXT("YOU SUNK THE ENEMY SUBMARINE"), 12, WTEXT("YOUR SUBMARINE HAS BEEN DESTROYED"), 17},
    {WTEXT("YOU SUNK THE ENEMY MINESWEEPER"), 11, WTEXT("YOUR MINESWEEPER HAS BEEN DESTROYED"), 16},
};

}  // namespace

bool EnemySunkMessage(int32_t type, const WCHAR*& text, int& sample) {
  if (type < 0 || type > 4) return false;
  text = kSinking[type].enemyText;
  sample = kSinking[type].enemySample;
  return true;
}

bool OwnSunkMessage(int32_t type, const WCHAR*& text, int& sample) {
  if (type < 0 || type > 4) return false;
  text = kSinking[type].ownText;
  sample = kSinking[type].ownSample;
  return true;
}
