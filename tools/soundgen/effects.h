// The synthesised battle effects: button click, gun report, shell hit,
// shell splash and radio static.
#pragma once

#include "signal_kit.h"

namespace soundgen {

// The battle shows the computer's explosion or splash 1.5 s into its
// sound, so the impact of hit.wav and splash.wav sits there; the shell's
// whistle fills the time before it.
constexpr float kImpactSeconds = 1.5f;

Signal MakeBip();
Signal MakeFire();
Signal MakeHit();
Signal MakeSplash();
Signal MakeRadioNoise();

// Short squelch bursts that open and close a radio transmission; the
// spoken lines use them too.
Signal MakeSquelch(CRng& rng, float seconds, float level);

}   // namespace soundgen
