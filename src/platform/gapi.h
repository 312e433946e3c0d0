// Our graphics library: the root object, the display with its back buffer, surfaces with blits on
// pixman, bitmap fonts and the hardware key list. Every operation returns 0 on success.
//
// Surfaces hold 32-bit pixels 0xXXRRGGBB; the top byte is unused and may hold anything after a blit
// (PixelAt returns 0x00RRGGBB). Flag numbers (ours to define):
//   CreateSurface(0, file)   loads a PNG of any colour type; the file's own alpha is not used.
//   CreateSurface(1, w, h)   a blank black surface.
//   BltFast   GDBLTFAST_KEYSRC (1) uses the source's colour key;
//             GDBLTFAST_OPACITY (4) applies the opacity in GDBLTFASTFX::opacity.
//   Blt       GDBLT_KEYSRC (1) keyed; GDBLT_ROTATIONANGLE (256) rotates by GDBLTFX::rotation (hundredths of
//             a degree, clockwise on screen) about the destination rectangle's centre, drawing only inside
//             that rectangle and leaving it untouched where the turned image does not reach;
//             GDBLT_STRETCH_SMOOTH (512) scales bilinearly, otherwise scaling takes the nearest pixel.
//             Sampling never leaves the source rect.
//   AlphaBltFast  the colour rectangle blended by the grey level (r + 2g + b) / 4 of the alpha rectangle
//             (255 opaque);
//             GDALPHABLTFAST_OPACITY (1) also multiplies by GDALPHABLTFASTFX::opacity.
//   AlphaBltRotated  the same blend of a colour and an alpha rectangle (each inside its surface), each
//             first turned by `rotation` as Blt turns it, about its own centre and at its own size; where a
//             turn does not reach, nothing is drawn. The pixels are exactly those of turning both into a
//             blank surface with Blt and drawing that with AlphaBltFast, without the scratch surface.
//   AlphaBltFastKept  the pixels of AlphaBltFast; a CGapiBlendMemo of the caller's keeps what lay under
//             the picture and what the blend made of it, so that where the same picture at the same place
//             finds the same pixels under it again, the blend is a copy of what it made before.
//   FillRect  GDFILLRECT_OPACITY (1) applies GDFILLRECTFX::opacity.
//   DrawTextW text flags GDDRAWTEXT_LEFT (0) and (1) put the text's left edge at x, GDDRAWTEXT_CENTER (2)
//             centres it on x; y is the top; blit flag 4 applies GDBLTFASTFX::opacity. Glyphs are keyed.
// Every blit clips to its destination surface, and to the clipper when one is set (SetClipper(null)
// leaves the whole surface): nothing reads or writes outside a surface.
//
// The display's back buffer is a retained surface (platform/gapi/retained.h): it keeps its drawing
// calls in a list and carries them out when its pixels are next needed: presented, read, drawn from,
// or written directly. A part of it where the list draws what the last list drew, starting with an
// opaque copy or fill over the whole part, then already holds those pixels and is left alone; the rest
// is drawn again, except that a part drawn again with the very same calls as in an earlier frame (a
// sweep come round, a scrolled line back at the same place) is copied from what they drew then. Its
// pixels are always those of carrying out every call at once, and every call returns what it would
// have returned then.
//
// Bitmap font images: row 0 is a marker row; the first column of each glyph holds a red pixel 0xFF0000,
// every other pixel of that row is magenta. Glyph i runs from the i-th marker to the next one (or the
// image's right edge). Rows 1.. hold the glyphs on magenta. GetHeight() is the image height, marker row
// included; text drawn at y has its glyph row 1 at y. A character missing from the set draws nothing
// and takes no room. Loading a new image into a made font cuts the same set from it again when it has
// enough markers; otherwise the glyphs cut before (with their pixels) stay.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/wintypes.h"

enum : uint32_t {
  GDBLTFAST_KEYSRC = 1,
  GDBLTFAST_OPACITY = 4,
  GDBLT_KEYSRC = 1,
  GDBLT_ROTATIONANGLE = 256,
  GDBLT_STRETCH_SMOOTH = 512,
  GDALPHABLTFAST_OPACITY = 1,
  GDFILLRECT_OPACITY = 1,
  GDDRAWTEXT_LEFT = 0,
  GDDRAWTEXT_LEFT_ALIGNED = 1,
  GDDRAWTEXT_CENTER = 2,
  GDSURFACE_BLANK = 1,
};

// Failure codes of the library.
enum : int32_t {
  GDERR_INVALIDPARAMS = int32_t(0x80070057),
  GDERR_OUTOFMEMORY = int32_t(0x8007000E),
  GDERR_BITMAPLOADFAILED = int32_t(0x88760001),
  GDERR_NOTINITIALIZED = int32_t(0x88760002),
  GDERR_INCOMPATIBLEFONT = int32_t(0x88760003),
  GDERR_DISPLAYOPEN = int32_t(0x88760004),
};

