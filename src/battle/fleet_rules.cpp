// The grid and fleet rules shared by both sides: keeping a ship inside the grid, testing whether it
// fits, writing it into the cells with its halo and removing it, locating a hit and the fleet's end.
// A ship's cells are walked the same way everywhere: a vertical ship from its anchor (the bottom cell)
// upwards, a horizontal ship from its left end (s/2 left of the anchor) to the right.
#include "battle/playground.h"

namespace {

int32_t Size(const CPlayground& board) { return int32_t(board.size); }

bool InGrid(const CPlayground& board, int32_t col, int32_t row) {
  return board.cells && col >= 0 && row >= 0 && col < Size(board) && row < Size(board);
}

// Column and row of the k-th cell of a ship.
void ShipCell(const CShip& ship, int32_t k, int32_t& col, int32_t& row) {
  const int32_t s = int32_t(ship.size);
  if (ship.orientation == 0) {
    col = ship.col;
    row = ship.row - k;
  } else {
    col = ship.col - s / 2 + k;
    row = ship.row;
  }
}

// Writes a halo code into a cell that holds neither a halo nor anything below it.
void Halo(CPlayground& board, int32_t col, int32_t row, int32_t halo) {
  if (!InGrid(board, col, row)) return;
  int32_t& cell = board.cells[row * Size(board) + col];
  if (cell > CELL_HALO) cell = halo;
}

}   // namespace

void CFleetRules::SetAllScales(int32_t percent) {
  for (int32_t& scale : shipScale) scale = percent;
}

void CFleetRules::SetScale(int32_t percent, int i) {
  if (i >= 0 && i < kFleetSize) shipScale[i] = percent;
}

int32_t CFleetRules::IsInHarbour(const CShip* ships, int i) { return ships[i].col == IN_HARBOUR ? 1 : 0; }

void CFleetRules::ClampToGrid(CShip* ships, const CPlayground& board, int i) {
  CShip& ship = ships[i];
  const int32_t s = int32_t(ship.size);
  const int32_t n = Size(board);
  if (ship.orientation == 1) {
    if (ship.col <= s / 2) {
      ship.col = s / 2;
    } else {
      const int32_t m = n - s % 2 - s / 2;
      if (ship.col >= m) ship.col = m;
    }
  } else if (ship.row <= s - 1) {
    ship.row = s - 1;
  }
}

int32_t CFleetRules::IsBlocked(const CShip* ships, const CPlayground& board, int i) {
  const CShip& ship = ships[i];
  const int32_t s = int32_t(ship.size);
  if (s == 0) return 0;
  const int32_t n = Size(board);
  for (int32_t k = 0; k < s; ++k) {
    int32_t col, row;
    ShipCell(ship, k, col, row);
    // A cell outside the grid blocks, including one that would wrap into the next or previous row.
    if (!InGrid(board, col, row)) return 1;
    const int32_t code = board.cells[row * n + col];
    if (code != CELL_WATER && code != s) return 1;
  }
  return 0;
}

void CFleetRules::MarkShip(CShip* ships, CPlayground& board, int i, int remove) {
  const CShip& ship = ships[i];
  const int32_t s = int32_t(ship.size);
  const int32_t halo = CELL_HALO - s;
  const int32_t n = Size(board);
  if (!board.cells) return;
  if (remove) {
    for (int32_t k = 0; k < n * n; ++k)
      if (board.cells[k] == s || board.cells[k] == halo) board.cells[k] = CELL_WATER;
    return;
  }
  for (int32_t k = 0; k < s; ++k) {
    int32_t col, row;
    ShipCell(ship, k, col, row);
    if (!InGrid(board, col, row)) continue;
    board.cells[row * n + col] = s;
    if (ship.orientation == 0) {
      Halo(board, col + 1, row, halo);
      Halo(board, col - 1, row, halo);
    } else {
      Halo(board, col, row + 1, halo);
      Halo(board, col, row - 1, halo);
    }
  }
  if (ship.orientation == 0) {
    Halo(board, ship.col, ship.row - s, halo);
    Halo(board, ship.col, ship.row + 1, halo);
  } else {
    Halo(board, ship.col - s / 2 - 1, ship.row, halo);
    Halo(board, ship.col - s / 2 + s, ship.row, halo);
  }
}

