// The page's address query ("?seed=42&test=1"), read the way the page documents it: a named parameter
// is taken only when its value is digits alone, at most `maxDigits` of them; anything else is as if it
// were not there. Pure string work, so that it is the same on the desktop, where it is tested.
#pragma once
#include <cstdint>
#include <string>

// The value of parameter `name` in `query` (with or without its leading '?'): true with `value` set when
// the first such parameter is 1 to maxDigits (at most 9) decimal digits, false otherwise.
bool QueryDigits(const std::string& query, const std::string& name, unsigned maxDigits, uint32_t& value);
