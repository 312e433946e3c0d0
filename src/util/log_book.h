// Mivo::CLogBook: the resource archive's error record, a code and its text. Exported for other modules.
#pragma once
#include <cstdint>
#include "util/export.h"
#include "util/string.h"

namespace Mivo {

class MIVO_EXPORT CLogBook {
 public:
  int32_t code = 0;
  String message;

  CLogBook();
  CLogBook(const CLogBook& other);
  CLogBook& operator=(const CLogBook& other);
};

}   // namespace Mivo
