#include "util/log_book.h"

namespace Mivo {

CLogBook::CLogBook() = default;

CLogBook::CLogBook(const CLogBook& other) : code(other.code), message(other.message) {}

CLogBook& CLogBook::operator=(const CLogBook& other) {
  if (this != &other) {
    code = other.code;
    message = other.message;
  }
  return *this;
}

}   // namespace Mivo
