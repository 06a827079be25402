// Builds ordered from the command line on the main scene: one line per completed level, the
// same lines for the same seed, a refusal that says why, and an unknown name as a bad argument.
#include "app/GameApp.hpp"
#include "game/persistence/DataLoader.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Morlun::GameData::Loader::DataLoader;

// Each test gets a folder named after the process, so test programs running side by side don't
// share saves. The loader's state is static and outlives a game, so it is reset around each run as
// well as each test.
struct BuildDriverTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("quillstead-build-test-" + std::to_string(::getpid()));
    void SetUp() override { DataLoader::ResetForTests(); }
    void TearDown() override {
        DataLoader::ResetForTests();
        fs::remove_all(folder);
    }
    // The driver's lines of one headless run on a fresh data folder.
    std::vector<std::string> Run(const std::string& dataName, std::vector<std::string> build, double seconds,
                                 uint64_t seed) {
        // A test may call Run twice; without this the second game could start from the first one's
        // loaded data.
        DataLoader::ResetForTests();
        App::Options options;
        options.headless = true;
        options.seconds = seconds;
        options.seed = seed;
        options.seedGiven = true;
        options.dataDir = (folder / dataName).string();
        options.build = std::move(build);
        ::testing::internal::CaptureStdout();
        {
            // The inner scope destroys the game before the captured output is read, so lines
            // printed by Finish or on destruction still count.
            App::GameApp app(options);
            EXPECT_TRUE(app.Start());
            while (app.Running()) app.Frame(1.0 / 30.0);
            app.Finish();
            EXPECT_EQ(app.ExitCode(), 0);
        }
        std::istringstream said(::testing::internal::GetCapturedStdout());
        std::vector<std::string> lines;
        // Keeps the driver's lines by their opening words, so other output can't upset the line
        // counts.
        for (std::string line; std::getline(said, line);)
            if (line.rfind("built ", 0) == 0 || line.rfind("cannot ", 0) == 0 || line.rfind("build orders", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(BuildDriverTest, OrdersOneAfterTheOtherAndASeedRepeatsTheLines) {
    const std::vector<std::string> order = {"Tower", "Axe", "Tower", "WoodStorage"};
    std::vector<std::string> first = Run("a", order, 180, 7);
    // Four orders give one line each, and the summary makes five.
    ASSERT_EQ(first.size(), 5u) << ::testing::PrintToString(first);
    // Tower is refused while Axe is at level 0; the same order succeeds once Axe has been built,
    // so a refusal must not end the queue.
    EXPECT_EQ(first[0], "cannot build Tower: Required Axe lvl 1");
    EXPECT_EQ(first[1].rfind("built Axe level 1 at ", 0), 0u) << first[1];
    EXPECT_EQ(first[2].rfind("built Tower level 1 at ", 0), 0u) << first[2];
    EXPECT_EQ(first[3].rfind("built WoodStorage level 1 at ", 0), 0u) << first[3];
    EXPECT_EQ(first[4], "build orders: 3 levels built, 1 skipped, 0 not completed, 180.0 s of game time");
    // A different folder keeps the first run's save out of the second, leaving the seed as the
    // common input.
    EXPECT_EQ(Run("b", order, 180, 7), first);
}

// The road of one construction for each building of the scene in turn, in the order the
// buildings file lists them: the first seven can each be ordered as soon as the one before is
// done, and every one of them completes its first level within the bounded run.
TEST_F(BuildDriverTest, TheScenesBuildingsInTheirFileOrderEachCompleteALevel) {
    std::ifstream file(Platform::Testing::SourcePath("assets/scenes/buildings.json"));
    ASSERT_TRUE(file) << "assets/scenes/buildings.json";
    const nlohmann::json scene = nlohmann::json::parse(file);
    std::vector<std::string> order;
    for (const nlohmann::json& object : scene.at("objects")) order.push_back(object.at("name").get<std::string>());
    ASSERT_GE(order.size(), 7u);
    order.resize(7);
    ASSERT_EQ(order, (std::vector<std::string>{"Axe", "Tower", "Workbench", "WoodStorage", "Pickaxe", "FoodHut",
                                               "BackpackMaker"}))
        << "the buildings file changed its order: choose the buildings of this run again";

    const std::vector<std::string> lines = Run("d", order, 360, 2);
    ASSERT_EQ(lines.size(), order.size() + 1) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(lines[i].rfind("built " + order[i] + " level 1 at ", 0), 0u) << lines[i];
    EXPECT_EQ(lines.back(), "build orders: 7 levels built, 0 skipped, 0 not completed, 360.0 s of game time");
}

TEST_F(BuildDriverTest, AnUnknownNameIsABadArgument) {
    App::Options options;
    options.headless = true;
    options.dataDir = (folder / "c").string();
    // A valid name comes first, so one unknown name among good ones must be enough to refuse the
    // start.
    options.build = {"Axe", "Castle"};
    ::testing::internal::CaptureStderr();
    App::GameApp app(options);
    EXPECT_FALSE(app.Start());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.ExitCode(), 2);
    EXPECT_NE(said.find("--build: no building named \"Castle\""), std::string::npos) << said;
    EXPECT_NE(said.find("usage: quillstead"), std::string::npos) << said;
}
