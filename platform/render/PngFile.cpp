#include "platform/render/PngFile.hpp"

#include "platform/core/Log.hpp"

// The implementation is compiled here rather than linked: the browser build has no libstb.
// Its warnings are the library's own, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace Platform {

bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Error("Screenshot: nothing to write to '" + path + "'");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        Log::Error("Screenshot: cannot write '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace Platform
