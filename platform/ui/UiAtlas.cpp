/*
 * Packs pictures into one square RGBA image and remembers where the named ones lie. AddSprite
 * takes the full path: Allocate picks an area on the current shelf, the paint function is sampled
 * into a temporary buffer, Write copies that buffer into the image, and UvOf turns the area into
 * texture coordinates. Code with ready pixels can call Allocate and then Write itself; Write
 * expects an area that lies inside the image.
 */
#include "platform/ui/UiAtlas.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform {

UiAtlas::UiAtlas(int size) {
    _image.width = size;
    _image.height = size;
    _image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    int x = 0, y = 0;
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    if (Allocate(4, 4, x, y)) {
        Write(x, y, 4, 4, white.data());
        // The middle of the 4 × 4 block, two texels from its edges, so filtered sampling still
        // reads pure white. With the block at 0, 0 and size 2048 this is 2 / 2048 on both axes.
        _whiteUv = glm::vec2((x + 2.0f) / size, (y + 2.0f) / size);
    }
}

bool UiAtlas::Allocate(int width, int height, int& x, int& y) {
    const int gap = 1;
    int size = _image.width;
    if (width + gap > size || height + gap > size) return false;
    // A full row closes the shelf at its tallest entry. In a 2048 image with _shelfX at 2040, a
    // width of 10 needs 2051, so the area opens a new shelf at x 0.
    if (_shelfX + width + gap > size) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + gap > size) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + gap;
    _shelfHeight = std::max(_shelfHeight, height + gap);
    return true;
}

void UiAtlas::Write(int x, int y, int width, int height, const uint8_t* rgba) {
    for (int row = 0; row < height; ++row)
        std::memcpy(&_image.pixels[(static_cast<size_t>(y + row) * _image.width + x) * 4],
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    ++_image.version;
}

glm::vec4 UiAtlas::UvOf(int x, int y, int width, int height) const {
    float s = static_cast<float>(_image.width);
    return {x / s, y / s, (x + width) / s, (y + height) / s};
}

const Sprite* UiAtlas::AddSprite(const std::string& name, int width, int height,
                                 const std::function<glm::vec4(float, float)>& paint, glm::vec4 border) {
    int x = 0, y = 0;
    if (!Allocate(width, height, x, y)) {
        Log::Error("Interface atlas is full: sprite '" + name + "' was not added");
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Four samples a pixel smooth the edges of shapes whose paint functions are hard-edged.
    const float offsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            glm::vec4 sum(0.0f);
            for (const auto& o : offsets) {
                glm::vec4 c = paint(px + o[0], py + o[1]);
                // Colours are averaged weighted by alpha so that edges do not darken.
                sum += glm::vec4(glm::vec3(c) * c.a, c.a);
            }
            glm::vec4 c = sum / 4.0f;
            // Undoes the alpha weighting. Two opaque red samples out of four give c = (0.5, 0, 0,
            // 0.5), stored as full red with alpha 128. A fully transparent pixel would divide by
            // zero, so it becomes white.
            glm::vec3 rgb = c.a > 1e-6f ? glm::vec3(c) / c.a : glm::vec3(1.0f);
            uint8_t* out = &pixels[(static_cast<size_t>(py) * width + px) * 4];
            auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            out[0] = byte(rgb.r);
            out[1] = byte(rgb.g);
            out[2] = byte(rgb.b);
            out[3] = byte(c.a);
        }
    }
    Write(x, y, width, height, pixels.data());
    Sprite sprite;
    sprite.name = name;
    sprite.x = x;
    sprite.y = y;
    sprite.width = width;
    sprite.height = height;
    sprite.uv = UvOf(x, y, width, height);
    sprite.border = border;
    // Adding a name again overwrites its record in place, so pointers returned earlier show the
    // new sprite. The map keeps element addresses when it grows.
    return &(_sprites[name] = sprite);
}

const Sprite* UiAtlas::FindSprite(std::string_view name) const {
    auto it = _sprites.find(std::string(name));
    return it == _sprites.end() ? nullptr : &it->second;
}

}  // namespace Platform
