// The generator itself: the same files on every run, and a complete set
// even where the speech synthesiser is missing.
#include "audio_probe.h"
#include "audio/sound_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every sample slot's file and the music module.
std::vector<std::string> Files() {
  std::vector<std::string> files(std::begin(kSampleFiles), std::end(kSampleFiles));
  files.push_back("main.xm");
  return files;
}

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Generator, WritesTheSameFilesOnEveryRun) {
  TempFolder a, b;
  std::vector<std::string> speech;
  if (std::string(TIDEWAR_ESPEAK).empty())
    std::fprintf(stderr, "espeak-ng not installed: checking the call-sign fallback only\n");
  else speech = {"--espeak", TIDEWAR_ESPEAK};
  std::vector<std::string> first = {TIDEWAR_SOUNDGEN, a.path}, second = {TIDEWAR_SOUNDGEN, b.path};
  first.insert(first.end(), speech.begin(), speech.end());
  second.insert(second.end(), speech.begin(), speech.end());
  std::string log;
  ASSERT_TRUE(probe::Run(first, log)) << log;
  ASSERT_TRUE(probe::Run(second, log)) << log;
  for (const std::string& f : Files()) {
    const std::vector<char> first = Bytes(a.path + "/" + f);
    EXPECT_FALSE(first.empty()) << f;
    EXPECT_EQ(first, Bytes(b.path + "/" + f)) << f;
  }
}

// Without a synthesiser the build still gets every file, each within the
// length the battle allows (radio call signs stand in for the voice).
TEST(Generator, CompletesWithoutTheSpeechSynthesiser) {
  TempFolder dir;
  std::string log;
  ASSERT_TRUE(probe::Run({TIDEWAR_SOUNDGEN, dir.path}, log)) << log;
  EXPECT_NE(log.find("call sign"), std::string::npos);
  const std::pair<const char*, float> limits[] = {{kSampleFiles[SAMPLE_CHOOSE_TARGET], 1.0f},
                                                  {kSampleFiles[SAMPLE_DESTROYED_FLEET], 3.0f},
                                                  {kSampleFiles[SAMPLE_SUNK_ENEMY_SUBMARINE], 2.0f},
                                                  {kSampleFiles[SAMPLE_SUNK_OWN_CARRIER], 4.0f}};
  for (const auto& [file, most] : limits) {
    probe::Pcm pcm;
    ASSERT_TRUE(probe::ReadWav(dir.path + "/" + file, pcm)) << file;
    EXPECT_LE(pcm.Seconds(), most) << file;
    EXPECT_GT(probe::Rms(pcm), 0.03f) << file;
  }
  EXPECT_FALSE(Bytes(dir.path + "/main.xm").empty());
}

// An argument the generator does not know is refused with its usage line
// and a failing exit, before it writes anything: a mistyped option in the
// build must stop the build, not pass for a complete set of sounds.
struct BadArguments {
  const char* name;
  std::vector<std::string> args;   // after the program; "DIR" stands for the output folder
};

void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.name; }

class GeneratorArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(GeneratorArguments, AreRefusedWithTheUsageBeforeAnythingIsWritten) {
  TempFolder dir;
  std::vector<std::string> argv = {TIDEWAR_SOUNDGEN};
  for (const std::string& a : GetParam().args) argv.push_back(a == "DIR" ? dir.path : a);
  std::string log;
  EXPECT_FALSE(probe::Run(argv, log));
  EXPECT_NE(log.find("usage: "), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "files were written";
}

const BadArguments kBadArguments[] = {
    {"NoFolder", {}},
    {"UnknownOption", {"DIR", "--loud"}},
    {"MisspelledOption", {"DIR", "--verbos"}},
    {"StrayWord", {"DIR", "verbose"}},
    {"SecondFolder", {"DIR", "DIR"}},
    {"EspeakWithoutProgram", {"DIR", "--espeak"}},
    {"OptionInPlaceOfTheFolder", {"--verbose"}},
};

INSTANTIATE_TEST_SUITE_P(Unknown, GeneratorArguments, ::testing::ValuesIn(kBadArguments),
                         [](const ::testing::TestParamInfo<BadArguments>& info) { return info.param.name; });

}   // namespace
