// The game's sound output in a web page, as a libmikmod driver (see web_output.cpp).
#pragma once
#include <mikmod.h>

extern MDRIVER webOutputDriver;
