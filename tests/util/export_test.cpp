// Other modules link against the utility classes the game executable exports: its dynamic symbol table
// must name every member of String and CMini and the copy assignments of CLogBook and CStream.
#include <gtest/gtest.h>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Runs nm on the game executable and collects the demangled names. The set folds symbols that
// demangle to the same text, as the several constructor symbols of one class can. A pipe that
// cannot be opened and a command that prints nothing both give an empty set, which the caller has
// to check.
std::set<std::string> ExportedNames() {
  std::set<std::string> names;
  // `-D` reads the dynamic symbol table, the one other modules link against, and `--defined-only`
  // leaves out what the executable merely imports. The single quotes keep a path with spaces in
  // one piece for the shell, and c++filt turns mangled names into the spelling used in kExports.
  std::string command = std::string("nm -D --defined-only '") + TIDEWAR_BINARY + "' | c++filt";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    // "address type name"
    std::string s(line);
    // fgets keeps the line feed, and with it no name would equal an entry of kExports.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    size_t first = s.find(' ');
    // When there is no first space, `second` becomes npos as well, so the line is skipped below
    // instead of being searched from a wrapped position.
    size_t second = first == std::string::npos ? first : s.find(' ', first + 1);
    // Everything after the second space is the name, spaces included: "0000000000001234 T
    // Mivo::String::SubString(unsigned int) const" gives "Mivo::String::SubString(unsigned int)
    // const".
    if (second != std::string::npos) names.insert(s.substr(second + 1));
  }
  ::pclose(pipe);
  return names;
}

