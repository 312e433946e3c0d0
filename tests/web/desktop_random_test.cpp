// The web build's random numbers are the desktop C library's: for every seed the game may be given
// (the clock's, a script's, the page's) the same sequence as this machine's srand()/rand().
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/web/desktop_random.h"

namespace {

struct SeedCase {
  const char* name;
  uint32_t seed;
};

const SeedCase kSeeds[] = {
    {"Zero", 0},   // taken as 1
    {"One", 1},
    {"Small", 42},
    {"RunnerClockStart", 100000},
    {"NineDigits", 999999999},
    {"HighBitSet", 0x80000005u},
    {"Largest", 0xffffffffu},
    {"LikeATickCount", 3735928559u},
};

class DesktopRandom : public ::testing::TestWithParam<SeedCase> {};

TEST_P(DesktopRandom, GivesTheCLibrarysSequence) {
  const uint32_t seed = GetParam().seed;
  CDesktopRandom ours;
  ours.Seed(seed);
  std::srand(seed);
  for (int i = 0; i < 2000; ++i) {
    const int expected = std::rand();
    const int32_t got = ours.Next();
    ASSERT_EQ(got, expected) << "draw " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DesktopRandom, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

TEST(DesktopRandomReseed, ASecondSeedStartsItsOwnSequenceAfresh) {
  CDesktopRandom ours;
  ours.Seed(7);
  for (int i = 0; i < 100; ++i) ours.Next();
  ours.Seed(42);
  std::srand(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.Next(), std::rand()) << "draw " << i;
}

}   // namespace
