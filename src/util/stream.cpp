#include "util/stream.h"

namespace Mivo {

CStream::CStream() = default;

CStream::CStream(const CStream& other) = default;

CStream& CStream::operator=(const CStream& other) {
  position = other.position;
  size = other.size;
  return *this;
}

}   // namespace Mivo
