// PNG files the plain way, through libspng: reading what the game and the generators wrote, and making
// the pictures tests give the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;   // 0x00RRGGBB
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool Valid() const { return width > 0 && height > 0; }
};

// Four bytes per pixel, row after row.
struct RgbaImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// false when the bytes are no PNG file libspng decodes.
bool DecodePng(const std::string& png, RgbaImage& image);
// The file's pixels without their alpha; an image that is not Valid() when the file is missing or broken.
Image LoadPng(const std::string& path);

// Raw rows in the PNG's own sample format (colour type and bit depth as in its header), with a palette
// for the indexed types; no bytes when they cannot be encoded.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, uint8_t colourType, uint8_t depth,
                               const std::vector<uint8_t>& raw, const std::vector<uint32_t>& palette = {});
