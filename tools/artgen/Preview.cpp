// Composes the game's screens from the pictures and the layout table, drawing them the
// way the game does (frames of strips, colour over alpha, scaled ship frames, keyed text),
// so the art can be judged as a whole before the screens exist.
#include "Art.h"
#include "Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

// Mixes each 8-bit channel by weight a out of 255, with 127 added to round to nearest. For d =
// 200, s = 100 and a = 64 the sum is 38200 + 6400 + 127 = 44727, which gives 175. Weights outside
// 0 to 255 act as the nearest limit.
uint32_t Blend(uint32_t dst, uint32_t src, int a)
{
    if (a >= 255) return src;
    if (a <= 0) return dst;
    auto ch = [&](int sh) {
        int d = (dst >> sh) & 255, s = (src >> sh) & 255;
        return uint32_t((d * (255 - a) + s * a + 127) / 255) << sh;
    };
    return ch(16) | ch(8) | ch(0);
}

// Copies a source rectangle, clipping it against dst only, so the rectangle itself must lie inside
// src. A negative size stands for the full source size, not for what remains after sx and sy; a
// call with an offset therefore has to pass its own size. When keyed, pixels equal to kKey leave
// dst untouched.
void Blit(Image& dst, const Image& src, int x, int y, int sx = 0, int sy = 0, int sw = -1, int sh = -1,
          int opacity = 255, bool keyed = false)
{
    if (sw < 0) sw = src.w;
    if (sh < 0) sh = src.h;
    for (int j = 0; j < sh; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= dst.h) continue;
        for (int i = 0; i < sw; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= dst.w) continue;
            uint32_t v = src.at(sx + i, sy + j);
            if (keyed && v == kKey) continue;
            dst.at(tx, ty) = Blend(dst.at(tx, ty), v, opacity);
        }
    }
}

// Frames count from 1 here, unlike in ScaledAlphaFrame, where they count from 0. In a strip 400
// wide with 4 frames, frame 3 starts at source column 200.
void StripFrame(Image& dst, const Image& strip, int n, int frame, int x, int y, int opacity = 255)
{
    int fw = strip.w / n;
    Blit(dst, strip, x, y, (frame - 1) * fw, 0, fw, strip.h, opacity);
}

// The upper half of src holds the colours, and the low byte of the pixel h rows further down holds
// the alpha. Both that and opacity scale the weight: alpha 200 at opacity 128 gives 25600 / 255 =
// 100.
void AlphaBlit(Image& dst, const Image& src, int x, int y, int opacity = 255)
{
    int h = src.h / 2;
    for (int j = 0; j < h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= dst.h) continue;
        for (int i = 0; i < src.w; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= dst.w) continue;
            int a = int(src.at(i, j + h) & 255) * std::min(opacity, 255) / 255;
            dst.at(tx, ty) = Blend(dst.at(tx, ty), src.at(i, j), a);
        }
    }
}

// Bilinear sample confined to the window from x0, y0 up to but not including x1, y1. Both the
// position and its right and lower neighbours are clamped, so a neighbouring frame or the other
// half of the strip never bleeds in. With x1 = 100, a position of 99.5 becomes 99 and column 99 is
// its own neighbour.
uint32_t Sample(const Image& s, double x, double y, int x0, int y0, int x1, int y1)
{
    x = std::clamp(x, double(x0), double(x1 - 1));
    y = std::clamp(y, double(y0), double(y1 - 1));
    int ix = int(x), iy = int(y);
    int jx = std::min(ix + 1, x1 - 1), jy = std::min(iy + 1, y1 - 1);
    double fx = x - ix, fy = y - iy;
    auto lerp = [](uint32_t a, uint32_t b, double t) { return Mix(a, b, t); };
    return lerp(lerp(s.at(ix, iy), s.at(jx, iy), fx), lerp(s.at(ix, jy), s.at(jx, jy), fx), fy);
}

