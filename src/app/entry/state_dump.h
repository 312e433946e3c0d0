// The game's state as one line of JSON: the state, the counters a test steps by, the text shown, both
// playgrounds' cells and the player's ships.
#pragma once
#include <string>

std::string DumpGameState();
