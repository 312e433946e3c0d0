// The help pages' text layout: chunks, pen, extra space advance and line breaks.
#include <algorithm>
#include "app/display.h"
#include "gfx_test_support.h"

using namespace gfxtest;

namespace {

constexpr uint32_t kBack = 0x000000;
const uint32_t kA = 0xaa0000, kB = 0x00bb00, kC = 0x0000cc, kD = 0xdddd00;
constexpr int kHeight = 6;   // font image height, marker row included

// Glyphs 10 wide, the space 4 wide; each letter a solid block of its colour.
struct TextScreen {
  CDisplay display;
  CGapiSurface back{nullptr};
  CGapiBitmapFont font{nullptr};
  TextScreen() {
    Fill(back, 120, 40, kBack);
    display.backBuffer = &back;
    MakeFontImage(font, {4, 10, 10, 10, 10}, {kMagenta, kA, kB, kC, kD}, kHeight);
    EXPECT_EQ(font.CreateFont(WTEXT(" ABCD"), kMagenta, 0, nullptr), 0);
  }
  ~TextScreen() { display.backBuffer = nullptr; }

  // The left edge of each letter's run in row y, as (x, colour); a glyph row sits at y.
  std::vector<std::pair<int, uint32_t>> Runs(int y) const {
    std::vector<std::pair<int, uint32_t>> runs;
    uint32_t prev = kBack;
    for (int x = 0; x < int(back.GetWidth()); ++x) {
      uint32_t c = back.PixelAt(x, y);
      if (c != kBack && c != prev) runs.push_back({x, c});
      prev = c;
    }
    return runs;
  }
  int UsedRows() const {
    int rows = 0;
    for (int y = 0; y < int(back.GetHeight()); ++y) rows += !Runs(y).empty();
    return rows;
  }
};

using Runs = std::vector<std::pair<int, uint32_t>>;

}   // namespace

TEST(DrawTextBox, TwoWordsOnALineAreTwoSpaceWidthsApart) {
  TextScreen s;
  RECT box{0, 2, 100, 0};
  ASSERT_EQ(s.display.DrawTextBox(box, WTEXT("AB CD"), &s.font), 0);
  // AB at 0; the chunk " CD" at 24, its first letter at 28.
  EXPECT_EQ(s.Runs(2), (Runs{{0, kA}, {10, kB}, {28, kC}, {38, kD}}));
  EXPECT_EQ(s.UsedRows(), kHeight - 1);
}

TEST(DrawTextBox, LineFeedStartsTheNextLineOneSpaceIn) {
  TextScreen s;
  RECT box{5, 1, 100, 0};
  ASSERT_EQ(s.display.DrawTextBox(box, WTEXT("AB\nCD"), &s.font), 0);
  EXPECT_EQ(s.Runs(1), (Runs{{5, kA}, {15, kB}}));
  EXPECT_EQ(s.Runs(1 + kHeight), (Runs{{9, kC}, {19, kD}}));
}

TEST(DrawTextBox, LineFeedVariants) {
  struct Case {
    const char16_t* text;
    int lines;
    Runs last;
  };
  const Case cases[] = {
      // A trailing line feed draws nothing after it.
      {u"AB\n", 1, Runs{{0, kA}, {10, kB}}},
      // Two line feeds advance one line: the second is not examined and joins the next chunk.
      {u"A\n\nB", 2, Runs{{4, kB}}},
      // " \n \n" advances two lines, leaving one empty.
      {u"A \n \nB", 3, Runs{{4, kB}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    TextScreen s;
    RECT box{0, 0, 100, 0};
    ASSERT_EQ(s.display.DrawTextBox(box, reinterpret_cast<const WCHAR*>(c.text), &s.font), 0);
    EXPECT_EQ(s.Runs((c.lines - 1) * kHeight), c.last);
    EXPECT_TRUE(s.Runs(c.lines * kHeight).empty());
  }
}

TEST(DrawTextBox, EmptyTextDrawsNothingAndSucceeds) {
  TextScreen s;
  RECT box{0, 0, 100, 0};
  EXPECT_EQ(s.display.DrawTextBox(box, WTEXT(""), &s.font), 0);
  EXPECT_EQ(s.UsedRows(), 0);
}

TEST(DrawTextBox, AWordPastTheRightEdgeStartsTheNextLine) {
  TextScreen s;
  RECT box{0, 0, 30, 0};
  // "AB" (20) fits; " CD" would end at 48 > 30 and goes to the next line's left edge, keeping its space;
  // " A" would end at 42 and goes to the line after.
  ASSERT_EQ(s.display.DrawTextBox(box, WTEXT("AB CD A"), &s.font), 0);
  EXPECT_EQ(s.Runs(0), (Runs{{0, kA}, {10, kB}}));
  EXPECT_EQ(s.Runs(kHeight), (Runs{{4, kC}, {14, kD}}));
  EXPECT_EQ(s.Runs(2 * kHeight), (Runs{{4, kA}}));
  // A word wider than the box keeps the first line rather than leaving it empty.
  TextScreen t;
  RECT narrow{0, 0, 15, 0};
  ASSERT_EQ(t.display.DrawTextBox(narrow, WTEXT("ABCD"), &t.font), 0);
  EXPECT_EQ(t.Runs(0), (Runs{{0, kA}, {10, kB}, {20, kC}, {30, kD}}));
}

TEST(DrawTextBox, StopsAtTheFirstFailingDraw) {
  TextScreen s;
  CGapiBitmapFont unmade(nullptr);
  RECT box{0, 0, 100, 0};
  EXPECT_NE(s.display.DrawTextBox(box, WTEXT("AB CD"), &unmade), 0);
  EXPECT_NE(s.display.DrawTextBox(box, nullptr, &s.font), 0);
}
