// The battle's queue of timed events and the messages of a sinking.
#include "battle/battle_queue.h"

#include "platform/winsys.h"

// Events queued together run in call order: PlayerHit queues the destroyed-fleet sample first,
// then the event whose action ends the game.
void QueueBattleEvent(CGame& game, int sample, uint32_t delayMs, int32_t action, int32_t cell) {
  BattleEvent event;
  event.delayMs = delayMs;
  event.startTick = GetTickCount();
  event.started = 0;
  // An out-of-range sample leaves the default effect in place, but the event is still queued, so
  // its delay and action still count.
  if (sample >= 0 && sample < kSampleCount) event.effect = game.samples[sample];
  event.action = action;
  event.cell = cell;
  game.animQueue.push_back(event);
}

namespace {

// The rows of kSinking are filled by position, so reordering these fields would swap texts or
// samples.
struct SinkingEntry {
  const WCHAR* enemyText;
  int enemySample;
  const WCHAR* ownText;
  int ownSample;
};

// By ship type: aircraft carrier, battleship, frigate, submarine, minesweeper.
const SinkingEntry kSinking[kFleetSize] = {
    {WTEXT("YOU SUNK THE ENEMY AIRCRAFTCARRIER"), SAMPLE_SUNK_ENEMY_CARRIER,
     WTEXT("YOUR AIRCRAFTCARRIER HAS BEEN DESTROYED"), SAMPLE_SUNK_OWN_CARRIER},
    {WTEXT("YOU SUNK THE ENEMY BATTLESHIP"), SAMPLE_SUNK_ENEMY_BATTLESHIP, WTEXT("YOUR BATTLESHIP HAS BEEN DESTROYED"),
     SAMPLE_SUNK_OWN_BATTLESHIP},
    {WTEXT("YOU SUNK THE ENEMY FRIGATE"), SAMPLE_SUNK_ENEMY_FRIGATE, WTEXT("YOUR FRIGATE HAS BEEN DESTROYED"),
     SAMPLE_SUNK_OWN_FRIGATE},
    {WTEXT("YOU SUNK THE ENEMY SUBMARINE"), SAMPLE_SUNK_ENEMY_SUBMARINE, WTEXT("YOUR SUBMARINE HAS BEEN DESTROYED"),
     SAMPLE_SUNK_OWN_SUBMARINE},
    {WTEXT("YOU SUNK THE ENEMY MINESWEEPER"), SAMPLE_SUNK_ENEMY_MINESWEEPER,
     WTEXT("YOUR MINESWEEPER HAS BEEN DESTROYED"), SAMPLE_SUNK_OWN_MINESWEEPER},
};

}   // namespace

bool EnemySunkMessage(int32_t type, const WCHAR*& text, int& sample) {
  // Type 4 reads the last row, the minesweeper; 5 returns false with text and sample untouched, so
  // callers set them beforehand or check the result.
  if (type < 0 || type > 4) return false;
  text = kSinking[type].enemyText;
  sample = kSinking[type].enemySample;
  return true;
}

bool OwnSunkMessage(int32_t type, const WCHAR*& text, int& sample) {
  // This limit follows the five table rows, as in EnemySunkMessage; a further row needs both
  // raised.
  if (type < 0 || type > 4) return false;
  text = kSinking[type].ownText;
  sample = kSinking[type].ownSample;
  return true;
}
