// The demo scene in a real window: it draws the sky, the button and the panel where the scene
// puts them, a tap on the button moves the panel to its next colour, and the toggle switches the
// rain.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include "platform/input/InputQueue.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "tests/support/WindowedGame.hpp"

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Mean colour of the 5 × 5 block around a pixel, so a raindrop does not decide a test.
    glm::vec3 At(int x, int y) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const unsigned char* p = &rgb[static_cast<size_t>((py * width + px) * 3)];
                sum += glm::vec3(p[0], p[1], p[2]);
                ++n;
            }
        return sum / static_cast<float>(n);
    }
};

Picture Capture(const fs::path& file) {
    Picture picture;
    if (!Platform::SaveScreenshot(file.string())) return picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (data) {
        picture.rgb.assign(data, data + picture.width * picture.height * 3);
        stbi_image_free(data);
    }
    return picture;
}

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

class DemoScene : public App::Testing::WindowedGame {
protected:
    DemoScene() : WindowedGame("demo", false) {}
};

TEST_F(DemoScene, DrawsTheSkyButtonAndPanelAndATapChangesThePanel) {
    ASSERT_NO_FATAL_FAILURE(Launch("assets/scenes/demo.json"));
    Picture before = Capture(data / "before.png");
    ASSERT_EQ(before.width, 540);
    ASSERT_EQ(before.height, 960);
    glm::vec3 sky = before.At(8, 8);
    EXPECT_GT(sky.b, 180.0f);
    EXPECT_GT(sky.b, sky.r + 30.0f) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    // The button is drawn in its orange (#E0913A) at its rectangle.
    EXPECT_LT(Distance(before.At(100, 500), glm::vec3(0xE0, 0x91, 0x3A)), 40.0f);
    // The panel starts slate blue-grey: blue above red, little green.
    glm::vec3 panelBefore = before.At(65, 452);
    EXPECT_GT(panelBefore.b, panelBefore.r);

    Platform::InputQueue::Get().Tap(155, 517);
    Frames(3);
    Picture after = Capture(data / "after.png");
    glm::vec3 panelAfter = after.At(65, 452);
    // Next colour #3A6E4A: the green rises, the blue no longer leads.
    EXPECT_GT(panelAfter.g, panelBefore.g + 25.0f) << panelBefore.g << " -> " << panelAfter.g;
    EXPECT_GT(panelAfter.g, panelAfter.b);

    // The toggle stops the rain, and starts it again.
    auto* rain = Engine().Find("Rain")->GetComponent<Platform::ParticleSystem>();
    ASSERT_TRUE(rain->IsPlaying());
    Platform::InputQueue::Get().Tap(72, 587);
    Frames(1);
    EXPECT_FALSE(rain->IsPlaying());
    Platform::InputQueue::Get().Tap(72, 587);
    Frames(1);
    EXPECT_TRUE(rain->IsPlaying());
}

}  // namespace

// Mesa's software driver keeps a few allocations for the life of the process after its context
// is gone; leak reports from it say nothing about this code, so this test program does not ask
// for them.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
