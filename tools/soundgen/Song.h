// The game's music, composed as an XM module: a marching sea shanty for
// the menus and the battle, a lament for defeat, a fanfare for victory.
#pragma once

#include "XmWriter.h"

namespace soundgen {

// Song positions the game jumps to. Positions 1 to 4 are fixed by the
// game; the main theme therefore carries on at position 5.
enum SongPosition : uint8_t {
    POS_START = 0,        // the call to quarters, leading into the theme
    POS_THEME = 1,        // the shanty's first verse: start of the loop
    POS_DEFEAT = 2,       // the lament, looping on itself
    POS_SILENCE = 3,      // every voice cut
    POS_VICTORY = 4,      // the fanfare, looping on itself
    POS_THEME_MORE = 5,   // the rest of the shanty
};

// Composes the module. 0 = success; fails only on a mistake in the score
// (a bar that does not add up), reported on stderr.
int ComposeSong(XmModule& out);

} // namespace soundgen
