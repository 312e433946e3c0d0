// Mivo::CStream: the resource archive's stream position record. Exported for other modules.
#pragma once
#include <cstdint>
#include "util/export.h"

namespace Mivo {

class MIVO_EXPORT CStream {
 public:
  uint32_t position = 0;
  uint32_t size = 0;

  CStream();
  CStream(const CStream& other);
  CStream& operator=(const CStream& other);
};

}   // namespace Mivo
