// The one lock of the sound system. libmikmod is not safe against two threads at once for what the game
// does with it: its own lock covers its calls, but not the stores into md_musicvolume, md_sndfxvolume, a
// sample's volume or a module's wrap and loop. So every call into the library and every such store, from
// the game thread and from the audio thread alike, happens while this lock is held.
//
// The lock and the state it guards are created on first use and never destroyed: when start-up fails
// after the audio thread was resumed, the thread keeps mixing while the exit handlers run.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

struct MODULE;
struct SAMPLE;

struct SoundState {
  bool ready = false;   // the library is initialised; until then, and after Shutdown, nothing reaches it
  uint64_t calls = 0;   // calls and stores that went into the library, for tests
  // Everything loaded since Init. MikMod_Exit releases neither modules nor samples, so Shutdown frees
  // them first.
  std::vector<MODULE*> modules;
  std::vector<SAMPLE*> samples;
};

std::mutex& SoundLock();
SoundState& Sound();   // only while SoundLock() is held

// Tells the tests' observer, if one is set, of a request the game made (sound.h). Never under the lock.
void TellSoundObserver(int32_t kind, const SAMPLE* sample, uint32_t value);
