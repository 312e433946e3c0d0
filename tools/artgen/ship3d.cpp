#include "ship3d.h"

#include "image.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
using Foot = std::vector<std::pair<double, double>>;

Foot BoxFoot(double x0, double x1, double y0, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Foot EllipseFoot(double cx, double cy, double rx, double ry, int n = 14) {
  Foot f;
  for (int i = 0; i < n; ++i) {
    double a = 2 * kPi * i / n;
    f.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return f;
}

// Hull outline: square-ish stern at x 0, fine bow at x len.
Foot HullFoot(double len, double hb, double sternHalf, double bowStart, bool pointedStern = false) {
  Foot f;
  const int n = 8;
  // starboard side, stern to bow
  if (pointedStern) {
    for (int i = 0; i <= n; ++i) {
      double t = 1.0 - double(i) / n;
      f.push_back({len * bowStart * 0.35 * (1 - t), -hb * (1 - std::pow(t, 2.2))});
    }
  } else {
    f.push_back({0, -sternHalf});
  }
  for (int i = 0; i < n; ++i) {
    double t = double(i) / n;
    double x = len * (bowStart + (1 - bowStart) * t);
    f.push_back({x, -hb * (1 - std::pow(t, 1.9))});
  }
  f.push_back({len, 0});
  for (int i = n - 1; i >= 0; --i) {
    double t = double(i) / n;
    double x = len * (bowStart + (1 - bowStart) * t);
    f.push_back({x, hb * (1 - std::pow(t, 1.9))});
  }
  if (pointedStern) {
    for (int i = n; i >= 0; --i) {
      double t = 1.0 - double(i) / n;
      f.push_back({len * bowStart * 0.35 * (1 - t), hb * (1 - std::pow(t, 2.2))});
    }
  } else {
    f.push_back({0, sternHalf});
  }
  return f;
}

Foot Scaled(const Foot& f, double sx, double sy, double cx = 0) {
  Foot r;
  for (auto [x, y] : f) r.push_back({cx + (x - cx) * sx, y * sy});
  return r;
}

struct Builder {
  ShipModel m;
  void Add(Foot f, double z0, double z1, uint32_t c, int order = 1, int tex = 0, double alpha = 1.0) {
    Prism p;
    p.foot = std::move(f);
    p.z0 = z0;
    p.z1 = z1;
    p.colour = c;
    p.order = order;
    p.texture = tex;
    p.alpha = alpha;
    m.parts.push_back(std::move(p));
  }
  void Box(double x0, double x1, double y0, double y1, double z0, double z1, uint32_t c, int tex = 0) {
    Add(BoxFoot(x0, x1, y0, y1), z0, z1, c, 1, tex);
  }
  void Cyl(double cx, double cy, double r, double z0, double z1, uint32_t c, int n = 12) {
    Add(EllipseFoot(cx, cy, r, r, n), z0, z1, c, 1);
  }
  // A gun turret with two barrels pointing forward (dir 1) or aft (-1).
  void Turret(double cx, double r, double z0, double h, int dir, uint32_t c) {
    Foot f;
    for (int i = 0; i < 12; ++i) {
      double a = 2 * kPi * i / 12;
      double x = std::cos(a) * r, y = std::sin(a) * r * 0.85;
      if (x * dir < 0) x *= 1.25;   // longer back of the gun house
      f.push_back({cx + x, y});
    }
    Add(f, z0, z0 + h, c, 1);
    double len = r * 2.2;
    for (double y : {-r * 0.35, r * 0.35}) {
      double xa = cx + dir * r * 0.6, xb = cx + dir * (r * 0.6 + len);
      Box(std::min(xa, xb), std::max(xa, xb), y - 0.45, y + 0.45, z0 + h * 0.45, z0 + h * 0.45 + 0.9, 0x4a5057);
    }
  }
  void Hull(double len, double hb, double freeboard, uint32_t upper, uint32_t lower, double bowStart = 0.72,
            bool pointedStern = false) {
    Foot f = HullFoot(len, hb, hb * 0.8, bowStart, pointedStern);
    Add(Scaled(HullFoot(len + 3, hb * 1.45, hb * 1.25, bowStart, pointedStern), 1, 1, 0), 0.0, 0.05, 0xE8F4FF, 0, 4,
        0.45);
    Add(Scaled(f, 0.995, 0.93, len / 2), -0.6, 1.0, 0x8a2a22, 0, 1);
    Add(Scaled(f, 0.998, 0.97, len / 2), 1.0, freeboard * 0.45, lower, 0, 1);
    Add(f, freeboard * 0.45, freeboard, upper, 0, 1);
  }
};

constexpr uint32_t kHullGrey = 0x6f7c88, kHullDark = 0x58636e, kSuper = 0x8a96a1, kDeckGrey = 0x7c848b;
constexpr uint32_t kTeak = 0x8c7357, kGlass = 0x1d3347, kDark = 0x2f353b;

}   // namespace

ShipModel BuildShip(int type, double L) {
  Builder b;
  b.m.length = L;
  switch (type) {
    case 0: {   // aircraft carrier
      double hb = 9.5;
      b.m.beam = 2 * 13.5;
      b.Hull(L, hb, 8, kHullGrey, kHullDark, 0.78);
      Foot deck = {{-1, -12.5},    {L * 0.80, -13},  {L - 4, -7},      {L - 1, 0}, {L - 4, 6},
                   {L * 0.58, 11}, {L * 0.32, 13.5}, {L * 0.08, 11.5}, {-1, 10}};
      b.Add(deck, 8, 9.6, 0x50565c, 0, 2);
      // deck markings
      b.Box(1, L - 6, -0.5, 0.5, 9.6, 9.7, 0xd9dde0);
      for (int i = 0; i < 9; ++i) {
        double x = L * 0.05 + i * L * 0.035;
        b.Box(x, x + L * 0.018, 2.0 + i * 0.95, 2.8 + i * 0.95, 9.6, 9.7, 0xe2c34a);
      }
      b.Box(L * 0.88, L * 0.93, -6, 6, 9.6, 9.7, 0xd9dde0);
      // island
      b.Box(L * 0.56, L * 0.72, -12.8, -8.5, 9.6, 19, kSuper);
      b.Box(L * 0.58, L * 0.70, -12.6, -8.7, 19, 21.5, kGlass, 3);
      b.Box(L * 0.60, L * 0.66, -12.2, -9.2, 21.5, 24, kDark);
      b.Box(L * 0.635, L * 0.65, -11, -10.3, 24, 32, 0x9aa5ae);
      b.Box(L * 0.62, L * 0.665, -13.5, -7.8, 29, 29.8, 0x9aa5ae);
      // aircraft parked on deck
      const double planes[4][2] = {{0.14, 4}, {0.26, -4}, {0.84, 3}, {0.9, -4}};
      for (auto& p : planes) {
        double x = L * p[0], y = p[1];
        b.Box(x - 4.5, x + 4.5, y - 0.8, y + 0.8, 9.6, 10.8, 0x9aa3aa);
        b.Box(x - 1, x + 1.2, y - 4.2, y + 4.2, 10.0, 10.5, 0x8d969e);
        b.Box(x - 4.5, x - 3.4, y - 1.8, y + 1.8, 10.0, 10.5, 0x8d969e);
      }
      break;
    }
    case 1: {   // battleship
      double hb = 10;
      b.m.beam = 2 * hb;
      b.Hull(L, hb, 6, kHullGrey, kHullDark, 0.7);
      b.Add(Scaled(HullFoot(L, hb - 0.8, hb * 0.8 - 0.8, 0.7), 0.985, 1, L / 2), 6, 6.4, kTeak, 0, 2);
      b.Turret(L * 0.2, 5.2, 6.4, 3.8, -1, 0x7d8893);
      b.Cyl(L * 0.62, 0, 4.3, 6.4, 9.4, 0x6c7782);
      b.Turret(L * 0.62, 5.2, 9.4, 3.8, 1, 0x7d8893);
      b.Turret(L * 0.75, 5.2, 6.4, 3.8, 1, 0x7d8893);
      b.Box(L * 0.30, L * 0.38, -4.8, 4.8, 6.4, 12, kSuper);
      b.Box(L * 0.325, L * 0.34, -0.6, 0.6, 12, 24, 0x9aa5ae);
      b.Cyl(L * 0.43, 0, 3.4, 6.4, 19, 0x66707a);
      b.Cyl(L * 0.43, 0, 3.5, 19, 20.5, 0x22262a);
      b.Box(L * 0.47, L * 0.58, -5.8, 5.8, 6.4, 14, kSuper);
      b.Box(L * 0.50, L * 0.575, -4.2, 4.2, 14, 16.5, kSuper);
      b.Box(L * 0.505, L * 0.58, -4.0, 4.0, 16.5, 18.2, kGlass, 3);
      b.Box(L * 0.525, L * 0.545, -0.7, 0.7, 18.2, 32, 0x9aa5ae);
      b.Box(L * 0.52, L * 0.55, -5.5, 5.5, 28, 28.8, 0x9aa5ae);
      for (double x : {0.36, 0.45, 0.53})
        for (double y : {-8.2, 8.2}) b.Box(L * x - 2, L * x + 2, y - 1.2, y + 1.2, 6.4, 8.2, 0x77828d);
      break;
    }
    case 2: {   // frigate
      double hb = 7.5;
      b.m.beam = 2 * hb;
      b.Hull(L, hb, 6, kHullGrey, kHullDark, 0.68);
      b.Add(Scaled(HullFoot(L, hb - 0.6, hb * 0.8 - 0.6, 0.68), 0.99, 1, L / 2), 6, 6.3, kDeckGrey, 0, 2);
      b.Box(L * 0.02, L * 0.28, -6, 6, 6.3, 6.4, 0x5c6268);
      b.Box(L * 0.08, L * 0.22, -0.4, 0.4, 6.4, 6.5, 0xd9dde0);
      b.Box(L * 0.28, L * 0.40, -5.5, 5.5, 6.3, 11.5, kSuper);
      b.Box(L * 0.40, L * 0.68, -5.5, 5.5, 6.3, 12.5, kSuper);
      b.Box(L * 0.60, L * 0.68, -5.2, 5.2, 10.5, 12.2, kGlass, 3);
      b.Box(L * 0.42, L * 0.50, -2.8, 2.8, 12.5, 17, 0x626c75);
      b.Box(L * 0.42, L * 0.50, -2.9, 2.9, 17, 18, 0x22262a);
      b.Box(L * 0.55, L * 0.585, -0.6, 0.6, 12.5, 25, 0x9aa5ae);
      b.Cyl(L * 0.567, 0, 1.9, 23.5, 26.5, 0xd6dadd, 10);
      b.Box(L * 0.54, L * 0.60, -4, 4, 21, 21.7, 0x9aa5ae);
      b.Turret(L * 0.82, 2.6, 6.3, 2.4, 1, 0x8b96a0);
      break;
    }
    case 3: {   // submarine
      double hb = 5.5;
      b.m.beam = 2 * hb;
      Foot f = HullFoot(L, hb, hb, 0.7, true);
      b.Add(Scaled(HullFoot(L + 4, hb * 1.5, hb * 1.5, 0.7, true), 1, 1, 0), 0, 0.05, 0xE8F4FF, 0, 4, 0.45);
      b.Add(f, -0.4, 2.2, 0x323b44, 0, 1);
      b.Add(Scaled(f, 0.96, 0.72, L / 2), 2.2, 3.6, 0x3d4852, 0, 1);
      b.Add(EllipseFoot(L * 0.62, 0, L * 0.075, 1.9), 3.6, 11, 0x39434d, 1, 0);
      b.Box(L * 0.60, L * 0.645, -5.2, 5.2, 8.6, 9.2, 0x2c343b);
      b.Box(L * 0.615, L * 0.625, -0.3, 0.3, 11, 15, 0x8d979f);
      b.Box(L * 0.6, L * 0.607, -0.25, 0.25, 11, 13.5, 0x8d979f);
      b.Box(L * 0.0, L * 0.04, -0.5, 0.5, 2.0, 6.5, 0x2c343b);
      break;
    }
    default: {   // minesweeper
      double hb = 6;
      b.m.beam = 2 * hb;
      b.Hull(L, hb, 5.5, 0x7a8792, 0x606c77, 0.66);
      b.Add(Scaled(HullFoot(L, hb - 0.6, hb * 0.8 - 0.6, 0.66), 0.99, 1, L / 2), 5.5, 5.8, kDeckGrey, 0, 2);
      b.Box(L * 0.42, L * 0.74, -4.4, 4.4, 5.8, 11, kSuper);
      b.Box(L * 0.66, L * 0.74, -4.2, 4.2, 9.2, 10.8, kGlass, 3);
      b.Box(L * 0.56, L * 0.60, -0.6, 0.6, 11, 19, 0x9aa5ae);
      b.Box(L * 0.54, L * 0.62, -3.5, 3.5, 16.5, 17.1, 0x9aa5ae);
      b.Cyl(L * 0.18, 0, 2.6, 5.8, 8.2, 0x4f575e);
      b.Cyl(L * 0.06, -3, 1.3, 5.8, 7.6, 0xd8782a, 8);
      b.Cyl(L * 0.06, 3, 1.3, 5.8, 7.6, 0xd8782a, 8);
      b.Turret(L * 0.87, 1.8, 5.8, 1.8, 1, 0x8b96a0);
      break;
    }
  }
  return b.m;
}

namespace {

struct Cam {
  Vec3 right, up, fwd;
  double cp, sp, cr, sr;
  const View* v;
};

Cam MakeCam(const View& v) {
  Cam c;
  double a = v.azimuth * kPi / 180, e = v.elevation * kPi / 180;
  c.fwd = {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), -std::sin(e)};
  c.right = {std::sin(a), -std::cos(a), 0};
  c.up = {std::cos(a) * std::sin(e), std::sin(a) * std::sin(e), std::cos(e)};
  c.cp = std::cos(v.pitch * kPi / 180);
  c.sp = std::sin(v.pitch * kPi / 180);
  c.cr = std::cos(v.roll * kPi / 180);
  c.sr = std::sin(v.roll * kPi / 180);
  c.v = &v;
  return c;
}

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Attitude(const Cam& c, Vec3 p) {
  // bow up about the stern, then roll about the keel
  Vec3 q{p.x * c.cp - p.z * c.sp, p.y, p.x * c.sp + p.z * c.cp};
  return {q.x, q.y * c.cr - q.z * c.sr, q.y * c.sr + q.z * c.cr};
}

// Screen position (x right, y up, unscaled) and depth of an attitude-applied point.
void Project(const Cam& c, const Vec3& p, double& sx, double& sy, double& depth) {
  sx = Dot(p, c.right);
  sy = Dot(p, c.up);
  depth = Dot(p, c.fwd);
  const View& v = *c.v;
  if (v.columnWarp) {
    double e = v.elevation * kPi / 180;
    double yg = p.x * std::sin(e);
    double factor = 1 - v.taper * yg;
    double yc = yg - v.taper * yg * yg / 2;
    sx = sx * factor + v.lean * yc;
    sy = yc + (sy - yg) * factor;
    depth -= sx * v.lean * 0.8;
  }
}

struct Face {
  std::vector<Vec3> pts;   // attitude applied
  Vec3 normal;
  uint32_t colour;
  int texture;
  double alpha;
};

std::vector<Vec3> ClipBelow(const std::vector<Vec3>& poly, double zc) {
  std::vector<Vec3> out;
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec3& a = poly[i];
    const Vec3& b = poly[(i + 1) % n];
    bool ia = a.z >= zc, ib = b.z >= zc;
    if (ia) out.push_back(a);
    if (ia != ib) {
      double t = (zc - a.z) / (b.z - a.z);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, zc});
    }
  }
  return out;
}

