/*
 * Sends taps through the input queue to a worker on screen and counts how often its touch module
 * raises the click event, with the module switched on, off and on again.
 */
#include "game/people/module/TouchModule.hpp"

#include "platform/input/InputQueue.hpp"
#include "platform/input/PointerRouter.hpp"
#include "platform/render/Camera.hpp"
#include "tests/game/people/module/OrcFixture.hpp"

namespace {

using TouchModuleTest = OrcFixture;

// A tap on the middle of a 540 × 960 screen whose camera looks at the orc's chest.
TEST_F(TouchModuleTest, ATapOnTheWorkerRaisesOnClickPeopleWhileTheTargetIsOn) {
    Platform::GameObject& camera = Platform::GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 1, -10});
    camera.AddComponent<Platform::Camera>();
    Platform::InputQueue& input = world.GetEngine().Service<Platform::InputQueue>();
    world.GetEngine().Service<Platform::PointerRouter>();
    auto* touch = orc->GetComponentInChildren<Game::People::Module::TouchModule>();
    ASSERT_NE(touch, nullptr);
    int clicks = 0;
    touch->OnClickPeople.Add([&] { ++clicks; });
    world.Step();

    input.Tap(270, 480);
    world.Step();
    EXPECT_EQ(clicks, 1);

    touch->SetActive(false);
    input.Tap(270, 480);
    world.Step();
    EXPECT_EQ(clicks, 1);

    touch->SetActive(true);
    input.Tap(270, 480);
    world.Step();
    // The count goes from 1 to 2, not 3: a tap made while the module was off is dropped, not kept
    // until it is switched on.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
