// The guide's "Adding a building" steps, done on a copy of the game's content: a level list, an
// object in the buildings scene made of the building's own component, model and placements and
// the common parts' templates, and its name in the buildings manager's list. The copy goes when
// the test ends; the shipped content is never touched.
#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameManagerState.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/ShopComponent.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/game/AllComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

void WriteJson(const fs::path& path, const json& value) {
    std::ofstream(path) << value.dump(1);
}

// Every "Old/..." and "Old:..." reference in value, and the name itself, now name the new object.
json Renamed(const json& value, const std::string& from, const std::string& to) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == from) return to;
        if (text.rfind(from + "/", 0) == 0 || text.rfind(from + ":", 0) == 0) return to + text.substr(from.size());
        return value;
    }
    json out = value;
    if (value.is_array() || value.is_object())
        for (auto it = out.begin(); it != out.end(); ++it) *it = Renamed(*it, from, to);
    return out;
}

struct AddingABuildingTest : ::testing::Test {
    fs::path content = fs::temp_directory_path() / ("quillstead-new-building-" + std::to_string(::getpid()));
    Platform::Testing::TestWorld world;

    void SetUp() override {
        RegisterAllComponents();
        fs::copy(Platform::Testing::SourcePath("assets"), content, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(content); }
};

TEST_F(AddingABuildingTest, ALevelListAModelAndTheTemplatesMakeABuildingThePlayerCanBuild) {
    // 1. The level list: its name, its picture and what each level costs.
    json levels = ReadJson(content / "data/buildings/totem.json");
    levels["buildingName"] = "Shed";
    levels["buildLevelInfos"][0].erase("reqiuredBuilding");
    levels["buildLevelInfos"][0].erase("requiredLevel");
    WriteJson(content / "data/buildings/shed.json", levels);

    // 2. The object: a copy of the totem under its own name and place, its level list, and the
    // common parts (ground blocks, construction table) as copies of the templates.
    json scene = ReadJson(content / "scenes/buildings.json");
    json shed;
    for (const json& object : scene["objects"])
        if (object["name"] == "Totem") shed = Renamed(object, "Totem", "Shed");
    ASSERT_TRUE(shed.is_object());
    shed["position"] = {6.5, 0, -9};
    shed["components"][0]["buildLevelsInfo"] = "../data/buildings/shed.json";
    int templated = 0;
    for (const json& child : shed["children"]) templated += child.contains("template") ? 1 : 0;
    EXPECT_EQ(templated, 3) << "the totem's blocks and table are copies of GroundBlock and BuildingTable";
    scene["objects"].insert(scene["objects"].end() - 2, shed);

    // 3. Its place in the buildings manager's list, which is the building list's order.
    for (json& object : scene["objects"])
        if (object["name"] == "Buildings") object["components"][0]["buildings"].push_back("Shed");
    WriteJson(content / "scenes/buildings.json", scene);

    Platform::PrefsStore::Install(world.GetEngine(), world.DataDir());
    Platform::LoadSceneFile(world.GetEngine(), (content / "scenes/main.json").string());
    auto* gameManager = world.GetEngine().FindObjectOfType<GameManager>();
    ASSERT_NE(gameManager, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return gameManager->Initialized(); }, 30));
    auto* manager = world.GetEngine().FindObjectOfType<BuildingsManager>();
    BuildingHandler& handler = manager->Buildings().back();
    ASSERT_NE(handler.Building(), nullptr);
    EXPECT_EQ(handler.Building()->Name(), "Shed");
    EXPECT_EQ(handler.BuildingName(), "Shed");

    // The list shows it, and ordering it shows its own construction table.
    auto* list = world.GetEngine().FindObjectOfType<Game::UI::Screen::BuildingListScreenUI>();
    ASSERT_NE(list, nullptr);
    bool listed = false;
    for (const auto& entry : list->ShopComponents()) listed = listed || (entry && entry->Handler() == &handler);
    EXPECT_TRUE(listed);
    GameManagerState::IsTest = true;
    handler.SelectToBuilding();
    EXPECT_EQ(handler.Building()->ActiveBuildProccess(), BuildingState::ReadyToBuild);
    Platform::GameObject* table = world.GetEngine().Find("Shed/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->ActiveSelf());
    EXPECT_FALSE(world.GetEngine().Find("Totem/Table")->ActiveSelf());
}

}  // namespace
