// The music's own instruments, synthesised into XM instruments: a band of
// concertina, accordion, tuba, bugle and fife, with marching drums and a
// ship's bell.
#pragma once

#include "xm_writer.h"

#include <vector>

namespace soundgen {

// 1-based instrument numbers, as the patterns use them.
enum Instrument : uint8_t {
  INS_CONCERTINA = 1,
  INS_ACCORDION,
  INS_TUBA,
  INS_BUGLE,
  INS_FIFE,
  INS_KICK,
  INS_SNARE,
  INS_TAMBOURINE,
  INS_BELL,
  INS_COUNT = INS_BELL
};

std::vector<XmInstrument> MakeInstruments();

}   // namespace soundgen
