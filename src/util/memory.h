// Storage for the utility library. Running out of memory is not a state the game can recover from: it
// says "out of memory" (a message box without caption, and stderr) and ends the whole process with exit
// code 1, so no thread of the game, the audio thread included, runs on with a broken heap.
#pragma once
#include <cstddef>
#include <limits>
#include "util/export.h"

namespace Mivo {

// Shows "out of memory" and ends the process with exit code 1. Also usable as std::set_new_handler's
// handler, so that the runtime's own containers end the same way.
[[noreturn]] MIVO_EXPORT void OutOfMemory();

// Never returns null: a failed allocation ends in OutOfMemory().
MIVO_EXPORT void* Allocate(size_t bytes);
MIVO_EXPORT void Release(void* block);

// Tests: the allocation after `count` more successful ones fails (negative: none fails).
MIVO_EXPORT void FailAllocationAfter(long count);

// Allocator for the library's 8-bit strings and arrays, routed through Allocate.
template <class T>
struct UtilAllocator {
  using value_type = T;
  UtilAllocator() = default;
  template <class U>
  UtilAllocator(const UtilAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) OutOfMemory();
    return static_cast<T*>(Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t) { Release(p); }
  template <class U>
  bool operator==(const UtilAllocator<U>&) const {
    return true;
  }
};

}   // namespace Mivo
