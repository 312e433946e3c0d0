// Text laid out in a box with explicit line breaks (the help pages). The text is drawn chunk by chunk: a
// chunk ends before each space, before each line feed and at the end of the text; the space that ends a
// chunk starts the next one, and the pen advances by one more space width after every chunk.
#include <string>
#include "app/display.h"

namespace {

constexpr WCHAR kLineFeed = 10;
constexpr WCHAR kSpace = 32;

}   // namespace

int32_t CDisplay::DrawTextBox(const RECT& box, const WCHAR* text, CGapiBitmapFont* font) {
  if (!backBuffer) return GDERR_NOTINITIALIZED;
  if (!text || !font) return GDERR_INVALIDPARAMS;
  size_t n = 0;
  while (text[n]) ++n;

  const WCHAR spaceText[2] = {kSpace, 0};
  uint32_t space = 0;
  font->GetStringWidth(spaceText, &space);
  const uint32_t boxWidth = uint32_t(int64_t(box.right) - box.left);

  std::u16string chunk;
  auto setChunk = [&](size_t from, size_t to) {
    chunk.assign(reinterpret_cast<const char16_t*>(text) + from, to - from);
  };
  auto chunkWidth = [&]() {
    uint32_t w = 0;
    font->GetStringWidth(reinterpret_cast<const WCHAR*>(chunk.c_str()), &w);
    return w;
  };

  int32_t line = box.top;
  size_t start = 0;
  uint32_t pen = 0, w = 0;
  bool lineBreak = false;
  bool lineUsed = false;   // a chunk has been drawn on the current line
  for (size_t i = 0; i <= n; ++i) {
    if (i == n || text[i] == kSpace) {
      setChunk(start, i);
      w = chunkWidth();
      pen += w;
    } else if (text[i] == kLineFeed) {
      setChunk(start, i);
      pen = 0;
      lineBreak = true;
    } else {
      continue;
    }

    int32_t x = box.left;
    bool wrapped = false;
    if (pen > boxWidth && !lineBreak) {
      // A word that runs past the box's right edge starts the next line at the box's left edge (drawing
      // it at the left edge of the current line would cover the words already there). A word wider than
      // the whole box stays on a line of its own.
      if (lineUsed) line += int32_t(font->GetHeight());
      pen = w;
      wrapped = true;
    }
    if (pen != 0 && !wrapped) x = int32_t(int64_t(box.left) + pen - w);
    int32_t r =
        backBuffer->DrawTextW(x, line, reinterpret_cast<const WCHAR*>(chunk.c_str()), font, 0, nullptr, 0, nullptr);
    if (r != 0) return r;
    lineUsed = true;

    if (lineBreak) {
      // The character that ended the chunk is dropped; the one after it starts the next chunk unexamined.
      line += int32_t(font->GetHeight());
      ++i;
      pen = 0;
      lineBreak = false;
      lineUsed = false;
    }
    pen += space;
    start = i;
  }
  return 0;
}
