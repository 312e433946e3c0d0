// The utility library's classes are exported by name from the executable so that other modules can link
// against them: every member is defined out of line and the classes keep default visibility.
#pragma once

#define MIVO_EXPORT __attribute__((visibility("default")))