// Scaled copy of one frame (from 0) of a colour-over-alpha strip.
Image ScaledAlphaFrame(const Image& strip, int n, int frame, int percent)
{
    int fw = strip.w / n, h = strip.h / 2;
    // The height is scaled for both halves together and then halved, so an odd result leaves one
    // spare row at the bottom. For h = 33 at 50 percent, hh is 33 and half is 16; AlphaBlit halves
    // the height the same way and finds the alpha at row 16.
    int w = fw * percent / 100, hh = 2 * h * percent / 100;
    Image out(w, hh);
    int half = hh / 2;
    for (int part = 0; part < 2; ++part)
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps pixel centre to pixel centre. Shrinking a frame from 100 to 50 columns puts
                // output column 0 at source 0.5, an even mix of columns 0 and 1; without the
                // half-pixel terms the picture would shift.
                double sx = frame * fw + (x + 0.5) * fw / double(w) - 0.5;
                double sy = part * h + (y + 0.5) * h / double(half) - 0.5;
                out.at(x, y + part * half) = Sample(strip, sx, sy, frame * fw, part * h, (frame + 1) * fw, (part + 1) * h);
            }
    return out;
}

// Walks the output pixels and looks up where each came from, which leaves no holes. Colour and
// alpha turn alike, each about the centre of its own half. At 90 degrees a pixel 10 below the
// centre is fetched from 10 to the right of it, so positive angles turn clockwise on the screen.
Image Rotated(const Image& src, double degrees)
{
    Image out(src.w, src.h, 0);
    int h = src.h / 2;
    double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    for (int part = 0; part < 2; ++part)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < src.w; ++x) {
                double dx = x - src.w / 2.0, dy = y - h / 2.0;
                double sx = c * dx + s * dy + src.w / 2.0, sy = -s * dx + c * dy + h / 2.0;
                // Pixels whose source falls outside the picture keep the initial 0, and since that
                // is also their alpha, AlphaBlit leaves the background there.
                if (sx < 0 || sy < 0 || sx >= src.w - 1 || sy >= h - 1) continue;
                out.at(x, y + part * h) = Sample(src, sx, sy + part * h, 0, part * h, src.w, (part + 1) * h);
            }
    return out;
}

// A proportional font cut from one picture: marker pixels in row 0 give the left edge of each
// glyph, in the order of the characters in set. The picture needs at least one marker per
// character, because the same index is used for all three. It is held by pointer and has to
// outlive the Font.
struct Font {
    const Image* img;
    std::u32string set;
    std::vector<int> left, width;
    Font(const Image& i, std::u32string s) : img(&i), set(std::move(s))
    {
        for (int x = 0; x < i.w; ++x)
            if (i.at(x, 0) == kMarker) left.push_back(x);
        // A glyph reaches to the next marker and the last one to the picture's edge: markers at 0,
        // 7 and 12 in a picture 20 wide give widths 7, 5 and 8. All markers must be collected
        // first.
        for (size_t k = 0; k < left.size(); ++k)
            width.push_back((k + 1 < left.size() ? left[k + 1] : i.w) - left[k]);
    }
    // Characters missing from set count as nothing here and are skipped without advancing in Draw,
    // so text centred by this width comes out centred.
    int Width(const std::u32string& t) const
    {
        int w = 0;
        for (char32_t ch : t) {
            size_t k = set.find(ch);
            if (k != std::u32string::npos) w += width[k];
        }
        return w;
    }
    void Draw(Image& dst, int x, int y, const std::u32string& t, int opacity = 255) const
    {
        for (char32_t ch : t) {
            size_t k = set.find(ch);
            if (k == std::u32string::npos) continue;
            // Starts at source row 1 to leave out the marker row.
            Blit(dst, *img, x, y, left[k], 1, width[k], img->h - 1, opacity, true);
            x += width[k];
        }
    }
};

