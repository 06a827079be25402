// The orc demo in a real window: the orc is drawn where the camera looks, and its chop moves it
// between two moments of the same stroke.
#include "app/OrcDemo.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "tests/support/WindowedGame.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> Capture(const fs::path& file, int& width, int& height) {
    std::vector<unsigned char> rgb;
    if (!Platform::SaveScreenshot(file.string())) return rgb;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    if (data) {
        rgb.assign(data, data + width * height * 3);
        stbi_image_free(data);
    }
    return rgb;
}

class OrcDemoScene : public App::Testing::WindowedGame {
protected:
    OrcDemoScene() : WindowedGame("orc-demo", false) {}
};

TEST_F(OrcDemoScene, TheOrcIsInViewAndItsStrokeMovesIt) {
    ASSERT_NO_FATAL_FAILURE(Launch("assets/scenes/orc-demo.json"));
    App::OrcDemo* demo = Engine().FindObjectOfType<App::OrcDemo>();
    ASSERT_NE(demo, nullptr);
    // The chop starts 4.5 s in; its stroke winds up until 0.35 s and hits at 0.58 s. Launch
    // played the first 10 of these 144 frames.
    Frames(144 - 10);
    ASSERT_EQ(demo->StepName(), "chop");
    int width = 0, height = 0;
    const std::vector<unsigned char> windUp = Capture(data / "wind-up.png", width, height);
    Frames(8);
    ASSERT_EQ(demo->StepName(), "chop");
    const std::vector<unsigned char> hit = Capture(data / "hit.png", width, height);
    ASSERT_EQ(windUp.size(), static_cast<size_t>(540 * 960 * 3));
    ASSERT_EQ(hit.size(), windUp.size());

    // The orc's olive skin (darker than the grass) and ivory tusks are in the middle of the
    // picture, and a good part of it differs between the two moments.
    int skin = 0, ivory = 0, changed = 0;
    for (int y = 200; y < 800; ++y)
        for (int x = 60; x < 480; ++x) {
            const unsigned char* a = &windUp[static_cast<size_t>((y * width + x) * 3)];
            const unsigned char* b = &hit[static_cast<size_t>((y * width + x) * 3)];
            if (a[1] > a[0] + 25 && a[1] > a[2] + 40 && a[1] < 170 && x > 100 && x < 420) ++skin;
            if (a[0] > 200 && a[1] > 190 && a[2] > 150 && a[2] < 225 && a[0] > a[2] + 15) ++ivory;
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
        }
    EXPECT_GT(skin, 420 * 600 / 20) << "less than 5% of the middle is orc skin";
    EXPECT_GT(ivory, 8);
    EXPECT_GT(changed, 420 * 600 / 50) << "fewer than 2% of the pixels changed between the wind-up and the hit";
}

}  // namespace
