#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/core/RegisterGameComponents.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "game/resources/world/BerriesTreeController.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/resources/world/OreResource.hpp"
#include "game/resources/world/SeaResource.hpp"
#include "game/resources/world/TreeController.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "tests/game/resources/world/WorldTestScene.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Platform;
using Morlun::GameData::Loader::DataLoader;

namespace {

// The world fragment as the main scene assembles it: beside the unit templates and the sounds.
struct WorldSceneTest : WorldTestScene {
    GameResourceManager* manager = nullptr;

    void SetUp() override {
        LoadSaveData();
        LoadSceneText(world.GetEngine(), R"({ "include": ["units.json", "sound.json", "world.json"] })",
                      Platform::Testing::SourcePath("assets/scenes/world-assembled.json"));
        world.Step();
        manager = &Get<GameResourceManager>("GameResourceManager");
    }

    static std::string Kind(const BaseContiniouslyResource& source) {
        if (dynamic_cast<const TreeController*>(&source)) return "tree";
        if (dynamic_cast<const BerriesTreeController*>(&source)) return "bush";
        if (dynamic_cast<const BigRock*>(&source)) return "rock";
        if (dynamic_cast<const OreResource*>(&source)) return "ore";
        if (dynamic_cast<const SeaResource*>(&source)) return "sea";
        return "?";
    }
};

}  // namespace

TEST_F(WorldSceneTest, ThreeLevelsWithTheirSourcesModelsAndFreeUnits) {
    ASSERT_EQ(manager->worldLevelResources.size(), 3u);
    const std::set<std::string> expectedKinds[] = {{"tree", "bush"}, {"rock", "tree", "ore"}, {"sea", "ore", "rock"}};
    for (size_t i = 0; i < 3; ++i) {
        const WorldLevelResources& level = *manager->worldLevelResources[i];
        std::set<std::string> kinds;
        for (const Ref<BaseContiniouslyResource>& source : level.allContiniouslyResource) {
            ASSERT_TRUE(source) << "level " << i;
            kinds.insert(Kind(*source));
            EXPECT_NE(source->GetGameObject().GetComponentInChildren<MeshRenderer>(), nullptr) << source->Name();
            EXPECT_TRUE(source->randomPositionCreator) << source->Name() << " has stand points";
            if (Kind(*source) != "bush") {
                EXPECT_TRUE(source->gettedResourceTemplate) << source->Name();
            }
            // These kinds never refill once emptied, so one take must never empty them.
            if (Kind(*source) == "ore" || Kind(*source) == "rock" || Kind(*source) == "sea") {
                EXPECT_GE(source->capacity, 50) << source->Name();
            }
            if (Kind(*source) == "bush") {
                EXPECT_GT(source->CurrentCapacity(), 0) << source->Name() << " starts full";
            }
        }
        EXPECT_EQ(kinds, expectedKinds[i]) << "level " << i;
        EXPECT_FALSE(level.allFreeResources.empty()) << "level " << i;
    }
}

TEST_F(WorldSceneTest, LevelZeroAloneSuppliesTheFirstBuildingsAndTheTowerOpensLevelOne) {
    Event<int> onUpgradeTower;
    manager->Init(onUpgradeTower, DataLoader::WorldDataHandler());
    Transform& camp = GameObject::Create("Camp").GetTransform();

    // Wood from level 0's trees, food from its bushes, and enough lying rock for the first
    // levels (the test switch asks 2 Rock per level) before any rock source is open.
    BaseContiniouslyResource* wood = manager->GetNearestContiniousResource(camp, ResourceType::Wood);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(Kind(*wood), "tree");
    EXPECT_NE(manager->GetNearestContiniousResource(camp, ResourceType::Eat), nullptr);
    EXPECT_EQ(manager->GetNearestContiniousResource(camp, ResourceType::Rock), nullptr);
    std::map<ResourceType, int> lying;
    for (const Ref<BaseResource>& unit : manager->worldLevelResources[0]->FreeResources())
        ++lying[unit->ResourceType()];
    EXPECT_GE(lying[ResourceType::Rock], 6);
    EXPECT_GE(lying[ResourceType::Wood], 5);

    onUpgradeTower.Invoke(1);
    BaseContiniouslyResource* rock = manager->GetNearestContiniousResource(camp, ResourceType::Rock);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(Kind(*rock), "rock");
    EXPECT_EQ(manager->GetNearestContiniousResource(camp, ResourceType::Ore)->GetGameObject().Name(), "OreDeposit0");
    // The fishing spot on level 2 stays shut.
    onUpgradeTower.Invoke(1);
    EXPECT_NE(Kind(*manager->GetNearestContiniousResource(camp, ResourceType::Eat)), "sea");

    auto* handler = DataLoader::WorldDataHandler();
    // Writes run on a thread natively and at the end of the frame in the browser build.
    Platform::Data::BackgroundWriter::Current().WaitAll();
    auto bytes = Data::FileSystem::ReadFile(handler->FilePath());
    ASSERT_TRUE(bytes);
    auto file = Morlun::GameData::Loader::SaveFormat::Decode<Morlun::GameData::Loader::WorldData>(bytes.Value().data(),
                                                                                                  bytes.Value().size());
    ASSERT_TRUE(file);
    EXPECT_EQ(file.Value()->WorldLevel, 1);
    world.RunFor(20.0);  // the world keeps running: bushes regrow, the sea swims
    // Saves in quick succession are queued by the writer, which says so; anything else is a fault.
    for (const std::string& line : world.Lines(LogLevel::Error))
        if (line.find("конфликтного доступа") == std::string::npos) ADD_FAILURE() << line;
}