// Each byte becomes the code point of the same value, as in Latin-1. The cast to uint8_t keeps
// bytes from 128 up from turning into huge values where char is signed.
std::u32string U(const char* s)
{
    std::u32string r;
    for (; *s; ++s) r += char32_t(uint8_t(*s));
    return r;
}

// The help box layout, chunk by chunk with the line rule of the text box.
void TextBox(Image& dst, const Font& f, int left, int top, int right, const std::u32string& text)
{
    int line = top;
    size_t start = 0, n = text.size();
    // Horizontal offset from left, counted to the end of the current chunk, so a chunk starts at
    // pen - w.
    unsigned pen = 0;
    int w = 0;
    int space = f.Width(U" ");
    bool brk = false;
    for (size_t i = 0; i <= n;) {
        bool chunk = false;
        // The loop runs to n inclusive so that the last word, with no space after it, is drawn
        // too; testing i == n first keeps text[n] out of the comparison.
        if (i == n || text[i] == U' ') {
            w = f.Width(text.substr(start, i - start));
            pen += w;
            chunk = true;
        } else if (text[i] == U'\n') {
            pen = 0;
            brk = true;
            chunk = true;
        }
        if (chunk) {
            int x = left;
            if (pen > unsigned(right - left)) { pen = 0; brk = true; }
            if (pen) x = left + int(pen) - w;
            f.Draw(dst, x, line, text.substr(start, i - start));
            if (brk) { line += f.img->h; ++i; pen = 0; brk = false; }
            pen += space;
            // The next chunk begins with this space, on top of the space just added to pen. After
            // a first word 20 wide with a space of 5, pen is 25; a second chunk 25 wide brings it
            // to 50 and starts at left + 25.
            start = i;
        }
        ++i;
    }
}

// Index selects the entry in the layout's ships, and bit g of hits marks segment g as damaged, so
// 0b101 means the first and third.
struct ShipOnBoard { int index, col, row, orientation; unsigned hits = 0; bool sunk = false; int opacity = 255; };

// Orientation 0 takes the frame for the ship's column from the "_ani" strip, centres it on the
// cell half a ship length up, and stands it on the bottom of its own row; that row must therefore
// be at least size / 2. Otherwise the side view is used, centred on the cell for an odd size and
// on the cell's left edge for an even one.
void DrawBoardShip(Image& dst, const Layout& L, const ImageSet& art, const ShipOnBoard& b)
{
    const ShipPlace& s = L.ships[b.index];
    int scale = RowScale(b.row);
    Image work;
    int x, y;
    if (b.orientation == 0) {
        work = ScaledAlphaFrame(art.at(s.file + "_ani.png"), kShipFrames, b.col, scale);
        const Rect& mid = L.cells[b.row - s.size / 2][b.col];
        x = mid.l + ((mid.r - mid.l) >> 1);
        y = L.cells[b.row][b.col].b;
    } else {
        work = ScaledAlphaFrame(art.at(s.file + "_side.png"), 1, 0, scale);
        const Rect& R = L.cells[b.row][b.col];
        x = s.size % 2 ? R.l + ((R.r - R.l) >> 1) : R.l;
        y = R.b;
    }
    // The height of work covers colour and alpha, so half of it is the visible height and the
    // ship's lower edge lands on y.
    AlphaBlit(dst, work, x - work.w / 2, y - work.h / 2, b.opacity);
}

// The size grows with the cell's distance down the screen: a bottom edge at 200 gives 50 + 56 =
// 106 percent. The picture's lower edge sits a quarter of the cell height above the cell's bottom,
// and 10 pixels lower for an explosion. Frames count from 0.
void DrawEffect(Image& dst, const Layout& L, const Image& strip, int n, int frame, int cell, bool explosion)
{
    const Rect& R = L.cells[cell / kFields][cell % kFields];
    int p = R.b * 100 / 400 + 56;
    Image work = ScaledAlphaFrame(strip, n, frame, p);
    int cx = R.l + ((R.r - R.l) >> 1);
    int cy = R.b - ((R.b - R.t) >> 2) + (explosion ? 10 : 0);
    AlphaBlit(dst, work, cx - work.w / 2, cy - work.h / 2, 220);
}

