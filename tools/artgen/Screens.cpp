// Full-screen backgrounds and the pictures that belong to one screen: intro, main menu,
// help, the battle screen with its sea, harbour and damage display, and the end screens.
#include "Art.h"
#include "Paint.h"
#include "Ship3D.h"
#include "Ships.h"

#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

void DeckPlating(cairo_t* cr, double w, double h, uint64_t seed)
{
    SteelPanel(cr, 0, 0, w, h, 0, seed, 0.62);
    // plate seams with rivets
    for (double y = 40; y < h; y += 80) {
        SetRgb(cr, 0x0b1016, 0.6);
        cairo_rectangle(cr, 0, y, w, 1);
        cairo_fill(cr);
        SetRgb(cr, 0xb9c4ce, 0.25);
        cairo_rectangle(cr, 0, y + 1, w, 1);
        cairo_fill(cr);
    }
}

// The radar glass with the computer's 12 x 12 grid, drawn on the dots' 10.4-pixel pitch.
void RadarGlass(cairo_t* cr, const Layout& L)
{
    double x0 = kSweepX, y0 = kSweepY, s = L.sweepSize;
    BrassPlate(cr, x0 - 2, y0 - 2, s + 4, s + 4, 7);
    Screen(cr, x0 + 1, y0 + 1, s - 2, s - 2, 5, 0x0f4a22);
    double vx = L.RadarVisualX(), vy = L.RadarVisualY(), pitch = 10.4;
    cairo_save(cr);
    RoundedRect(cr, x0 + 1, y0 + 1, s - 2, s - 2, 5);
    cairo_clip(cr);
    double cx = x0 + s / 2.0, cy = y0 + s / 2.0;
    for (int r = 1; r <= 4; ++r) {
        cairo_arc(cr, cx, cy, r * 17.5, 0, 2 * kPi);
        SetRgb(cr, 0x5cff8a, 0.10);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    for (int k = 0; k <= kFields; ++k) {
        double a = k == 0 || k == kFields ? 0.55 : 0.28;
        SetRgb(cr, 0x6dff9a, a);
        cairo_set_line_width(cr, 0.8);
        cairo_move_to(cr, vx + k * pitch, vy);
        cairo_line_to(cr, vx + k * pitch, vy + kFields * pitch);
        cairo_move_to(cr, vx, vy + k * pitch);
        cairo_line_to(cr, vx + kFields * pitch, vy + k * pitch);
        cairo_stroke(cr);
    }
    // cell centre ticks
    for (int r = 0; r < kFields; ++r)
        for (int c = 0; c < kFields; ++c) {
            SetRgb(cr, 0x6dff9a, 0.18);
            cairo_rectangle(cr, vx + c * pitch + 4.7, vy + r * pitch + 4.7, 1, 1);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    for (double px : {x0 + 4.0, x0 + s - 4.0})
        for (double py : {y0 + 4.0, y0 + s - 4.0}) Rivet(cr, px, py, 1.4);
}

// One lamp of the damage display, 6 x 17 pixels; lit green when intact, red when hit.
void DamageCell(cairo_t* cr, double x, double y, bool hit)
{
    SetRgb(cr, 0x0a0e12);
    cairo_rectangle(cr, x, y, 6, 17);
    cairo_fill(cr);
    uint32_t c = hit ? 0xff3a1e : 0x42e86a;
    uint32_t d = hit ? 0x6a0c04 : 0x0d4a1c;
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + 6, y);
    AddStop(g, 0, d);
    AddStop(g, 0.45, c);
    AddStop(g, 1, d);
    RoundedRect(cr, x + 1, y + 1.5, 4, 14, 1.2);
    FillWith(cr, g);
    SetRgb(cr, 0xffffff, hit ? 0.35 : 0.25);
    cairo_rectangle(cr, x + 2, y + 2.5, 1, 5);
    cairo_fill(cr);
    if (hit) {
        // soot cracks over the lamp
        SetRgb(cr, 0x1a0400, 0.8);
        cairo_set_line_width(cr, 0.7);
        cairo_move_to(cr, x + 1, y + 6); cairo_line_to(cr, x + 3.5, y + 9); cairo_line_to(cr, x + 2, y + 12);
        cairo_line_to(cr, x + 5, y + 15);
        cairo_stroke(cr);
    }
}

void FleetPanel(cairo_t* cr, const Layout& L)
{
    double x = 145, y = 1, w = 93, h = 152;
    SteelPanel(cr, x, y, w, h, 5, 77, 0.9);
    RivetRow(cr, x + 4, y + 4, x + w - 4, y + 4, 10);
    RivetRow(cr, x + 4, y + h - 4, x + w - 4, y + h - 4, 10);
    Screen(cr, x + 4, y + 8, w - 8, 10, 2, 0x0b1c2a);
    Letters(cr, "FLEET STATUS", x + w / 2, y + 16.5, 7.5, "DejaVuSans-Bold.ttf", 0xd6ecff, 0x8fb8d8, 0x000000, 0, 1);
    ShipGeometry g = Geometry(L);
    for (auto& s : L.ships) {
        // recess for the row, the ship's silhouette and its lamps
        double bx = s.energyX + 6 * s.type;
        Screen(cr, x + 4, s.energyY - 2, w - 8, 21, 3, 0x0c2233);
        ShipModel m = BuildShip(s.type, ShipLength(g, s.size));
        View v = SideView(g);
        v.elevation = 8;
        v.scale = 0.30;
        Bounds b = ShipBounds(m, v);
        double right = bx - 3;
        double left = right - (b.x1 - b.x0);
        if (left < x + 6) {
            v.scale *= (right - x - 6) / (b.x1 - b.x0);
            b = ShipBounds(m, v);
            left = right - (b.x1 - b.x0);
        }
        DrawShip(cr, m, v, left - b.x0, s.energyY + 13);
        for (int k = s.type; k < 6; ++k) DamageCell(cr, s.energyX + 6 * k, s.energyY, false);
    }
    Letters(cr, "DAMAGE", x + w / 2, y + h - 9, 6.5, "DejaVuSans-Bold.ttf", 0xe8c27a, 0xb08a3a, 0x000000, 0, 1);
}

void BottomBar(cairo_t* cr, const Layout& L)
{
    // ticker glass and the button bay
    Screen(cr, 5, 271, 230, 19, 3, 0x07202e);
    SteelPanel(cr, 0, 290, kScreenW, 30, 0, 91, 0.75);
    for (const char* k : {"ingamemenu_animation_button", "aniRotate", "ingamesound_animation_button"}) {
        Rect r = L.Strip(k).Hit();
        RoundedRect(cr, r.l - 2, r.t - 2, r.r - r.l + 4, r.b - r.t + 4, 5);
        SetRgb(cr, 0x06090c, 0.9);
        cairo_fill(cr);
    }
    // the rotate button's bay is covered by a name plate while the button is not shown
    Rect r = L.Strip("aniRotate").Hit();
    SteelPanel(cr, r.l, r.t, r.r - r.l, r.b - r.t, 4, 93, 0.9);
    Letters(cr, "TIDEWAR", (r.l + r.r) / 2.0, r.t + 16, 8, "DejaVuSerif-Bold.ttf", 0xe8c27a, 0xa07830, 0x101010, 1.5, 1);
    Rivet(cr, r.l + 5, (r.t + r.b) / 2.0);
    Rivet(cr, r.r - 5, (r.t + r.b) / 2.0);
}

Image Ingame(const Layout& L)
{
    Canvas c(kScreenW, kScreenH);
    DeckPlating(c.cr, kScreenW, kScreenH, 5);
    RadarGlass(c.cr, L);
    FleetPanel(c.cr, L);
    // the sea's brass rim
    BrassPlate(c.cr, kSeaX - 3, kSeaY - 3, L.seaW + 6, L.seaH + 6, 4);
    Sea(c.cr, kSeaX, kSeaY, L.seaW, L.seaH, 11, 0, 1);
    BottomBar(c.cr, L);
    return Flatten(c);
}

// One frame of the sea with the player's playground on it, in perspective.
Image SeaFrame(const Layout& L, int frame)
{
    Canvas c(L.seaW, L.seaH);
    cairo_t* cr = c.cr;
    cairo_translate(cr, -kSeaX, -kSeaY);
    Sea(cr, kSeaX, kSeaY, L.seaW, L.seaH, 300, frame / 3.0, 1);
    // haze towards the horizon
    cairo_pattern_t* hz = cairo_pattern_create_linear(0, kSeaY, 0, kSeaY + 30);
    AddStop(hz, 0, 0x9cc8e8, 0.45);
    AddStop(hz, 1, 0x9cc8e8, 0.0);
    cairo_rectangle(cr, kSeaX, kSeaY, L.seaW, 30);
    FillWith(cr, hz);
    double top = L.rowTopY[0], bottom = L.rowTopY[kFields];
    // a faint chequer so each cell reads as a cell
    for (int r = 0; r < kFields; ++r)
        for (int col = 0; col < kFields; ++col) {
            if ((r + col) % 2) continue;
            double y0 = L.rowTopY[r], y1 = L.rowTopY[r + 1];
            cairo_move_to(cr, L.ColumnX(col, y0), y0);
            cairo_line_to(cr, L.ColumnX(col + 1, y0), y0);
            cairo_line_to(cr, L.ColumnX(col + 1, y1), y1);
            cairo_line_to(cr, L.ColumnX(col, y1), y1);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.55, 0.8, 1.0, 0.06);
            cairo_fill(cr);
        }
    cairo_set_line_width(cr, 0.8);
    for (int r = 0; r <= kFields; ++r) {
        double y = L.rowTopY[r];
        double a = r == 0 || r == kFields ? 0.75 : 0.32 + 0.2 * r / kFields;
        cairo_set_source_rgba(cr, 0.7, 0.92, 1.0, a);
        cairo_move_to(cr, L.ColumnX(0, y), y + 0.5);
        cairo_line_to(cr, L.ColumnX(kFields, y), y + 0.5);
        cairo_stroke(cr);
    }
    for (int col = 0; col <= kFields; ++col) {
        double a = col == 0 || col == kFields ? 0.75 : 0.36;
        cairo_set_source_rgba(cr, 0.7, 0.92, 1.0, a);
        for (double y = top; y < bottom; y += 1) {
            if (y == top) cairo_move_to(cr, L.ColumnX(col, y), y);
            else cairo_line_to(cr, L.ColumnX(col, y), y);
        }
        cairo_line_to(cr, L.ColumnX(col, bottom), bottom);
        cairo_stroke(cr);
    }
    // corner marks of the board
    for (int col : {0, kFields})
        for (double y : {top, bottom}) {
            SetRgb(cr, 0xe8f6ff, 0.9);
            cairo_arc(cr, L.ColumnX(col, y), y, 1.4, 0, 2 * kPi);
            cairo_fill(cr);
        }
    return Flatten(c);
}