struct GDBLTFASTFX {   // 20 bytes
  uint32_t reserved0;
  uint32_t opacity;
  uint32_t reserved[3];
};
struct GDBLTFX {   // 24 bytes
  uint32_t reserved0;
  uint32_t reserved1;
  int32_t rotation;   // hundredths of a degree
  uint32_t reserved[3];
};
struct GDALPHABLTFASTFX {
  uint32_t opacity;
  uint32_t reserved[3];
};
struct GDFILLRECTFX {
  uint32_t opacity;
  uint32_t reserved[3];
};
struct GDDRAWTEXTFX {
  uint32_t reserved[4];
};
struct GDFONTFX {
  uint32_t reserved[4];
};

// The eight hardware keys in the order up, down, left, right, A, B, C, start.
struct GDKEYLIST {
  uint32_t vkUp, vkDown, vkLeft, vkRight, vkA, vkB, vkC, vkStart;
};

class CGapiDraw {
 public:
  CGapiDraw();
  ~CGapiDraw();
};

class CGapiBitmapFont;

// What AlphaBltFastKept found under its picture and made of it, row by row, for the next calls with the
// same picture at the same place, whatever part of it a clipper leaves to each call. Each row keeps up to
// kVersions of what lay under it (an animation that cycles through a few frames under the picture, as
// the sea does, finds each of them kept), so it holds up to twice kVersions times the picture's pixels
// on the surface.
class CGapiBlendMemo {
 public:
  static constexpr int kVersions = 4;
  // Forgets what was kept: the next blit blends every pixel of its picture.
  void Clear() { kept = false; }
  // Pixels the last blit blended (the rest it copied from what it had kept), for tests and benchmarks.
  uint64_t LastBlended() const { return blended; }

 private:
  bool kept = false;
  uint64_t sourceStamp = 0, alphaStamp = 0;
  RECT colour = {0, 0, 0, 0}, mask = {0, 0, 0, 0};
  int32_t sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;   // the part of the picture drawn, and where
  uint32_t opacity = 0;
  std::vector<int32_t> first, last;          // per row, the columns [first, last) the picture covers
  std::vector<uint32_t> under[kVersions];    // what lay under the picture, in each version
  std::vector<uint32_t> result[kVersions];   // the pixels the blend made of it
  std::vector<uint8_t> versions;             // per row, how many versions it keeps
  std::vector<uint8_t> latest;               // per row, the version it found last
  std::vector<uint8_t> oldest;               // per row, the version a new one replaces once all are taken
  std::vector<uint8_t> changing;             // per row, the calls in a row that found no version under it
  uint32_t calls = 0;
  uint64_t blended = 0;
  friend class CGapiSurface;
  friend class CRetainedSurface;
};

class CGapiSurface {
 public:
  explicit CGapiSurface(CGapiDraw* draw);
  virtual ~CGapiSurface();
  CGapiSurface(const CGapiSurface&) = delete;
  CGapiSurface& operator=(const CGapiSurface&) = delete;

  int32_t CreateSurface(uint32_t flags, const WCHAR* fileName);
  int32_t CreateSurface(uint32_t flags, uint32_t width, uint32_t height);
  int32_t CreateSurface(CGapiSurface* source);

  uint32_t GetWidth() const { return width; }
  uint32_t GetHeight() const { return height; }
  int32_t SetColorKey(uint32_t colour);
  int32_t SetClipper(const RECT* rect);