// Holds references to the layout and the pictures, and its fonts point into those pictures, so
// both have to outlive it.
struct Ctx {
    const Layout& L;
    const ImageSet& art;
    Font small, big, bigSel, congrats, gameover;
    Ctx(const Layout& l, const ImageSet& a)
        : L(l), art(a), small(a.at("font_small.png"), kSetSmall), big(a.at("font_big.png"), kSetBig),
          bigSel(a.at("font_big_selected.png"), kSetBig), congrats(a.at("congratulations.png"), kSetCongratulations),
          gameover(a.at("game_over.png"), kSetGameOver)
    {
    }
    const Image& I(const char* n) const { return art.at(n); }
    // Picture and position are looked up separately, so different pictures can share one place:
    // Placement puts either the next or the menu button at "ingamemenu_animation_button".
    void Strip(Image& d, const char* file, const char* key, int frame) const
    {
        const StripPlace& s = L.Strip(key);
        StripFrame(d, I(file), s.n, frame, s.x, s.y);
    }
};

// The seed picks a frame for each of the three animations: 6 gives frames 3, 1 and 7. It must not
// be negative, or a frame could fall below 1. RESUME is drawn faintly while no game is in
// progress, and the selected item is drawn a second time in the other font, over its plain copy.
Image MenuScreen(const Ctx& c, bool inProgress, int selection, int seed)
{
    Image d(kScreenW, kScreenH);
    Blit(d, c.I("mainmenu.png"), 0, 0);
    c.Strip(d, "mainmenu_animation_button.png", "mainmenu_animation_button", 1 + seed % 4);
    c.Strip(d, "mainmenu_animation_buttons.png", "mainmenu_animation_buttons", 1 + seed % 6);
    c.Strip(d, "mainmenu_animation_numbers.png", "mainmenu_animation_numbers", 1 + seed % 8);
    const char* items[4] = {"PLAY", "RESUME", "HELP", "EXIT"};
    for (int i = 0; i < 4; ++i) {
        std::u32string t = U(items[i]);
        int x = kMenuTextX - c.big.Width(t) / 2;
        c.big.Draw(d, x, kMenuTextY[i], t, i == 1 && !inProgress ? 64 : 255);
    }
    std::u32string t = U(items[selection]);
    c.bigSel.Draw(d, kMenuTextX - c.bigSel.Width(t) / 2, kMenuTextY[selection], t);
    return d;
}

Image HelpScreen(const Ctx& c, int page)
{
    const char* const* pages = kHelpPages;
    Image d(kScreenW, kScreenH);
    Blit(d, c.I("help.png"), 0, 0);
    c.Strip(d, "help_button_menu.png", "help_animation_mainbutton", 1);
    c.Strip(d, "help_button_next-prev.png", "help_animation_switch", 1);
    char counter[16];
    // Pages count from 0 in the code and from 1 on the screen.
    std::snprintf(counter, sizeof counter, "%d/2", page + 1);
    c.small.Draw(d, kHelpCounterX, kHelpCounterY, U(counter));
    TextBox(d, c.small, kHelpBox.l, kHelpBox.t, kHelpBox.r, U(pages[page]));
    return d;
}

void Ticker(const Ctx& c, Image& d, const char* text, int x)
{
    c.big.Draw(d, x, kTickerY, U(text), 160);
    // The text is drawn unclipped, then 5 columns of background at either edge are put back over
    // it, so it seems to slide under the frame. These two copies have to come after the text.
    Blit(d, c.I("ingame.png"), 0, 270, 0, 270, 5, 20);
    Blit(d, c.I("ingame.png"), kScreenW - 5, 270, kScreenW - 5, 270, 5, 20);
}

