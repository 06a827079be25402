// The browser build compiles the host's header-only libraries with Emscripten's clang and
// libc++; these cases fail when a header set is reached wrongly (host C headers pulled in,
// fmt not header-only) or when the toolchain is set up without what the code relies on
// (catchable exceptions, coroutines).

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#if __has_include(<coroutine>)
#include <coroutine>
namespace Coro = std;
#else
#include <experimental/coroutine>
namespace Coro = std::experimental;
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(WebToolchain, JsonParseErrorIsCatchable) {
    // With exceptions off this aborts the module instead of reaching the handler.
    bool caught = false;
    // The text ends right after the colon, so the parser meets the end of input where a value must
    // follow.
    try {
        (void)nlohmann::json::parse(R"({"level": )");
    } catch (const nlohmann::json::parse_error& error) {
        caught = true;
        EXPECT_NE(std::string(error.what()).find("parse error"), std::string::npos);
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(nlohmann::json::parse(R"({"a":[1,2]})")["a"][1].get<int>(), 2);
}

TEST(WebToolchain, FmtFormatsWithoutItsLibrary) {
    // The 7 is right-aligned in three columns, so its two padding spaces follow the literal one.
    EXPECT_EQ(fmt::format("{} of {:>3}", "wood", 7), "wood of   7");
    EXPECT_EQ(fmt::format("{:.2f}", 2.5), "2.50");
}

TEST(WebToolchain, GlmTransforms) {
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 3.0f));
    // With w at 1 the translation applies and the origin lands on (1, 2, 3); with w at 0 it would
    // not move.
    const glm::vec4 moved = move * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(moved.y, 2.0f);
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(3.0f, 4.0f, 0.0f)), 5.0f);
}

TEST(WebToolchain, CliParsesAndRejects) {
    CLI::App app{"probe"};
    int seed = 0;
    app.add_option("--seed", seed);
    std::vector<std::string> good{"--seed", "42"};
    // CLI11 takes a vector's arguments from the back, so the list must be handed over reversed,
    // here as "42", "--seed".
    std::reverse(good.begin(), good.end());
    app.parse(good);
    EXPECT_EQ(seed, 42);
    std::vector<std::string> bad{"--seed", "many"};
    std::reverse(bad.begin(), bad.end());
    EXPECT_THROW(app.parse(bad), CLI::ParseError);
}

TEST(WebToolchain, StbWritesPng) {
    const unsigned char pixels[4 * 2 * 2] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::vector<unsigned char> png;
    // stb passes the encoded bytes to the callback, perhaps in several pieces, so each is appended
    // to the vector behind context. The last argument is the row stride: 2 pixels of 4 bytes.
    const int ok = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            const auto* bytes = static_cast<const unsigned char*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, 2, 2, 4, pixels, 2 * 4);
    ASSERT_NE(ok, 0);
    // A PNG opens with an eight-byte signature; asserting the size first keeps the indexing below
    // in range.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
}

struct Counter {
    struct promise_type {
        int Value = 0;
        Counter get_return_object() { return Counter{Coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not run until the first resume, so the caller must resume before reading
        // Value.
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() can still be asked and the
        // destructor has a frame to destroy.
        Coro::suspend_always final_suspend() noexcept { return {}; }
        Coro::suspend_always yield_value(int value) {
            Value = value;
            return {};
        }
        void return_void() {}
        // Passes an exception from the body on to whoever called resume.
        void unhandled_exception() { throw; }
    };
    Coro::coroutine_handle<promise_type> Handle;
    ~Counter() {
        if (Handle) Handle.destroy();
    }
};

Counter CountTo(int last) {
    for (int i = 1; i <= last; ++i) co_yield i;
}

TEST(WebToolchain, CoroutinesResumeInOrder) {
    Counter counter = CountTo(3);
    std::vector<int> seen;
    // The first resume reaches the yield of 1. The fourth runs off the end of the loop, and done()
    // is checked before Value is read, so the 3 still stored there is not added twice.
    for (counter.Handle.resume(); !counter.Handle.done(); counter.Handle.resume()) {
        seen.push_back(counter.Handle.promise().Value);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