std::vector<Face> PrismFaces(const Cam& c, const Prism& p) {
  std::vector<Face> faces;
  size_t n = p.foot.size();
  auto P = [&](size_t i, double z) { return Attitude(c, {p.foot[i].first, p.foot[i].second, z}); };
  auto N = [&](Vec3 nn) { return Attitude(c, nn); };
  Face top{{}, N({0, 0, 1}), p.colour, p.texture, p.alpha};
  for (size_t i = 0; i < n; ++i) top.pts.push_back(P(i, p.z1));
  Face bottom{{}, N({0, 0, -1}), p.colour, p.texture, p.alpha};
  for (size_t i = n; i-- > 0;) bottom.pts.push_back(P(i, p.z0));
  if (p.texture != 4) {
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      double dx = p.foot[j].first - p.foot[i].first, dy = p.foot[j].second - p.foot[i].second;
      double len = std::hypot(dx, dy);
      if (len < 1e-9) continue;
      Face s{
          {P(i, p.z0), P(j, p.z0), P(j, p.z1), P(i, p.z1)}, N({dy / len, -dx / len, 0}), p.colour, p.texture, p.alpha};
      faces.push_back(s);
    }
    faces.push_back(bottom);
  }
  faces.push_back(top);
  return faces;
}

double Area(const std::vector<std::pair<double, double>>& q) {
  double a = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    auto [x0, y0] = q[i];
    auto [x1, y1] = q[(i + 1) % q.size()];
    a += x0 * y1 - x1 * y0;
  }
  return a / 2;
}

