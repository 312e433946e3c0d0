// The art generator's command line: an argument it does not know is refused with its usage line and
// a failing exit, before anything is drawn or written, so that a mistyped option in the build stops
// the build instead of passing for a complete set of pictures.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct BadArguments {
  const char* name;
  std::vector<std::string> args;   // after the program; "DIR" stands for an empty folder
};

void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.name; }

// Runs the generator through the shell with every argument quoted; returns its exit status and
// what it wrote to stdout and stderr.
int RunArtgen(const std::vector<std::string>& args, std::string& output) {
  std::string command = "'" TIDEWAR_ARTGEN "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  output.clear();
  char buf[512];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ArtgenArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(ArtgenArguments, AreRefusedWithTheUsageBeforeAnythingIsWritten) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tidewar-artgen-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  std::vector<std::string> args;
  for (const std::string& a : GetParam().args) args.push_back(a == "DIR" ? dir : a);
  std::string log;
  EXPECT_NE(RunArtgen(args, log), 0);
  EXPECT_NE(log.find("usage: artgen"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "files were written";
  std::filesystem::remove_all(dir);
}

const BadArguments kBadArguments[] = {
    {"NoArguments", {}},
    {"UnknownOption", {"--data", "DIR", "--colour", "DIR"}},
    {"MisspelledOption", {"--dat", "DIR"}},
    {"StrayWord", {"--data", "DIR", "icons"}},
    {"OptionWithoutFolder", {"--data", "DIR", "--icons"}},
    {"IconsWithoutData", {"--icons", "DIR"}},
};

INSTANTIATE_TEST_SUITE_P(Unknown, ArtgenArguments, ::testing::ValuesIn(kBadArguments),
                         [](const ::testing::TestParamInfo<BadArguments>& info) { return info.param.name; });

}   // namespace