  // The drawing operations draw at once; a retained surface keeps them instead.
  virtual int32_t BltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                          const GDBLTFASTFX* fx);
  virtual int32_t Blt(const RECT* destRect, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                      const GDBLTFX* fx);
  virtual int32_t AlphaBltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                               CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                               const GDALPHABLTFASTFX* fx);
  virtual int32_t AlphaBltFastKept(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                                   CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                                   const GDALPHABLTFASTFX* fx, CGapiBlendMemo* memo);
  virtual int32_t AlphaBltRotated(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                                  CGapiSurface* alphaSource, const RECT* alphaRect, int32_t rotation, uint32_t flags,
                                  const GDALPHABLTFASTFX* fx);
  virtual int32_t FillRect(const RECT* rect, uint32_t colour, uint32_t flags, const GDFILLRECTFX* fx);
  virtual int32_t DrawTextW(int32_t x, int32_t y, const WCHAR* text, CGapiBitmapFont* font, uint32_t textFlags,
                            const GDDRAWTEXTFX* textFx, uint32_t bltFlags, const GDBLTFASTFX* bltFx);

  // Brings the pixels up to date with every drawing call made so far (a plain surface always is).
  virtual void Flush() const {}

  // What keeps calls that draw from a surface without drawing them yet: `tell(keeper, surface)` runs
  // before the surface's pixels or colour key change (or it goes), so that the calls can still draw the
  // surface as it was.
  struct Reader {
    void* keeper;
    void (*tell)(void* keeper, CGapiSurface& picture);
    bool operator==(const Reader&) const = default;
  };
  // `reader` keeps calls that draw from this surface; told once, at the next change, then forgotten.
  void AddReader(const Reader& reader);
  // `reader` keeps none any more.
  void RemoveReader(const Reader& reader);

  // Direct pixel access for the display, the hosts and tests. Stride is in pixels.
  // Writing through the pointer is allowed until the next drawing call; ask again afterwards.
  uint32_t* Pixels();
  const uint32_t* Pixels() const {
    Flush();
    return pixels.data();
  }
  int32_t Stride() const { return int32_t(width); }
  uint32_t PixelAt(int32_t x, int32_t y) const;
  // Changes whenever the pixels may have changed (a load, a blit into the surface, a write through
  // Pixels()) and is never the same for two surfaces: what was made from the pixels is still good while
  // it stays the same.
  uint64_t Stamp() const { return stamp; }

 protected:
  // Replaces the contents (used by loaders); called only with validated sizes.
  void Assign(uint32_t w, uint32_t h, std::vector<uint32_t>&& bits);
  // The pixels this surface holds from a picture file, counted against all pictures' budget.
  void CountLoaded(uint64_t count);

  // Called after CreateSurface has replaced the contents (a font re-cuts its glyphs).
  virtual void ContentsReplaced() {}
  // Marks the pixels as changed, so that derived copies (keyed, premultiplied) are made again.
  void Touch();
  // Before the pixels or the colour key change: the readers of this surface are told.
  void BeforeChange();
  // Before a drawing call into this surface is carried out: sources are brought up to date and the
  // readers of this surface are told.
  void BeforeDrawing(const CGapiSurface* source, const CGapiSurface* alphaSource);
  // Before the pixels are written other than by a drawing call (replaced, or through Pixels()).
  virtual void BeforeDirectWrite();

  CGapiDraw* draw;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
  uint64_t loadedPixels = 0;
  uint32_t colorKey = 0;
  bool hasColorKey = false;
  RECT clipper = {0, 0, 0, 0};
  bool hasClipper = false;
  uint64_t stamp = 0;      // changes with every write; unique across all surfaces
  void* image = nullptr;   // the library's cached compositing image over `pixels`
  struct Cache;            // premultiplied copies for keyed and alpha blits
  Cache* cache = nullptr;

  std::vector<Reader> readers;   // what keeps calls drawing from this surface

  friend class CGapiBitmapFont;
  friend struct GapiAccess;
};

class CGapiBitmapFont : public CGapiSurface {
 public:
  explicit CGapiBitmapFont(CGapiDraw* draw);
  ~CGapiBitmapFont() override;

  int32_t CreateFont(const WCHAR* characterSet, uint32_t colourKey, uint32_t flags, const GDFONTFX* fx);
  int32_t GetStringWidth(const WCHAR* text, uint32_t* width);

  struct Glyph {
    WCHAR ch;
    int32_t x;
    int32_t width;
  };
  std::vector<Glyph> glyphs;
  const Glyph* Find(WCHAR ch) const;
  // CreateFont has given it a character set: text can be drawn with it.
  bool IsMade() const;

 protected:
  void ContentsReplaced() override;

 private:
  // Cuts glyphs for `set` out of the current image into `out`; 0 or GDERR_INCOMPATIBLEFONT.
  int32_t CutGlyphs(const std::vector<WCHAR>& set, std::vector<Glyph>& out) const;
  void BuildAtlas();

  std::vector<WCHAR> characterSet;   // kept so that a reloaded image can be cut again
  std::vector<uint32_t> atlas;       // keyed, premultiplied glyph image (rows 1.. of the font image)
  uint32_t atlasWidth = 0;
  uint32_t atlasHeight = 0;
  WCHAR lookup[128] = {};   // glyph index + 1 for 7-bit characters, 0 when missing

  friend class CGapiSurface;
  friend struct GapiAccess;
};

class CRetainedSurface;

class CGapiDisplay {
 public:
  explicit CGapiDisplay(CGapiDraw* draw);
  virtual ~CGapiDisplay();
  int32_t OpenDisplay(uint32_t flags, HWND window, uint32_t width, uint32_t height, uint32_t a, uint32_t b, uint32_t c,
                      uint32_t d);
  CGapiSurface* GetBackBuffer();
  int32_t Flip();
  int32_t SuspendDisplay();
  int32_t ResumeDisplay();
  int32_t DeviceToLogical(POINT* point);
  int32_t CloseDisplay();

  // The window's whole-number scale for the next OpenDisplay; 0 lets the host choose.
  void SetWindowScale(int scale) { windowScale = scale; }

  bool IsOpen() const { return open; }
  bool IsSuspended() const { return suspended; }

 private:
  CGapiDraw* draw;
  CRetainedSurface* backBuffer = nullptr;
  bool open = false;
  bool suspended = false;
  int windowScale = 0;
};

class CGapiInput {
 public:
  explicit CGapiInput(CGapiDraw* draw);
  virtual ~CGapiInput();
  int32_t OpenInput();
  int32_t CloseInput();
  int32_t GetKeyList(GDKEYLIST* keys);

 private:
  bool open = false;
};

// The desktop key list: arrows; A = Return; B = Escape; C = Tab; start = P.
GDKEYLIST DesktopKeyList();
