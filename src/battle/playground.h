// One side's playground and fleet, and the rules shared by both sides.
#pragma once
#include <cstdint>
#include "gfx/sprite_strip.h"
#include "platform/wintypes.h"

// Cell codes.
enum : int32_t {
  CELL_WATER = -1000,
  CELL_MISS = -2000,
  CELL_HIT = -3000,
  CELL_SUNK = -4000,
  CELL_HALO = -5000,   // a halo is CELL_HALO - size
  CELL_UNCOVERED = -6000,
};

// Ships in each fleet: aircraft carrier, battleship, frigate, submarine, minesweeper.
constexpr int kFleetSize = 5;

// Column/row of a ship not on the playground (still in the harbour).
constexpr int32_t IN_HARBOUR = 9999;

struct CPlayground {
  uint32_t size = 0;
  RECT* cellRects = nullptr;
  int32_t* cells = nullptr;
};

struct CShip {
  int32_t type = 0;
  CSpriteStrip aniStrip;
  CSpriteStrip sideStrip;
  int32_t col = 0;
  int32_t row = 0;
  int32_t harbourX = 0;
  int32_t harbourY = 0;
  RECT tapRect = {0, 0, 0, 0};
  int32_t orientation = 0;   // 0 vertical, 1 horizontal
  uint32_t size = 0;
  int32_t selected = 0;
  uint32_t hits = 0;
  int32_t energyX = 0;
  int32_t energyY = 0;
  int32_t sunk = 0;
  uint32_t opacity = 255;
};

class CFleetRules {
 public:
  int32_t shipScale[kFleetSize] = {};

  void SetAllScales(int32_t percent);
  void SetScale(int32_t percent, int i);
  static int32_t IsInHarbour(const CShip* ships, int i);
  static void ClampToGrid(CShip* ships, const CPlayground& board, int i);
  static int32_t IsBlocked(const CShip* ships, const CPlayground& board, int i);
  static void MarkShip(CShip* ships, CPlayground& board, int i, int remove);
  static void StampShip(const CShip& ship, CPlayground& board, int32_t code);
  static void UpdateTapRect(CShip* ships, const CPlayground& board, int i);
  static void RegisterHit(CShip* ships, CPlayground& board, int32_t cell);
  static int32_t AllSunk(const CShip* ships);

  // The fallback of the random placements: tries every anchor in order (rows, then columns, each
  // clamped), in the ship's own orientation and, when `bothOrientations`, then in the other. Leaves
  // the ship at the first place where it fits and returns 1; returns 0 and puts the ship back as it
  // was when none fits.
  static int32_t FindPlaceInOrder(CShip* ships, const CPlayground& board, int i, int bothOrientations);
};