// Must be drawn first, as the background picture would cover anything drawn before it.
void Furniture(const Ctx& c, Image& d, bool harbour, int seaFrame, double sweep)
{
    Blit(d, c.I("ingame.png"), 0, 0);
    if (harbour) Blit(d, c.I("harbour.png"), kHarbourX, kHarbourY);
    StripFrame(d, c.I("ingame_sea.png"), 3, seaFrame, kSeaX, kSeaY);
    AlphaBlit(d, Rotated(c.I("radar.png"), sweep), kSweepX, kSweepY, 128);
}

Image Placement(const Ctx& c, const std::vector<ShipOnBoard>& onBoard, bool allPlaced, int pulse)
{
    Image d(kScreenW, kScreenH);
    Furniture(c, d, true, 1, 35);
    for (int i = 0; i < 5; ++i) {
        bool placed = false;
        // Ships already on the board are left out of the harbour, so each of the five appears in
        // one place.
        for (auto& b : onBoard) placed |= b.index == i;
        if (placed) continue;
        const ShipPlace& s = c.L.ships[i];
        Image w = ScaledAlphaFrame(c.I((s.file + "_ani.png").c_str()), kShipFrames, kShipFrames / 2, c.L.scaleFactorStart);
        AlphaBlit(d, w, s.harbourX, s.harbourY);
    }
    std::vector<ShipOnBoard> sorted = onBoard;
    for (auto& b : sorted) {
        ShipOnBoard x = b;
        // The first entry plays the ship being moved and takes the pulse opacity, so the caller
        // has to list it first. Ships are drawn in the caller's order, later ones on top.
        if (&b == &sorted.front()) x.opacity = pulse;
        DrawBoardShip(d, c.L, c.art, x);
    }
    c.Strip(d, "rotate.png", "aniRotate", 1);
    c.Strip(d, "sound_button.png", "ingamesound_animation_button", 1);
    if (allPlaced) c.Strip(d, "next_ingame.png", "ingamemenu_animation_button", 1);
    else c.Strip(d, "menu_ingame.png", "ingamemenu_animation_button", 1);
    Ticker(c, d, "PLACE YOUR SHIPS BY TAPPING THEM AND MOVING AROUND BY DRAGGING IT WITH YOUR STYLUS", 12);
    return d;
}

// Code 0 draws a miss, 1 a hit, and any other value a destroyed ship. The column comes first here,
// whereas the cell numbers passed to Battle are row * kFields + col.
struct Shot { int col, row, code; };