Image Harbour(const Layout& L)
{
    int w = L.harbour.r - L.harbour.l, h = L.harbour.b - L.harbour.t;
    Canvas c(w, h);
    cairo_t* cr = c.cr;
    Sea(cr, 0, 0, w, h, 41, 0.2, 0);
    cairo_pattern_t* dk = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(dk, 0, 0x000000, 0.0);
    AddStop(dk, 1, 0x000000, 0.35);
    cairo_set_source(cr, dk);
    cairo_paint(cr);
    cairo_pattern_destroy(dk);
    // far shore: warehouses, cranes and a lighthouse
    SetRgb(cr, 0x3b3f3a);
    cairo_rectangle(cr, 0, 0, w, 22);
    cairo_fill(cr);
    Rng rng(5);
    for (double x = 2; x < w - 6; x += 22) {
        double bh = 9 + rng.Uniform() * 6, bw = 16 + rng.Uniform() * 4;
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 20 - bh, 0, 20);
        AddStop(g, 0, 0x9a8a78);
        AddStop(g, 1, 0x5e5246);
        cairo_rectangle(cr, x, 20 - bh, bw, bh);
        FillWith(cr, g);
        SetRgb(cr, 0x7a3a2a);
        cairo_move_to(cr, x - 1, 20 - bh);
        cairo_line_to(cr, x + bw / 2, 20 - bh - 4);
        cairo_line_to(cr, x + bw + 1, 20 - bh);
        cairo_fill(cr);
        for (double wx = x + 2; wx < x + bw - 2; wx += 4) {
            SetRgb(cr, 0xffd77a, 0.8);
            cairo_rectangle(cr, wx, 20 - bh + 3, 1.5, 2);
            cairo_fill(cr);
        }
    }
    // quay edge of the far shore
    SetRgb(cr, 0x8c8f8a);
    cairo_rectangle(cr, 0, 20, w, 4);
    cairo_fill(cr);
    SetRgb(cr, 0x202428);
    cairo_rectangle(cr, 0, 24, w, 1.5);
    cairo_fill(cr);
    // cranes
    for (double cx : {40.0, 128.0}) {
        SetRgb(cr, 0xd8a02a);
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, cx, 22); cairo_line_to(cr, cx, 2); cairo_line_to(cr, cx + 22, 6);
        cairo_move_to(cr, cx, 4); cairo_line_to(cr, cx - 7, 7);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, cx + 18, 5.5); cairo_line_to(cr, cx + 18, 14);
        cairo_stroke(cr);
    }
    // lighthouse on the breakwater
    SetRgb(cr, 0xeeeeea);
    cairo_move_to(cr, w - 14, 22); cairo_line_to(cr, w - 11, 3); cairo_line_to(cr, w - 7, 3); cairo_line_to(cr, w - 4, 22);
    cairo_fill(cr);
    SetRgb(cr, 0xc02820);
    cairo_rectangle(cr, w - 12.5, 9, 7, 3); cairo_rectangle(cr, w - 13.3, 15, 8.6, 3);
    cairo_fill(cr);
    Glow(cr, w - 9, 3, 9, 0xfff2b0, 0.8);

    // finger piers between the berths, the middle pier and the near quay
    int quay = h - 14;
    auto concrete = [&](double x0, double y0, double x1, double y1, bool across) {
        if (x1 - x0 < 2 || y1 - y0 < 2) return;
        cairo_pattern_t* g = across ? cairo_pattern_create_linear(0, y0, 0, y1) : cairo_pattern_create_linear(x0, 0, x1, 0);
        AddStop(g, 0, 0x6b6e6a);
        AddStop(g, 0.5, 0xaaaca4);
        AddStop(g, 1, 0x5a5d59);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        FillWith(cr, g);
        Grain(cr, x0, y0, x1 - x0, y1 - y0, uint64_t(x0 * 7 + y0), 0.12);
        SetRgb(cr, 0x14181c, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, x0 - 0.5, y0 - 0.5, x1 - x0 + 1, y1 - y0 + 1);
        cairo_stroke(cr);
    };
    auto bollards = [&](double x0, double x1, double y) {
        for (double x = x0 + 4; x < x1 - 2; x += 12) {
            SetRgb(cr, 0x1f2327);
            cairo_arc(cr, x, y, 1.3, 0, 2 * kPi);
            cairo_fill(cr);
        }
    };
    int pierTop = L.harbourPierY, pierBottom = L.harbourPierY + 7;
    const std::vector<std::vector<int>> rows = {{0, 1, 2}, {3, 4}};
    for (size_t r = 0; r < rows.size(); ++r) {
        double top = r == 0 ? 26 : pierBottom, bottom = r == 0 ? pierTop : quay;
        std::vector<double> edges = {0};
        for (int i : rows[r]) {
            Rect b = L.ships[i].Berth(L.scaleFactorStart);
            edges.push_back(b.l - L.harbour.l - 2);
            edges.push_back(b.r - L.harbour.l + 2);
        }
        edges.push_back(w);
        for (size_t k = 0; k + 1 < edges.size(); k += 2) {
            double x0 = edges[k], x1 = edges[k + 1], m = (x1 - x0) * 0.22;
            if (k != 0) x0 += m;
            if (k + 2 != edges.size()) x1 -= m;
            double len = (bottom - top) * (k == 0 || k + 2 == edges.size() ? 0.85 : 0.7);
            concrete(x0, bottom - len, x1, bottom, false);
        }
    }
    concrete(0, pierTop, w, pierBottom, true);
    bollards(0, w, pierTop + 3.5);
    // near quay with bollards, a hazard edge and painted berth numbers
    concrete(0, quay, w, h, true);
    bollards(0, w, quay + 4);
    SetRgb(cr, 0xf0c020);
    for (double y : {double(quay), double(pierBottom) - 2})
        for (double x = 0; x < w; x += 8) {
            cairo_move_to(cr, x, y); cairo_line_to(cr, x + 4, y); cairo_line_to(cr, x + 2, y + 2);
            cairo_line_to(cr, x - 2, y + 2);
            cairo_fill(cr);
        }
    int n = 1;
    for (auto& s : L.ships) {
        Rect b = s.Berth(L.scaleFactorStart);
        double cx = (b.l + b.r) / 2.0 - L.harbour.l;
        char num[16];
        std::snprintf(num, sizeof num, "%d", n++);
        double y = s.type < 3 ? pierBottom + 0.5 : h - 2.5;
        Letters(cr, num, cx, y, 7.5, "DejaVuSans-Bold.ttf", 0xffffff, 0xd0d0d0, 0x202020, 1.5, 1);
    }
    // steel frame of the harbour view
    cairo_set_line_width(cr, 2);
    RoundedRect(cr, 1, 1, w - 2, h - 2, 3);
    SetRgb(cr, 0x2c343c);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    SetRgb(cr, 0xa9b6c2);
    cairo_stroke(cr);
    return Flatten(c);
}

