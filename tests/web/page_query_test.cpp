// The page's address query: a test seed is taken only as 1 to 9 digits; anything else leaves the page
// unseeded, whatever else the query holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/page_query.h"

namespace {

struct QueryCase {
  const char* name;
  const char* query;
  bool seeded;
  uint32_t seed;
};

const QueryCase kQueries[] = {
    {"PlainSeed", "?seed=42", true, 42},
    {"WithoutQuestionMark", "seed=7", true, 7},
    {"Zero", "?seed=0", true, 0},
    {"LeadingZeros", "?seed=000123", true, 123},
    {"NineDigits", "?seed=999999999", true, 999999999},
    {"AfterOtherParameters", "?test=1&seed=1234", true, 1234},
    {"BeforeOtherParameters", "?seed=5&test=1", true, 5},
    {"FirstOfTwoCounts", "?seed=5&seed=6", true, 5},
    {"EmptyQuery", "", false, 0},
    {"NoSeed", "?test=1", false, 0},
    {"EmptyValue", "?seed=", false, 0},
    {"NoValue", "?seed", false, 0},
    {"TenDigits", "?seed=1234567890", false, 0},
    {"Negative", "?seed=-5", false, 0},
    {"Plus", "?seed=+5", false, 0},
    {"Hex", "?seed=0x1f", false, 0},
    {"TrailingLetter", "?seed=12a", false, 0},
    {"Space", "?seed=1%202", false, 0},
    {"Fraction", "?seed=1.5", false, 0},
    {"NameIsAPrefix", "?seeds=5", false, 0},
    {"NameIsASuffix", "?xseed=5", false, 0},
    {"UpperCaseName", "?SEED=5", false, 0},
    {"BadFirstIsNotRepairedBySecond", "?seed=x&seed=6", false, 0},
    {"Fragment", "?seed=12#top", false, 0},
};

class SeedQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(SeedQuery, TakesDigitsOnly) {
  const QueryCase& c = GetParam();
  uint32_t seed = 0xdeadbeef;
  EXPECT_EQ(QueryDigits(c.query, "seed", 9, seed), c.seeded);
  // A query that is not taken leaves the value as it was.
  EXPECT_EQ(seed, c.seeded ? c.seed : 0xdeadbeefu);
}

INSTANTIATE_TEST_SUITE_P(Table, SeedQuery, ::testing::ValuesIn(kQueries),
                         [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(SeedQueryLimit, NoMoreDigitsThanAskedAndNeverMoreThanFitIn32Bits) {
  uint32_t v = 0;
  EXPECT_TRUE(QueryDigits("?n=123", "n", 3, v));
  EXPECT_EQ(v, 123u);
  EXPECT_FALSE(QueryDigits("?n=1234", "n", 3, v));
  // Ten digits could wrap past 2^32 into another number; a limit above nine is held at nine.
  EXPECT_FALSE(QueryDigits("?n=4294967296", "n", 12, v));
  EXPECT_TRUE(QueryDigits("?n=999999999", "n", 12, v));
  EXPECT_EQ(v, 999999999u);
}

}   // namespace