Image Battle(const Ctx& c, const std::vector<ShipOnBoard>& ships, const std::vector<Shot>& radar, bool explosion,
             int effectCell, int effectFrame, const char* text, int aimCol, int aimRow, const std::vector<int>& shotCells)
{
    Image d(kScreenW, kScreenH);
    Furniture(c, d, false, 2, 210);
    // damage display
    for (auto& b : ships) {
        const ShipPlace& s = c.L.ships[b.index];
        for (int g = 0; g < s.size; ++g)
            if (b.hits & (1u << g)) {
                // Segments are 6 pixels wide, and type serves as the offset of the ship's first
                // one: with type 5, segment 2 is number 7 and lies 42 pixels along, both on the
                // screen and in the damage picture.
                int k = s.type + g;
                Blit(d, c.I("ingame_damage.png"), s.energyX + 6 * k, s.energyY, 6 * k, s.energyY - 3, 6, 17);
            }
    }
    // shot cells of the player's playground, shaded lighter towards the viewer
    for (int i : shotCells) {
        const Rect& R = c.L.cells[i / kFields][i % kFields];
        // Starts at 136 and loses 5 per row, so the first cell of row 4 gets 116.
        int a = 136 - (5 * i) / kFields;
        for (int y = R.t; y < R.b; ++y)
            for (int x = R.l; x < R.r; ++x) d.at(x, y) = Blend(d.at(x, y), 0, a);
    }
    // an explosion is drawn over every ship, a splash between the rows behind and before it
    int effRow = explosion ? kFields : effectCell / kFields;
    // The two loops split the ships at effRow, so each is drawn once. With a splash in row 8,
    // ships in rows 1, 3 and 7 come before it and those in 9 and 11 after it; for an explosion the
    // second loop draws nothing.
    for (auto& b : ships)
        if (b.row < effRow) DrawBoardShip(d, c.L, c.art, b);
    if (explosion) DrawEffect(d, c.L, c.I("explosion_ani.png"), c.L.explosionFrames, effectFrame, effectCell, true);
    else DrawEffect(d, c.L, c.I("miss_target.png"), c.L.missFrames, effectFrame, effectCell, false);
    for (auto& b : ships)
        if (b.row >= effRow) DrawBoardShip(d, c.L, c.art, b);
    for (auto& s : radar) {
        const char* dot = s.code == 0 ? "dot_miss.png" : s.code == 1 ? "dot_hit.png" : "dot_destroy.png";
        AlphaBlit(d, c.I(dot), c.L.gridPosX + DotOffset(s.col), c.L.gridPosY + DotOffset(s.row));
    }
    // A negative column means that no target is being aimed at, and the cursor is left out.
    if (aimCol >= 0)
        AlphaBlit(d, c.I("cursor.png"), c.L.gridPosX + DotOffset(aimCol) - 3, c.L.gridPosY + DotOffset(aimRow) - 3);
    c.Strip(d, "sound_button.png", "ingamesound_animation_button", 1);
    Ticker(c, d, text, 20);
    c.Strip(d, "menu_ingame.png", "ingamemenu_animation_button", 1);
    return d;
}

// Height of a letter on a sine wave around 260. At p = 0 it is 260; at p = 1 the sine stays just
// short of 1, so truncation gives 19 and the letter stands at 279. A full wave takes p about 4
// further, or 40 frames at 0.1 each.
int LetterY(double p) { return 260 - int(std::trunc(std::sin(1.57075 * p) * -20.0)); }

Image GameOver(const Ctx& c, int frames)
{
    Image d(kScreenW, kScreenH);
    Blit(d, c.I("win-lose_screen.png"), 0, 0);
    AlphaBlit(d, c.I("lose_ship.png"), kLoseShipX, kLoseShipY);
    const char* text = "game over";
    int x = -10;
    for (int i = 0; text[i]; ++i) {
        x += 25;
        // Each letter trails the one before it by 0.25, or two and a half frames, which makes the
        // wave run through the text.
        double p = -0.25 * i + 0.1 * frames;
        std::u32string l(1, char32_t(text[i]));
        c.gameover.Draw(d, x, LetterY(p), l);
        // Corrections to the fixed step of 25, made after drawing so they move only the letters
        // that follow. The "m" stands at 65 and the "e" at 96 instead of 90; the space at 121
        // brings the "o" to 131.
        if (text[i] == 'm') x += 6;
        if (text[i] == ' ') x -= 15;
    }
    return d;
}

Image Congratulations(const Ctx& c, int frames, int shipX)
{
    Image d(kScreenW, kScreenH);
    Blit(d, c.I("win-lose_screen.png"), 0, 0);
    AlphaBlit(d, c.I("win_ship.png"), shipX, kWinShipY);
    const char* text = "congratulations";
    int b = -2;
    for (int i = 0; text[i]; ++i) {
        b += 15;
        // An "n" is drawn 2 pixels to the left and the shift is undone below, so the next letter
        // keeps its place: "n" at 41, "g" at 58. An "i" moves 2 to the right and the pen then goes
        // back 4, which closes the gap after it to 11 pixels.
        int x = text[i] == 'n' ? b - 2 : text[i] == 'i' ? b + 2 : b;
        double p = -0.25 * i + 0.1 * frames;
        c.congrats.Draw(d, x, LetterY(p), std::u32string(1, char32_t(text[i])));
        b = x;
        if (text[i] == 'n') b += 2;
        if (text[i] == 'i') b -= 4;
    }
    return d;
}