Image Damage(const Layout& L)
{
    Canvas c(L.damage.r, L.damage.b);
    SetRgb(c.cr, 0x0a0e12);
    cairo_paint(c.cr);
    // each piece is cut three rows above where it is drawn
    for (auto& s : L.ships)
        for (int k = s.type; k < 6; ++k) DamageCell(c.cr, 6 * k, s.energyY - 3, true);
    return Flatten(c);
}

// Dusk sea panorama shared by menu art and end screens.
void Panorama(cairo_t* cr, double w, double horizon, double h, uint64_t seed, uint32_t skyTop, uint32_t skyLow)
{
    Sky(cr, 0, 0, w, horizon, skyTop, skyLow);
    Glow(cr, w * 0.72, horizon - 4, 60, 0xffb060, 0.45);
    Glow(cr, w * 0.72, horizon - 4, 14, 0xfff0c0, 0.9);
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        double cx = rng.Uniform() * w, cy = rng.Uniform() * horizon * 0.8, rw = 20 + rng.Uniform() * 40;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1, 0.22);
        cairo_arc(cr, 0, 0, rw, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.12, 0.18 + 0.15 * rng.Uniform());
        cairo_fill(cr);
    }
    Sea(cr, 0, horizon, w, h - horizon, seed + 1, 0, 1);
    cairo_pattern_t* refl = cairo_pattern_create_linear(w * 0.6, 0, w * 0.84, 0);
    AddStop(refl, 0, 0xffa050, 0);
    AddStop(refl, 0.5, 0xffa050, 0.3);
    AddStop(refl, 1, 0xffa050, 0);
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    FillWith(cr, refl);
}