uint32_t Shade(uint32_t c, double k) {
  auto ch = [&](int sh) {
    double v = ((c >> sh) & 255) * k;
    return uint32_t(std::clamp(v, 0.0, 255.0)) << sh;
  };
  return ch(16) | ch(8) | ch(0);
}

void DrawFace(cairo_t* cr, const Cam& c, const Face& f, double ox, double oy, double scale, double waterClip) {
  std::vector<Vec3> pts = f.pts;
  if (waterClip > -1e8) {
    pts = ClipBelow(pts, waterClip);
    if (pts.size() < 3) return;
  }
  std::vector<std::pair<double, double>> q;
  for (auto& p : pts) {
    double sx, sy, d;
    Project(c, p, sx, sy, d);
    q.push_back({sx, sy});
  }
  if (f.texture != 4 && Area(q) <= 1e-6) return;
  cairo_new_path(cr);
  for (size_t i = 0; i < q.size(); ++i) {
    double x = ox + q[i].first * c.v->scale, y = oy - q[i].second * c.v->scale;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  if (f.texture == 4) {
    SetRgb(cr, f.colour, f.alpha);
    cairo_fill(cr);
    return;
  }
  // light from the upper left, in camera space
  Vec3 n{Dot(f.normal, c.right), Dot(f.normal, c.up), -Dot(f.normal, c.fwd)};
  Vec3 l{-0.45, 0.72, 0.53};
  double lam = std::max(0.0, n.x * l.x + n.y * l.y + n.z * l.z);
  double k = 0.52 + 0.62 * lam;
  uint32_t col = Shade(f.colour, k);
  if (f.texture == 3) {
    SetRgb(cr, col, f.alpha);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x9fd0ff, 0.25 + 0.3 * lam);
    cairo_fill(cr);
    return;
  }
  // a soft gradient across the face gives the plating some body
  double minY = 1e9, maxY = -1e9;
  for (auto& p : q) {
    minY = std::min(minY, p.second);
    maxY = std::max(maxY, p.second);
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, oy - maxY * c.v->scale, 0, oy - minY * c.v->scale);
  AddStop(g, 0, Shade(col, 1.12), f.alpha);
  AddStop(g, 1, Shade(col, 0.86), f.alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetRgb(cr, Shade(col, 0.55), 0.45 * f.alpha);
  cairo_set_line_width(cr, 0.5 * c.v->scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  if (f.texture == 2 && std::fabs(f.normal.z) > 0.5) {
    // planking lines along the ship on decks seen from above
    cairo_save(cr);
    cairo_new_path(cr);
    for (size_t i = 0; i < q.size(); ++i) {
      double x = ox + q[i].first * c.v->scale, y = oy - q[i].second * c.v->scale;
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    double z = pts[0].z;
    for (double yy = -16; yy <= 16; yy += 1.6) {
      double ax, ay, bx, by, d;
      Project(c, {-2, yy, z}, ax, ay, d);
      Project(c, {400.0, yy, z}, bx, by, d);
      cairo_move_to(cr, ox + ax * c.v->scale, oy - ay * c.v->scale);
      cairo_line_to(cr, ox + bx * c.v->scale, oy - by * c.v->scale);
    }
    SetRgb(cr, 0x000000, 0.12);
    cairo_set_line_width(cr, 0.35 * c.v->scale);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

}   // namespace

Bounds ShipBounds(const ShipModel& m, const View& v) {
  Cam c = MakeCam(v);
  Bounds b;
  for (const Prism& p : m.parts) {
    if (p.texture == 4) continue;
    for (auto [x, y] : p.foot) {
      for (double z : {p.z0, p.z1}) {
        Vec3 q = Attitude(c, {x, y, z});
        if (q.z < v.waterClip) q.z = v.waterClip;
        double sx, sy, d;
        Project(c, q, sx, sy, d);
        b.x0 = std::min(b.x0, sx * v.scale);
        b.x1 = std::max(b.x1, sx * v.scale);
        b.y0 = std::min(b.y0, -sy * v.scale);
        b.y1 = std::max(b.y1, -sy * v.scale);
      }
    }
  }
  return b;
}

void DrawShip(cairo_t* cr, const ShipModel& m, const View& v, double ox, double oy) {
  Cam c = MakeCam(v);
  struct Item {
    double depth;
    size_t index;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < m.parts.size(); ++i) {
    const Prism& p = m.parts[i];
    if (p.order == 0) continue;
    double cx = 0, cy = 0;
    for (auto [x, y] : p.foot) {
      cx += x;
      cy += y;
    }
    cx /= double(p.foot.size());
    cy /= double(p.foot.size());
    double sx, sy, d;
    Project(c, Attitude(c, {cx, cy, p.z0}), sx, sy, d);
    items.push_back({d, i});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  std::vector<size_t> order;
  for (size_t i = 0; i < m.parts.size(); ++i)
    if (m.parts[i].order == 0) order.push_back(i);
  for (auto& it : items) order.push_back(it.index);
  for (size_t idx : order) {
    std::vector<Face> faces = PrismFaces(c, m.parts[idx]);
    // far faces of one prism first
    std::vector<std::pair<double, size_t>> fd;
    for (size_t i = 0; i < faces.size(); ++i) {
      double d = 0;
      for (auto& p : faces[i].pts) {
        double sx, sy, dd;
        Project(c, p, sx, sy, dd);
        d += dd;
      }
      fd.push_back({d / double(faces[i].pts.size()), i});
    }
    std::stable_sort(fd.begin(), fd.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [d, i] : fd) DrawFace(cr, c, faces[i], ox, oy, v.scale, v.waterClip);
  }
}

}   // namespace artgen
