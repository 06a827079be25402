#pragma once

#include "platform/render/DrawList2D.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform {

// A named picture in the atlas. Border (left, bottom, right, top, in atlas pixels) is the part
// that keeps its size when the sprite is stretched (nine-slice).
struct Sprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    glm::vec4 uv{0.0f};  // u0, v0 (top-left), u1, v1 (bottom-right)
    glm::vec4 border{0.0f};
};

// The one texture every widget draws from: sprites painted at start-up and glyphs rasterised on
// first use, packed in shelves. Owned by the interface service; the renderer uploads it whenever
// its version changes.
class UiAtlas {
public:
    explicit UiAtlas(int size = 2048);

    const ImageRGBA& Image() const { return _image; }
    int Size() const { return _image.width; }

    // Reserves a w × h area with a one-pixel gap around it; false when the atlas is full.
    bool Allocate(int width, int height, int& x, int& y);
    // Writes an area, rows from the top, 4 bytes a pixel.
    void Write(int x, int y, int width, int height, const uint8_t* rgba);
    glm::vec4 UvOf(int x, int y, int width, int height) const;

    // Paints a sprite by evaluating paint(px, py) → premultiplied-free RGBA in 0..1 for each pixel
    // centre (coordinates in 0..width, 0..height, y down).
    const Sprite* AddSprite(const std::string& name, int width, int height,
                            const std::function<glm::vec4(float, float)>& paint, glm::vec4 border = glm::vec4(0.0f));
    const Sprite* FindSprite(std::string_view name) const;
    // A texel of plain white: untextured quads sample it so that all widgets share one texture.
    glm::vec2 WhiteUv() const { return _whiteUv; }

private:
    ImageRGBA _image;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    glm::vec2 _whiteUv{0.0f};
    std::unordered_map<std::string, Sprite> _sprites;
};

}  // namespace Platform