Image MainMenu(const Layout& L)
{
    Canvas c(kScreenW, kScreenH);
    cairo_t* cr = c.cr;
    Panorama(cr, kScreenW, 98, 125, 21, 0x0a1630, 0xc8683a);
    ShipGeometry g = Geometry(L);
    ShipModel bs = BuildShip(1, ShipLength(g, 5));
    View v;
    v.azimuth = 120; v.elevation = 10; v.scale = 1.05;
    DrawShip(cr, bs, v, 70, 106);
    Letters(cr, "TIDEWAR", 120, 44, 40, "DejaVuSerif-Bold.ttf", 0xfff0b0, 0xc08020, 0x1a0c00, 4, 1);
    Letters(cr, "NAVAL  BATTLE  COMMAND", 120, 60, 8.5, "DejaVuSans-Bold.ttf", 0xdfefff, 0x9fc0dd, 0x000000, 2, 1);
    // console
    SteelPanel(cr, 0, 122, kScreenW, 198, 0, 33, 0.85);
    RivetRow(cr, 6, 127, 234, 127, 12);
    RivetRow(cr, 6, 314, 234, 314, 12);
    BrassPlate(cr, 56, 134, 98, 130, 6);
    Screen(cr, 60, 138, 90, 122, 4, 0x0b2236);
    for (int i = 0; i < 4; ++i) {
        double y = kMenuTextY[i];
        RoundedRect(cr, 64, y - 4, 82, 21, 3);
        SetRgb(cr, 0x16344e, 0.9);
        cairo_fill_preserve(cr);
        SetRgb(cr, 0x5f88aa, 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // instrument column for the animated read-outs
    SteelPanel(cr, 158, 136, 76, 126, 5, 34, 1.0);
    for (const char* k : {"mainmenu_animation_numbers", "mainmenu_animation_buttons", "mainmenu_animation_button"}) {
        Rect r = L.Strip(k).Hit();
        RoundedRect(cr, r.l - 2, r.t - 2, r.r - r.l + 4, r.b - r.t + 4, 3);
        SetRgb(cr, 0x05080b);
        cairo_fill(cr);
    }
    Letters(cr, "FIRE", 196, 254, 7, "DejaVuSans-Bold.ttf", 0xe8c27a, 0xb08a3a, 0x000000, 0, 1);
    for (double y : {142.0, 256.0}) { Rivet(cr, 163, y); Rivet(cr, 229, y); }
    Letters(cr, "v1.0", 230, 306, 7, "DejaVuSans.ttf", 0x9fb0c0, 0x7f90a0, 0x000000, 0, 2);
    return Flatten(c);
}

Image Intro(const Layout& L)
{
    Canvas c(kScreenW, kScreenH);
    cairo_t* cr = c.cr;
    Panorama(cr, kScreenW, 210, kScreenH, 61, 0x02050e, 0x3a3050);
    // searchlights
    for (int i = 0; i < 3; ++i) {
        double bx = 40 + i * 80;
        cairo_move_to(cr, bx, 212);
        cairo_line_to(cr, bx - 30 + i * 25, 0);
        cairo_line_to(cr, bx + 10 + i * 25, 0);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 212, 0, 0);
        AddStop(g, 0, 0xcfe6ff, 0.22);
        AddStop(g, 1, 0xcfe6ff, 0.0);
        FillWith(cr, g);
    }
    ShipGeometry g = Geometry(L);
    ShipModel cv = BuildShip(0, ShipLength(g, 6));
    View v;
    v.azimuth = 55; v.elevation = 14; v.scale = 0.85;
    DrawShip(cr, cv, v, 20, 236);
    ShipModel bs = BuildShip(1, ShipLength(g, 5));
    View v2;
    v2.azimuth = 120; v2.elevation = 8; v2.scale = 0.6;
    DrawShip(cr, bs, v2, 150, 214);
    Letters(cr, "TIDEWAR", 120, 80, 40, "DejaVuSerif-Bold.ttf", 0xfff4c0, 0xc08020, 0x140800, 5, 1);
    Letters(cr, "NAVAL  COMMAND", 120, 104, 11, "DejaVuSans-Bold.ttf", 0xe6f2ff, 0x9fc0dd, 0x000000, 2.5, 1);
    BrassPlate(cr, kHourglass.l - 12, kHourglass.t - 8, 50, 51, 8);
    Screen(cr, kHourglass.l - 8, kHourglass.t - 4, 42, 43, 6, 0x14283c);
    Letters(cr, "LOADING", 127, 204, 8, "DejaVuSans-Bold.ttf", 0xe6f2ff, 0x9fc0dd, 0x000000, 2, 1);
    cairo_pattern_t* vg = cairo_pattern_create_radial(120, 160, 90, 120, 160, 220);
    AddStop(vg, 0, 0x000000, 0);
    AddStop(vg, 1, 0x000000, 0.55);
    cairo_set_source(cr, vg);
    cairo_paint(cr);
    cairo_pattern_destroy(vg);
    return Flatten(c);
}

Image Help(const Layout& L)
{
    Canvas c(kScreenW, kScreenH);
    cairo_t* cr = c.cr;
    DeckPlating(cr, kScreenW, kScreenH, 71);
    BrassPlate(cr, kHelpBox.l - 12, kHelpBox.t - 12, kHelpBox.r - kHelpBox.l + 26, 242, 7);
    Screen(cr, kHelpBox.l - 8, kHelpBox.t - 8, kHelpBox.r - kHelpBox.l + 18, 234, 5, 0x0d2a44);
    // chart lines under the text
    cairo_save(cr);
    cairo_rectangle(cr, kHelpBox.l - 8, kHelpBox.t - 8, kHelpBox.r - kHelpBox.l + 18, 234);
    cairo_clip(cr);
    for (double x = kHelpBox.l; x < kHelpBox.r + 10; x += 20) {
        SetRgb(cr, 0x6fa8d8, 0.08);
        cairo_rectangle(cr, x, kHelpBox.t - 8, 1, 234);
        cairo_fill(cr);
    }
    for (double y = kHelpBox.t; y < kHelpBox.t + 230; y += 20) {
        SetRgb(cr, 0x6fa8d8, 0.08);
        cairo_rectangle(cr, kHelpBox.l - 8, y, kHelpBox.r - kHelpBox.l + 18, 1);
        cairo_fill(cr);
    }
    // compass rose, faint, in the lower right of the chart
    double cx = 170, cy = 215;
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4, r = i % 2 ? 14 : 26;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - 0.2) * 6, cy + std::sin(a - 0.2) * 6);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        cairo_close_path(cr);
        SetRgb(cr, 0x8fc0e8, 0.12);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 20, 0, 2 * kPi);
    SetRgb(cr, 0x8fc0e8, 0.12);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    SteelPanel(cr, 0, 288, kScreenW, 32, 0, 72, 0.75);
    Rect m = L.Strip("help_animation_mainbutton").Hit();
    RoundedRect(cr, m.l - 2, m.t - 2, m.r - m.l + 4, m.b - m.t + 4, 5);
    SetRgb(cr, 0x06090c, 0.9);
    cairo_fill(cr);
    for (double x : {6.0, 234.0}) { Rivet(cr, x, 6); Rivet(cr, x, 282); }
    return Flatten(c);
}

Image WinLose(const Layout&)
{
    Canvas c(kScreenW, kScreenH);
    cairo_t* cr = c.cr;
    Panorama(cr, kScreenW, 112, kScreenH, 81, 0x141a3a, 0xe07a3a);
    // the letters' band: a darker swell so the words stand out
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 225, 0, 320);
    AddStop(g, 0, 0x000000, 0);
    AddStop(g, 0.3, 0x000000, 0.35);
    AddStop(g, 1, 0x000000, 0.55);
    cairo_rectangle(cr, 0, 225, kScreenW, 95);
    FillWith(cr, g);
    return Flatten(c);
}

} // namespace

void DrawScreens(const Layout& L, ImageSet& out)
{
    out["introscreen.png"] = Intro(L);
    out["mainmenu.png"] = MainMenu(L);
    out["help.png"] = Help(L);
    out["ingame.png"] = Ingame(L);
    std::vector<Image> sea;
    for (int f = 0; f < 3; ++f) sea.push_back(SeaFrame(L, f));
    out["ingame_sea.png"] = Strip(sea);
    out["harbour.png"] = Harbour(L);
    out["ingame_damage.png"] = Damage(L);
    out["win-lose_screen.png"] = WinLose(L);
}

} // namespace artgen