void CFleetRules::StampShip(const CShip& ship, CPlayground& board, int32_t code) {
  for (int32_t k = 0; k < int32_t(ship.size); ++k) {
    int32_t col, row;
    ShipCell(ship, k, col, row);
    if (InGrid(board, col, row)) board.cells[row * Size(board) + col] = code;
  }
}

void CFleetRules::UpdateTapRect(CShip* ships, const CPlayground& board, int i) {
  CShip& ship = ships[i];
  if (!board.cellRects || !InGrid(board, ship.col, ship.row)) return;
  const RECT& r = board.cellRects[ship.row * Size(board) + ship.col];
  if (ship.orientation == 0) {
    const int32_t h = ship.aniStrip.surface ? int32_t(ship.aniStrip.surface->GetHeight()) : 0;
    ship.tapRect = {r.left, r.bottom - h / 4, r.right, r.bottom};
  } else {
    const int32_t w = ship.sideStrip.surface ? int32_t(ship.sideStrip.surface->GetWidth()) : 0;
    const int32_t h = ship.sideStrip.surface ? int32_t(ship.sideStrip.surface->GetHeight()) : 0;
    ship.tapRect = {r.left - w / 4, r.top - h / 4, r.left + w / 4, r.bottom};
  }
}

void CFleetRules::RegisterHit(CShip* ships, CPlayground& board, int32_t cell) {
  const int32_t n = Size(board);
  if (!board.cells || cell < 0 || cell >= n * n) return;
  const int32_t v = board.cells[cell];
  int j = 0;
  while (j < kFleetSize && int32_t(ships[j].size) != v) ++j;
  if (j == kFleetSize) return;
  CShip& ship = ships[j];
  const int32_t s = v;
  if (s <= 0 || s > 31) return;   // no ship of the fleet is that long
  // Count the ship's cells beyond the hit one: below it for a vertical ship (segment 0 is the bottom
  // cell), to its right in the same row for a horizontal one (segment 0 is the left end).
  auto partOfShip = [&](int32_t code) { return code == v || code == CELL_HIT; };
  int32_t count = 0;
  if (ship.orientation == 0) {
    for (int32_t k = cell + n; count < s - 1 && k < n * n && partOfShip(board.cells[k]); k += n) ++count;
  } else {
    const int32_t rowEnd = (cell / n + 1) * n;
    for (int32_t k = cell + 1; count < s - 1 && k < rowEnd && partOfShip(board.cells[k]); ++k) ++count;
  }
  const int32_t g = ship.orientation == 0 ? count : s - 1 - count;
  ship.hits |= 1u << g;
  const uint32_t all = (1u << s) - 1;
  ship.sunk = (ship.hits & all) == all ? 1 : 0;
}

int32_t CFleetRules::AllSunk(const CShip* ships) {
  for (int i = 0; i < kFleetSize; ++i)
    if (ships[i].sunk == 0) return 0;
  return 1;
}

int32_t CFleetRules::FindPlaceInOrder(CShip* ships, const CPlayground& board, int i, int bothOrientations) {
  CShip& ship = ships[i];
  const CShip before = ship;
  const int32_t n = Size(board);
  for (int turn = 0; turn < (bothOrientations ? 2 : 1); ++turn) {
    ship.orientation = turn == 0 ? before.orientation : 1 - before.orientation;
    for (int32_t row = 0; row < n; ++row)
      for (int32_t col = 0; col < n; ++col) {
        ship.col = col;
        ship.row = row;
        ClampToGrid(ships, board, i);
        if (!IsBlocked(ships, board, i)) return 1;
      }
  }
  ship.col = before.col;
  ship.row = before.row;
  ship.orientation = before.orientation;
  return 0;
}
