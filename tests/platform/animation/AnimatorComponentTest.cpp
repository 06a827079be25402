/*
 * Tests the Animator as a scene component: a template is loaded from scene text, cloned, and
 * stepped with the world. Each clone runs its own state machine, poses its own child parts and
 * passes clip events to a receiver on the same object. The tests also pin the exact log lines for
 * unknown names and for events that no component takes, and the error text for a controller that
 * cannot be built. Component types have to be registered before scene text that names them is
 * loaded.
 */
#include "platform/animation/AnimationComponents.hpp"
#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/scene/SceneFile.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

// Takes only "Hit" and records it. Returning false for other names tells the animator that the
// event was not handled here, which leads to the warning about "Unheard".
class Receiver final : public ComponentBase<Receiver>, public AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    bool ReceiveAnimationEvent(const std::string& function) override {
        if (function != "Hit") return false;
        calls.push_back(function);
        return true;
    }
};

// The swing turns the arm linearly from 0 to 90 degrees about x over one second. Its transition
// has no duration, so the pose is never a blend. Neither a default state nor looping is given: the
// tests rely on the first state being the start and on clips repeating.
const char* const SceneText = R"({
  "templates": [ { "name": "Model", "components": [ { "type": "Animator", "controller": {
      "parameters": [ { "name": "swing", "type": "trigger" } ],
      "clips": [ { "name": "rest", "length": 1 },
                 { "name": "swing", "length": 1, "events": [ { "time": 0.5, "function": "Hit" }, { "time": 0.75, "function": "Unheard" } ],
                   "tracks": [ { "path": "Arm", "property": "rotation", "smooth": false, "keys": [ [0, 0, 0, 0], [1, 90, 0, 0] ] } ] } ],
      "states": [ { "name": "Rest", "clip": "rest" }, { "name": "Swing", "clip": "swing" } ],
      "transitions": [ { "from": "any", "to": "Swing", "trigger": "swing", "duration": 0 } ] } } ],
    "children": [ { "name": "Arm", "position": [0.5, 1, 0] } ] } ]
})";

struct AnimatorScene : ::testing::Test {
    // Frames of 0.125 s are exact in binary, so event times such as 0.5 fall precisely on a frame
    // and not just beside one.
    Testing::TestWorld world{0.125};
    LoadedScene scene;
    void SetUp() override {
        Animation::RegisterComponents();
        scene = LoadSceneText(world.GetEngine(), SceneText, "animator-test.json");
    }
    // Clones the loaded template into a live object. The receiver is added to the clone in code,
    // because the scene text has only the Animator.
    GameObject& Spawn() {
        GameObject& model = world.GetEngine().Instantiate(*scene.templates.at(0));
        model.AddComponent<Receiver>();
        return model;
    }
};

TEST_F(AnimatorScene, ClonesPosePartsFromGameTimeAndCallTheirReceivers) {
    GameObject& first = Spawn();
    GameObject& second = Spawn();
    Transform& arm = *first.GetTransform().Find("Arm");
    first.GetComponent<Animator>()->SetTrigger("swing");
    // Four frames make 0.5 s, so the arm is at 90 * 0.5 = 45 degrees, and the "Hit" event at
    // exactly 0.5 already counts as reached.
    world.Step(4);  // half a pass of the swing
    EXPECT_EQ(first.GetComponent<Animator>()->CurrentStateName(), "Swing");
    EXPECT_EQ(second.GetComponent<Animator>()->CurrentStateName(), "Rest");
    EXPECT_NEAR(arm.LocalEulerAngles().x, 45.0f, 0.1f);
    EXPECT_EQ(arm.LocalPosition(), glm::vec3(0.5f, 1.0f, 0.0f));  // position is not animated: stays at rest
    EXPECT_EQ(first.GetComponent<Receiver>()->calls, std::vector<std::string>{"Hit"});
    EXPECT_TRUE(second.GetComponent<Receiver>()->calls.empty());

    // After 2.5 s in all, "Hit" has come at 0.5, 1.5 and 2.5. "Unheard" has come at 0.75 and 1.75
    // but is warned about once.
    world.Step(16);  // two more passes: one call per pass, and one warning for the event nobody takes
    EXPECT_EQ(first.GetComponent<Receiver>()->calls.size(), 3u);
    EXPECT_EQ(world.Lines(LogLevel::Warning),
              std::vector<std::string>{"Animator on \"Model\": no component receives the event \"Unheard\""});
}

TEST_F(AnimatorScene, UnknownNamesAreReportedOnceAndChangeNothing) {
    Animator& animator = *Spawn().GetComponent<Animator>();
    animator.SetTrigger("jump");
    animator.SetTrigger("jump");
    // A parameter is looked up by name and type together, so the existing trigger "swing" does not
    // answer to a float request.
    animator.SetFloat("swing", 1.0f);  // a trigger, not a float
    world.Step(2);
    EXPECT_EQ(animator.CurrentStateName(), "Rest");
    EXPECT_EQ(world.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Animator on \"Model\": no trigger parameter \"jump\"",
                                        "Animator on \"Model\": no float parameter \"swing\""}));
    EXPECT_FALSE(animator.Play("Fly"));
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Animator on \"Model\": no state \"Fly\""));
}

TEST(AnimatorSceneFile, BadControllerNamesTheSceneValue) {
    Testing::TestWorld world;
    Animation::RegisterComponents();
    const char* text = R"({ "objects": [ { "name": "M", "components": [ { "type": "Animator", "controller": {
        "clips": [ { "name": "a" } ], "states": [ { "name": "A", "clip": "b" } ] } } ] } ] })";
    try {
        LoadSceneText(world.GetEngine(), text, "bad.json");
        FAIL() << "loaded";
    } catch (const SceneError& error) {
        // The message joins the scene's path to the component value with the controller's own path
        // inside it, so the author of a scene can find the faulty entry.
        EXPECT_EQ(std::string(error.what()),
                  "bad.json: objects[0].components[0].controller: controller: states[0].clip: no clip named \"b\"");
    }
}

}  // namespace
}  // namespace Platform
