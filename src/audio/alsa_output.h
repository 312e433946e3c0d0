// The game's ALSA output for libmikmod: 80 ms of buffering, updates that never wait for the device,
// and a clean failure when there is no device (see alsa_output.cpp).
#pragma once
#include <mikmod.h>

extern MDRIVER alsaOutputDriver;
