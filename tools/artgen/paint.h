// Shared drawing for the naval look: steel and brass panels, rivets, the sea, lettering.
#pragma once

#include "image.h"

#include <cairo.h>

namespace artgen {

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with `pattern` and releases the pattern; `keepPath` leaves the path for a
// stroke to follow.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern, bool keepPath = false);
// Brushed steel panel with a bevelled rim.
void SteelPanel(cairo_t* cr, double x, double y, double w, double h, double r, uint64_t seed, double shade = 1.0);
// Polished brass frame or plate.
void BrassPlate(cairo_t* cr, double x, double y, double w, double h, double r);
// A recessed dark screen (radar glass, read-outs).
void Screen(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t tint);
void Rivet(cairo_t* cr, double x, double y, double r = 1.6);
void RivetRow(cairo_t* cr, double x0, double y0, double x1, double y1, double step);
// Open sea with swell lines and glints; horizonY for the sky's edge (or below the top).
void Sea(cairo_t* cr, double x, double y, double w, double h, uint64_t seed, double phase, double perspective);
void Sky(cairo_t* cr, double x, double y, double w, double h, uint32_t top, uint32_t bottom);
// Lettering with a dark rim; align 0 left, 1 centre, 2 right. Returns its width.
double Letters(cairo_t* cr, const char* text, double x, double y, double size, const char* font, uint32_t top,
               uint32_t bottom, uint32_t rim, double rimWidth, int align = 1);
// Fine noise over the whole canvas region, for texture.
void Grain(cairo_t* cr, double x, double y, double w, double h, uint64_t seed, double amount);
void Glow(cairo_t* cr, double x, double y, double r, uint32_t colour, double alpha);

}   // namespace artgen