Image Intro(const Ctx& c)
{
    Image d(kScreenW, kScreenH);
    Blit(d, c.I("introscreen.png"), 0, 0);
    Blit(d, c.I("hourglas.png"), kHourglass.l, kHourglass.t, 0, 0, -1, -1, 255, true);
    return d;
}

} // namespace

// Composes all the screens in memory before writing any. Returns 0 on success, or 1 at the first
// picture that cannot be written, leaving those already written in place.
int WritePreviews(const Layout& L, const ImageSet& art, const std::string& dir)
{
    Ctx c(L, art);
    std::vector<std::pair<std::string, Image>> shots;
    shots.push_back({"intro", Intro(c)});
    shots.push_back({"menu", MenuScreen(c, false, 0, 3)});
    shots.push_back({"menu_resume", MenuScreen(c, true, 1, 6)});
    shots.push_back({"help_page1", HelpScreen(c, 0)});
    shots.push_back({"help_page2", HelpScreen(c, 1)});
    // placement: the carrier picked up in the middle, the battleship laid across
    shots.push_back({"placement_harbour", Placement(c, {{0, 6, 6, 0}, {1, 3, 10, 1}}, false, 170)});
    std::vector<ShipOnBoard> fleet = {{0, 1, 11, 0}, {1, 7, 3, 1}, {2, 9, 9, 0}, {3, 5, 7, 1}, {4, 10, 1, 1}};
    shots.push_back({"placement_all", Placement(c, fleet, true, 255)});
    // The fleet is damaged only now, after the placement screen has been drawn from it intact. The
    // battle screens below share this state, with the fourth ship fully hit and faded.
    fleet[0].hits = 0b000101;
    fleet[2].hits = 0b0011;
    fleet[3].hits = 0b111;
    fleet[3].sunk = true;
    fleet[3].opacity = 120;
    std::vector<Shot> radar = {{2, 3, 0}, {7, 1, 0}, {4, 4, 1}, {4, 5, 1}, {9, 8, 2}, {9, 9, 2}, {9, 10, 2}, {0, 11, 0},
                               {11, 0, 0}, {11, 11, 1}, {6, 9, 0}, {0, 0, 0}};
    std::vector<int> shot = {2 * kFields + 2, 4 * kFields + 8, 6 * kFields + 1, 5 * kFields + 5, 7 * kFields + 5,
                             9 * kFields + 9, 8 * kFields + 9, 10 * kFields + 3, 11 * kFields + 1};
    shots.push_back({"battle_explosion", Battle(c, fleet, radar, true, 11 * kFields + 1, 3, "ENEMY IS FIRING", -1, -1, shot)});
    shots.push_back({"battle_splash", Battle(c, fleet, radar, false, 8 * kFields + 4, 3, "CHOOSE YOUR TARGET", 5, 6, shot)});
    // effects on the far row at their tallest, rising above the sea's far edge
    shots.push_back({"battle_far_splash", Battle(c, fleet, radar, false, 10, 3, "ENEMY IS FIRING", -1, -1, shot)});
    shots.push_back({"battle_far_explosion", Battle(c, fleet, radar, true, 3, 4, "ENEMY IS FIRING", -1, -1, shot)});
    shots.push_back({"game_over", GameOver(c, 7)});
    shots.push_back({"congratulations", Congratulations(c, 5, 28)});
    // effect frames side by side for a closer look
    for (auto& [name, img] : shots) {
        if (!WritePng(img, dir + "/" + name + ".png")) {
            std::fprintf(stderr, "artgen: cannot write preview %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace artgen
