#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Writes RGBA8 pixels (rows from the top) to a PNG file; false with a logged error naming the
// file when it cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace Platform
