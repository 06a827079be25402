/*
 * Loads the shipped unit scene and checks that its pile template can create units of five types
 * that are fit for carrying, and that a bad type name in scene text is reported usefully.
 * Component types are registered first, then the scene is loaded, then a pile is instantiated and
 * filled through Init. The checks walk the created units and end with the state of the physics
 * world.
 */
#include "game/core/RegisterGameComponents.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "game/resources/world/WorldMeshes.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using Platform::Testing::TestWorld;

// The shipped unit and pile templates: every type can be dropped in a pile, has a body and a
// visual, and the carried types that sway hang by joints.
TEST(UnitTemplates, PileTemplateDropsEveryTypeWithBodiesAndVisuals) {
    TestWorld world;
    // Registration has to come before loading, because the scene file refers to components by
    // their type names.
    RegisterWorldMeshes();
    Physics::RegisterComponents();
    Render::RegisterComponents();
    Ui::RegisterComponents();
    RegisterGameComponents();
    LoadSceneFile(world.GetEngine(), Testing::SourcePath("assets/scenes/units.json"));
    GameObject* pileTemplate = world.GetEngine().FindTemplate("ResourceContainer");
    ASSERT_NE(pileTemplate, nullptr);
    ResourceContainer& pile = *Instantiate(*pileTemplate).GetComponent<ResourceContainer>();
    // The amounts add up to 2 + 1 + 1 + 1 + 3 = 8 units. Giving Wood and Eat different amounts
    // lets the text checks notice swapped rows.
    pile.Init(nullptr, {ResourceCapacity(ResourceType::Wood, 2), ResourceCapacity(ResourceType::Rock, 1),
                        ResourceCapacity(ResourceType::Ore, 1), ResourceCapacity(ResourceType::Metal, 1),
                        ResourceCapacity(ResourceType::Eat, 3)});
    ASSERT_EQ(pile.CreatedResources().size(), 8u);
    // Init reports nothing through its return value here, so the error log is checked as well.
    EXPECT_TRUE(world.Lines(LogLevel::Error).empty());
    ASSERT_NE(pile.rewardResourceInfoTable.Get(), nullptr);
    EXPECT_EQ(pile.rewardResourceInfoTable->WoodText(), "2");
    EXPECT_EQ(pile.rewardResourceInfoTable->FoodText(), "3");
    ASSERT_TRUE(pile.rewardResourceInfoTable->woodCountText);
    // The text component is read directly too, which shows that the scene connects the number to
    // something that is drawn.
    EXPECT_EQ(pile.rewardResourceInfoTable->woodCountText->text, "2");
    for (const auto& unit : pile.CreatedResources()) {
        ASSERT_TRUE(unit);
        ASSERT_TRUE(unit->selfBody);
        // The reference has to point at the unit's own body; one wired to another object would
        // pass the null check above.
        EXPECT_EQ(&unit->selfBody->GetGameObject(), &unit->GetGameObject());
        EXPECT_TRUE(unit->selfBody->IsKinematic());
        ASSERT_GT(unit->GetTransform().ChildCount(), 0u);
        // The visual is straightened when a unit lands, so the model sits one level below it.
        EXPECT_NE(unit->GetTransform().GetChild(0)->GetGameObject().GetComponentInChildren<MeshRenderer>(), nullptr);
        ResourceType type = unit->ResourceType();
        bool swings = type == ResourceType::Wood || type == ResourceType::Rock || type == ResourceType::Ore;
        // Metal and Eat units are expected to have the flag off, so the comparison fails for a
        // missing flag as well as for an extra one.
        EXPECT_EQ(unit->isNeedCreateJoint, swings);
    }
    world.Step();
    // A body that turned dynamic during the step would be counted here, so zero means the whole
    // pile stays out of free simulation.
    EXPECT_EQ(world.GetEngine().Service<PhysicsWorld>().DynamicBodyCount(), 0u);
}

TEST(UnitTemplates, AnUnknownResourceTypeNamesTheFileAndPath) {
    TestWorld world;
    // The text uses only BaseResource, so the render, physics and interface components are not
    // needed.
    RegisterGameComponents();
    const std::string text = R"({"templates": [{"name": "Bad", "components": [
        {"type": "BaseResource", "resourceType": "Gold"}]}]})";
    try {
        LoadSceneText(world.GetEngine(), text, "bad.json");
        // Reaching this line means the unknown type was accepted. An exception of another type is
        // not caught here and fails the test too.
        FAIL() << "loaded";
    } catch (const SceneError& error) {
        std::string message = error.what();
        // Both the file name and the rejected value must appear, so that whoever edits the scene
        // can find the entry.
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Gold"), std::string::npos) << message;
    }
}