// Entries are compared as whole strings, so they must follow the demangler's spelling: `const`
// after the type it applies to, a trailing ` const` for const methods, and no return type, which
// the symbol of an ordinary function does not carry. Overloads count separately, as with the two
// forms of Replace that differ only in the constness of the second argument. Changing a parameter
// from `unsigned short` to `char16_t` would rename the symbol and fail here. So can making a
// member inline, since it may then get no symbol at all. The vtable entry requires CMini to keep a
// virtual member.
const char* const kExports[] = {
    // Mivo::String
    "Mivo::String::String()",
    "Mivo::String::String(Mivo::String const&)",
    "Mivo::String::String(unsigned short const*)",
    "Mivo::String::String(char const*)",
    "Mivo::String::String(int)",
    "Mivo::String::String(long)",
    "Mivo::String::String(double)",
    "Mivo::String::String(void*)",
    "Mivo::String::~String()",
    "Mivo::String::operator=(Mivo::String const&)",
    "Mivo::String::operator=(unsigned short const*)",
    "Mivo::String::operator=(char const*)",
    "Mivo::String::operator=(int)",
    "Mivo::String::operator=(long)",
    "Mivo::String::operator=(double)",
    "Mivo::String::operator=(void*)",
    "Mivo::String::operator+(Mivo::String const&)",
    "Mivo::String::operator+(unsigned short const*)",
    "Mivo::String::operator+(char const*)",
    "Mivo::String::operator+(int)",
    "Mivo::String::operator+(long)",
    "Mivo::String::operator+(double)",
    "Mivo::String::operator+=(Mivo::String const&)",
    "Mivo::String::operator+=(unsigned short const*)",
    "Mivo::String::operator+=(char const*)",
    "Mivo::String::operator+=(int)",
    "Mivo::String::operator+=(long)",
    "Mivo::String::operator+=(double)",
    "Mivo::String::GetLength() const",
    "Mivo::String::ToChar() const",
    "Mivo::String::CharAt(unsigned int) const",
    "Mivo::String::ToInt() const",
    "Mivo::String::ToLong() const",
    "Mivo::String::ToDouble() const",
    "Mivo::String::IsEqual(Mivo::String const&) const",
    "Mivo::String::IsEqual(unsigned short const*) const",
    "Mivo::String::IsEqualIgnoreCase(Mivo::String const&) const",
    "Mivo::String::IsEqualIgnoreCase(unsigned short const*) const",
    "Mivo::String::Contains(Mivo::String const&) const",
    "Mivo::String::Contains(unsigned short const*) const",
    "Mivo::String::ContainsIgnoreCase(Mivo::String const&) const",
    "Mivo::String::ContainsIgnoreCase(unsigned short const*) const",
    "Mivo::String::SubString(unsigned int) const",
    "Mivo::String::SubString(unsigned int, unsigned int) const",
    "Mivo::String::Trim()",
    "Mivo::String::Insert(unsigned short const*, unsigned int)",
    "Mivo::String::Insert(Mivo::String const&, unsigned int)",
    "Mivo::String::CutSelection(unsigned int, unsigned int)",
    "Mivo::String::Replace(unsigned short const*, unsigned short*)",
    "Mivo::String::Replace(unsigned short const*, unsigned short const*)",
    "Mivo::String::ReplaceIgnoreCase(unsigned short const*, unsigned short*)",
    "Mivo::String::ReplaceIgnoreCase(unsigned short const*, unsigned short const*)",
    "Mivo::String::Reverse()",
    "Mivo::String::ToLowerCase()",
    "Mivo::String::ToUpperCase()",
    "Mivo::String::NullString()",
    "Mivo::String::NewString(unsigned short const*)",
    "Mivo::String::AddString(unsigned short const*)",
    "Mivo::String::NewInteger(long)",
    "Mivo::String::AddInteger(long)",
    "Mivo::String::NewDouble(double)",
    "Mivo::String::AddDouble(double)",
    "Mivo::String::FileToString(void*)",
    "Mivo::String::ReplaceScan(unsigned short const*, unsigned short const*, bool)",
    // Mivo::CMini
    "Mivo::CMini::CMini()",
    "Mivo::CMini::CMini(Mivo::CMini const&)",
    "Mivo::CMini::operator=(Mivo::CMini const&)",
    "Mivo::CMini::~CMini()",
    "Mivo::CMini::Open(unsigned short const*)",
    "Mivo::CMini::OpenReadOnly(unsigned short const*)",
    "Mivo::CMini::Create(unsigned short const*, int)",
    "Mivo::CMini::Close()",
    "Mivo::CMini::GetString(unsigned short*)",
    "Mivo::CMini::GetString(unsigned short const*)",
    "Mivo::CMini::GetInt(unsigned short*)",
    "Mivo::CMini::GetInt(unsigned short const*)",
    "Mivo::CMini::GetDouble(unsigned short*)",
    "Mivo::CMini::GetDouble(unsigned short const*)",
    "Mivo::CMini::Set(unsigned short const*, unsigned short*, unsigned short*)",
    "Mivo::CMini::Set(unsigned short const*, unsigned short const*, unsigned short const*)",
    "Mivo::CMini::Set(unsigned short const*, int, unsigned short*)",
    "Mivo::CMini::Set(unsigned short const*, double, unsigned short*)",
    "Mivo::CMini::NewSection(unsigned short const*)",
    "Mivo::CMini::Rewrite(Mivo::String)",
    "Mivo::CMini::Writable() const",
    "typeinfo for Mivo::CMini",
    "vtable for Mivo::CMini",
    // The archive's records.
    "Mivo::CLogBook::operator=(Mivo::CLogBook const&)",
    "Mivo::CStream::operator=(Mivo::CStream const&)",
};

TEST(UtilExports, GameExecutableNamesEveryMember) {
  std::set<std::string> names = ExportedNames();
  // Stops here when nothing was read; otherwise every entry would be reported missing and hide the
  // real cause.
  ASSERT_FALSE(names.empty()) << "no dynamic symbols read from " << TIDEWAR_BINARY;
  // Not fatal, so one run lists all the missing names. Exported names outside the table are
  // ignored.
  for (const char* name : kExports) EXPECT_TRUE(names.count(name)) << name;
}

}   // namespace