namespace {

// How far a point lies outside a footprint on the ground (negative inside).
float Clearance(const GridObstacle& obstacle, const glm::vec3& point) {
    glm::vec3 min, max;
    obstacle.WorldBounds(min, max);
    float dx = std::max(min.x - point.x, point.x - max.x);
    float dz = std::max(min.z - point.z, point.z - max.z);
    return std::max(dx, dz);
}

struct WorldLayoutTest : WorldTestScene {};

}  // namespace

// The world laid over the camp as the main scene assembles them: free units and reward piles lie
// on open ground where a worker can stand beside them, not inside a building site, a rock or a
// deposit, whether or not the site is built yet.
TEST_F(WorldLayoutTest, FreeUnitsAndPileSpotsLieClearOfSitesAndSources) {
    LoadSaveData();
    LoadSceneText(world.GetEngine(), R"({ "include": ["units.json", "sound.json", "world.json", "buildings.json"] })",
                  Platform::Testing::SourcePath("assets/scenes/world-layout.json"));
    std::vector<GridObstacle*> footprints = world.GetEngine().FindObjectsOfType<GridObstacle>(true);
    ASSERT_GT(footprints.size(), 10u);
    auto nearestFootprint = [&footprints](const glm::vec3& point, std::string& name) {
        float nearest = 1e9f;
        for (const GridObstacle* footprint : footprints) {
            float clearance = Clearance(*footprint, point);
            if (clearance < nearest) {
                nearest = clearance;
                name = footprint->GetGameObject().Name();
            }
        }
        return nearest;
    };

    auto* manager = world.GetEngine().FindObjectOfType<GameResourceManager>();
    ASSERT_NE(manager, nullptr);
    std::string name;
    for (const Ref<WorldLevelResources>& level : manager->worldLevelResources)
        for (const Ref<BaseResource>& unit : level->allFreeResources) {
            glm::vec3 at = unit->GetTransform().Position();
            EXPECT_GE(nearestFootprint(at, name), 0.4f) << level->Name() << "/" << unit->Name() << " lies in " << name;
        }

    // A pile's crate reaches 0.6 m from its centre; each type lands at its own offset. A plot is
    // more than its footprint: its builders stand on a ring around it, and a pile there would sit
    // inside the building once it goes up, so the crate stays clear of every ring as well.
    ASSERT_TRUE(manager->rewardResourcePosition);
    glm::vec3 landing = manager->rewardResourcePosition->Position();
    float x = manager->rewardResourceSpawnArea.x, z = manager->rewardResourceSpawnArea.z;
    auto* buildings = world.GetEngine().FindObjectOfType<BuildingsManager>();
    ASSERT_NE(buildings, nullptr);
    for (glm::vec3 offset : {glm::vec3(x, 0, z), glm::vec3(-x, 0, z), glm::vec3(x, 0, -z)}) {
        const glm::vec3 pile = landing + offset;
        EXPECT_GE(nearestFootprint(pile, name), 0.59f)
            << "a pile at " << pile.x << ", " << pile.z << " lands on " << name;
        for (BuildingHandler& handler : buildings->Buildings()) {
            const BaseBuilding* building = handler.Building();
            ASSERT_NE(building, nullptr);
            const auto* stands = building->GetGameObject().GetComponent<Morlun::Types::RandomPositionGetterObject>();
            ASSERT_NE(stands, nullptr) << building->Name();
            glm::vec3 centre = building->GetTransform().Position();
            centre.y = pile.y;
            EXPECT_GE(glm::distance(pile, centre) - stands->randomPositionGetter.radius, 0.6f)
                << "a pile at " << pile.x << ", " << pile.z << " lands where " << building->Name()
                << "'s builders stand";
        }
    }
}
