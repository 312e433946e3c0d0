#include "util/memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include "platform/winsys.h"

namespace Mivo {

namespace {
std::atomic<long> failAfter{-1};
}

void OutOfMemory() {
  // The message box also goes to stderr. Should showing it need memory that is not there, stderr alone.
  try {
    MessageBoxW(nullptr, WTEXT("out of memory"), nullptr, MB_OK);
  } catch (...) {
    std::fputs("out of memory\n", stderr);
  }
  std::fflush(stderr);
  // The whole process: ending only this thread would leave the audio thread playing on.
  std::_Exit(1);
}

void* Allocate(size_t bytes) {
  if (failAfter.load(std::memory_order_relaxed) >= 0 && failAfter.fetch_sub(1) == 0) OutOfMemory();
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) OutOfMemory();
  return block;
}

void Release(void* block) { std::free(block); }

void FailAllocationAfter(long count) { failAfter.store(count < 0 ? -1 : count); }

}   // namespace Mivo
