// The game's music, composed as an XM module: a marching sea shanty for
// the menus and the battle, a lament for defeat, a fanfare for victory.
#pragma once

#include "xm_writer.h"
#include "audio/sound_ids.h"

namespace soundgen {

// The song positions the game jumps to (SONG_START ... SONG_VICTORY) come
// first; the rest of the shanty carries on after them.
constexpr int SONG_THEME_MORE = kSongPositionCount;

// Composes the module. 0 = success; fails only on a mistake in the score
// (a bar that does not add up), reported on stderr.
int ComposeSong(XmModule& out);

}   // namespace soundgen
