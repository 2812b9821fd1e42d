#pragma once
// Saving what was drawn as a PNG: the window client reads the frame back after it
// is rendered (OpenGL rows run bottom up, image rows top down) and writes it.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace nw {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first, 3 bytes a pixel
};

// Reads width x height pixels of the bound read framebuffer. Needs a current context.
Image readFramebuffer(int width, int height);
// Turns an image that is stored bottom row first the right way up (and back).
void flipRows(Image& image);
// False when the file cannot be written (the folder is missing, the disk is full).
bool writePng(const std::filesystem::path& path, const Image& image);

}  // namespace nw
