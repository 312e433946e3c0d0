#include "Art.h"
namespace artgen {
int WritePreviews(const Layout&, const ImageSet&, const std::string&) { return 0; }
}
