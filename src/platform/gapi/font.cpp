// Bitmap fonts and text. A font image's row 0 marks where each glyph starts with a red pixel; the glyphs
// stand on magenta in the rows below, in the order of the font's character set.
#include <algorithm>
#include <cstring>
#include "platform/gapi.h"
#include "platform/gapi/call_check.h"
#include "platform/gapi/surface_access.h"

namespace {

constexpr uint32_t kMarker = 0xff0000;

}   // namespace

CGapiBitmapFont::CGapiBitmapFont(CGapiDraw* d) : CGapiSurface(d) {}

CGapiBitmapFont::~CGapiBitmapFont() {
  // Kept calls still drawing with these glyphs are carried out while they are here.
  BeforeChange();
}

int32_t CGapiBitmapFont::CutGlyphs(const std::vector<WCHAR>& set, std::vector<Glyph>& out) const {
  if (height < 2 || width == 0) return GDERR_INCOMPATIBLEFONT;
  std::vector<int32_t> markers;
  for (uint32_t x = 0; x < width; ++x)
    if ((pixels[x] & 0xffffff) == kMarker) markers.push_back(int32_t(x));
  if (markers.size() < set.size()) return GDERR_INCOMPATIBLEFONT;
  out.clear();
  out.reserve(set.size());
  for (size_t i = 0; i < set.size(); ++i) {
    int32_t end = i + 1 < markers.size() ? markers[i + 1] : int32_t(width);
    out.push_back(Glyph{set[i], markers[i], end - markers[i]});
  }
  return 0;
}

void CGapiBitmapFont::BuildAtlas() {
  atlasWidth = width;
  atlasHeight = height > 0 ? height - 1 : 0;
  atlas.assign(size_t(atlasWidth) * atlasHeight, 0u);
  const uint32_t key = colorKey;
  for (size_t i = 0; i < atlas.size(); ++i) {
    uint32_t p = pixels[width + i] & 0xffffff;
    atlas[i] = p == key ? 0u : (p | 0xff000000u);
  }
  std::memset(lookup, 0, sizeof lookup);
  for (size_t i = glyphs.size(); i-- > 0;)
    if (glyphs[i].ch < 128) lookup[glyphs[i].ch] = WCHAR(i + 1);
}

int32_t CGapiBitmapFont::CreateFont(const WCHAR* set, uint32_t colourKey, uint32_t flags, const GDFONTFX* fx) {
  if (!set) return GDERR_INVALIDPARAMS;
  std::vector<WCHAR> chars;
  for (const WCHAR* p = set; *p; ++p) chars.push_back(*p);
  std::vector<Glyph> cut;
  int32_t r = CutGlyphs(chars, cut);
  if (r != 0) return r;
  BeforeChange();
  characterSet = std::move(chars);
  glyphs = std::move(cut);
  colorKey = colourKey & 0xffffff;
  hasColorKey = true;
  BuildAtlas();
  Touch();   // the same pixels draw other glyphs now
  return 0;
}

void CGapiBitmapFont::ContentsReplaced() {
  // The image was loaded again after the font was made: cut the same set from the new image when it
  // carries enough glyphs, otherwise keep the glyphs (and their pixels) cut before.
  if (characterSet.empty()) return;
  std::vector<Glyph> cut;
  if (CutGlyphs(characterSet, cut) != 0) return;
  glyphs = std::move(cut);
  BuildAtlas();
}

const CGapiBitmapFont::Glyph* CGapiBitmapFont::Find(WCHAR ch) const {
  if (ch < 128) return lookup[ch] ? &glyphs[lookup[ch] - 1] : nullptr;
  for (const Glyph& g : glyphs)
    if (g.ch == ch) return &g;
  return nullptr;
}

bool CGapiBitmapFont::IsMade() const { return !characterSet.empty() || !glyphs.empty(); }

int32_t CGapiBitmapFont::GetStringWidth(const WCHAR* text, uint32_t* out) {
  if (!text || !out) return GDERR_INVALIDPARAMS;
  uint32_t w = 0;
  for (const WCHAR* p = text; *p; ++p)
    if (const Glyph* g = Find(*p)) w += uint32_t(g->width);
  *out = w;
  return 0;
}

int32_t CGapiSurface::DrawTextW(int32_t x, int32_t y, const WCHAR* text, CGapiBitmapFont* font, uint32_t textFlags,
                                const GDDRAWTEXTFX* textFx, uint32_t bltFlags, const GDBLTFASTFX* bltFx) {
  BeforeDrawing(font, nullptr);
  if (const int32_t r = gapi::CheckDrawText(text, font)) return r;
  int64_t pen = x;
  if (textFlags == GDDRAWTEXT_CENTER) {
    uint32_t w = 0;
    font->GetStringWidth(text, &w);
    pen -= int64_t(w / 2);
  }
  uint32_t opacity = (bltFlags & GDBLTFAST_OPACITY) && bltFx ? bltFx->opacity : 255;
  if (opacity == 0) return 0;
  if (opacity > 255) opacity = 255;
  if (font->atlas.empty() || !GapiAccess::Image(*this)) return 0;

  // Each glyph's rows laid over the surface as pixman's OVER lays them (through a solid mask when faded),
  // a row at a time: a line of text is many narrow glyphs, each of which would be a call into pixman.
  const RECT clip = GapiAccess::ClipBounds(*this);
  const int64_t top = y, bottom = int64_t(y) + font->atlasHeight;
  const int64_t ct = std::max<int64_t>(top, clip.top), cb = std::min<int64_t>(bottom, clip.bottom);
  const size_t atlasStride = font->atlasWidth;
  bool drew = false;
  if (cb > ct) {
    for (const WCHAR* p = text; *p; ++p) {
      const CGapiBitmapFont::Glyph* g = font->Find(*p);
      if (!g) continue;
      // Glyphs and atlas are cut together, so this only guards against a glyph reaching past it.
      int64_t gx = g->x, gw = std::min<int64_t>(g->width, int64_t(font->atlasWidth) - g->x);
      int64_t l = std::max<int64_t>(pen, clip.left), r = std::min<int64_t>(pen + gw, clip.right);
      if (gw > 0 && r > l) {
        const uint32_t* from = font->atlas.data() + size_t(ct - top) * atlasStride + size_t(gx + (l - pen));
        uint32_t* to = pixels.data() + size_t(ct) * width + size_t(l);
        for (int64_t row = ct; row < cb; ++row, from += atlasStride, to += width)
          gapi::OverRow(from, to, int32_t(r - l), opacity);
        drew = true;
      }
      pen += g->width;
    }
  }
  if (drew) Touch();
  return 0;
}
