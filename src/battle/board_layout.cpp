// The player's playground from the settings: its size and one screen rectangle per cell, each row with
// its own vertical band and each cell with its own horizontal extent, so the grid can be laid out in
// perspective.
#include <cstdio>

#include "app/game.h"

namespace {
// A playground larger than this is no layout the screen could show; it only guards the allocation.
constexpr uint32_t kMaxBoardSize = 64;

uint32_t ReadUnsigned(CConfigFile& cfg, const char* key) {
  uint32_t value = 0;   // a missing key reads as 0
  cfg.GetValue(key, &value);
  return value;
}
}   // namespace

void CGame::LoadBoardLayout(CConfigFile& cfg) {
  uint32_t n = ReadUnsigned(cfg, "playground_fields");
  if (n > kMaxBoardSize) n = kMaxBoardSize;
  delete[] board.cellRects;
  delete[] board.cells;
  board.size = n;
  board.cellRects = new RECT[n * n];
  board.cells = new int32_t[n * n];

  char key[64];
  for (uint32_t r = 0; r < n; ++r) {
    std::snprintf(key, sizeof key, "playground_%u_min_y", r);
    const int32_t top = int32_t(ReadUnsigned(cfg, key));
    std::snprintf(key, sizeof key, "playground_%u_max_y", r);
    const int32_t bottom = int32_t(ReadUnsigned(cfg, key));
    for (uint32_t c = 0; c < n; ++c) {
      std::snprintf(key, sizeof key, "playground_%u_%u_min_x", r, c);
      const int32_t left = int32_t(ReadUnsigned(cfg, key));
      std::snprintf(key, sizeof key, "playground_%u_%u_max_x", r, c);
      const int32_t right = int32_t(ReadUnsigned(cfg, key));
      board.cellRects[r * n + c] = {left, top, right, bottom};
    }
  }
  for (uint32_t k = 0; k < n * n; ++k) board.cells[k] = CELL_WATER;
}
