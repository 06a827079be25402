/*
 * Tests the animation state machine without a scene or engine. A controller is parsed from JSON, a
 * playback is built on it, and each Advance moves time on, takes transitions and hands back the
 * events it passed. The Machine helper keeps a clock beside the playback and notes the frame in
 * which each event was reported, so tests can compare times. Evaluate is a separate step that
 * turns the current state, or a running cross-fade, into one pose per part. The last test feeds
 * the parser faulty controllers and compares its messages.
 */
#include "platform/animation/AnimatorPlayback.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

// Idle (2 s loop, ready at 0.1), Chop (1 s loop, hit at 0.4 and end at 0.9, speed from
// "actionSpeed"), Take (0.5 s once, back to Idle when played out).
const char* const MachineText = R"({
  "parameters": [ { "name": "idle", "type": "trigger" }, { "name": "chop", "type": "trigger" },
                  { "name": "takeDown", "type": "trigger" }, { "name": "actionSpeed", "type": "float", "default": 1 } ],
  "clips": [
    { "name": "idle", "length": 2.0, "events": [ { "time": 0.1, "function": "Ready" } ],
      "tracks": [ { "path": "Arm", "property": "rotation", "smooth": false, "keys": [ [0, 0, 0, 0], [1, 0, 0, 0] ] } ] },
    { "name": "chop", "length": 1.0,
      "events": [ { "time": 0.9, "function": "End" }, { "time": 0.4, "function": "Start" } ],
      "tracks": [ { "path": "Arm", "property": "rotation", "smooth": false, "keys": [ [0, 0, 0, 0], [0.5, 90, 0, 0], [1, 0, 0, 0] ] },
                  { "path": "Body", "property": "position", "smooth": false, "keys": [ [0, 0, 0, 0], [1, 0, 1, 0] ] } ] },
    { "name": "take", "length": 0.5, "events": [ { "time": 0.5, "function": "Give" } ] }
  ],
  "states": [ { "name": "Idle", "clip": "idle" },
              { "name": "Chop", "clip": "chop", "speedParameter": "actionSpeed" },
              { "name": "Take", "clip": "take", "loop": false } ],
  "defaultState": "Idle",
  "transitions": [ { "from": "any", "to": "Idle", "trigger": "idle", "duration": 0.2 },
                   { "from": "any", "to": "Chop", "trigger": "chop", "duration": 0.2 },
                   { "from": "any", "to": "Take", "trigger": "takeDown", "duration": 0 },
                   { "from": "Take", "to": "Idle", "exitTime": 1, "duration": 0.1 } ]
})";

// Bundles one controller with one playback and a record of reported events. The controller must
// stay declared before the playback, because members are initialised in that order and the
// playback is built from it.
struct Machine {
    std::shared_ptr<const AnimatorController> controller = AnimatorController::ParseText(MachineText, "machine");
    AnimatorPlayback playback{controller};
    double now = 0.0;
    std::vector<std::pair<std::string, double>> calls;  // function, time of the frame that reported it

    int P(const char* name) const { return controller->FindParameter(name); }
    // Parameters and states are handled by index in the playback. P and State translate to and
    // from names so that the tests stay readable.
    const std::string& State() const { return controller->states[static_cast<size_t>(playback.CurrentState())].name; }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // A fresh list for each frame keeps events from being counted twice. The clock moves
            // on before they are recorded, so an event carries the time at the end of its frame:
            // one due at 0.4 with 0.125 s frames is noted at 0.5.
            std::vector<const AnimationEvent*> events;
            playback.Advance(dt, events);
            now += dt;
            for (const AnimationEvent* e : events) calls.emplace_back(e->function, now);
        }
    }
    // Picks out the frame times of one event, in the order reported, so its size is also the
    // number of calls.
    std::vector<double> TimesOf(const std::string& function) const {
        std::vector<double> times;
        for (const auto& [name, at] : calls)
            if (name == function) times.push_back(at);
        return times;
    }
};

TEST(AnimatorPlayback, TriggerStartsItsTransitionOnTheNextAdvanceAndIsConsumed) {
    Machine m;
    m.playback.SetTrigger(m.P("chop"));
    // Setting a trigger changes nothing by itself. The transition starts inside the next Advance,
    // and from then on the current state is the target, even though the fade is still running.
    EXPECT_EQ(m.State(), "Idle");
    m.Step(0.05f);
    EXPECT_EQ(m.State(), "Chop");
    EXPECT_TRUE(m.playback.IsInTransition());
    EXPECT_FALSE(m.playback.IsTriggerSet(m.P("chop")));
}

TEST(AnimatorPlayback, TriggerSetDuringACrossFadeWaitsForItToEnd) {
    Machine m;
    m.playback.SetTrigger(m.P("chop"));
    m.Step(0.05f);  // fade of 0.2 s begins
    // A trigger set in the middle of a fade is neither acted on nor lost: it stays set until the
    // fade is over and is consumed when its own transition starts.
    m.playback.SetTrigger(m.P("idle"));
    m.Step(0.05f, 3);  // 0.15 s into the fade: still chopping, the trigger kept
    EXPECT_EQ(m.State(), "Chop");
    EXPECT_TRUE(m.playback.IsTriggerSet(m.P("idle")));
    m.Step(0.05f, 2);  // the fade has ended; the next advance takes the waiting trigger
    EXPECT_EQ(m.State(), "Idle");
    EXPECT_FALSE(m.playback.IsTriggerSet(m.P("idle")));
}

TEST(AnimatorPlayback, AskingForThePlayingStateAgainNeitherRestartsItNorKeepsTheTrigger) {
    Machine m;
    m.Step(0.1f, 5);  // half a second into the idle loop; ready was reported once
    ASSERT_EQ(m.TimesOf("Ready").size(), 1u);
    // Half a second into the 2 s idle loop is 0.25 of a pass. One more 0.1 s frame must give about
    // 0.3; a restart would fall back to 0.05 and fail the comparison.
    const float before = m.playback.NormalizedTime();
    m.playback.SetTrigger(m.P("idle"));
    m.Step(0.1f);
    EXPECT_EQ(m.State(), "Idle");
    EXPECT_FALSE(m.playback.IsInTransition());
    EXPECT_GT(m.playback.NormalizedTime(), before);
    // The trigger is used up even though no transition ran. If it stayed set, it would send the
    // machine back to Idle as soon as another state was entered.
    EXPECT_FALSE(m.playback.IsTriggerSet(m.P("idle")));
    EXPECT_EQ(m.TimesOf("Ready").size(), 1u);
}

TEST(AnimatorPlayback, LoopingClipReportsEachEventOncePerPassAtTheSpeedParameter) {
    struct Case {
        float speed;
        float dt;
        int frames;
        std::vector<double> starts;  // frame times that report "Start"
        size_t ends;
    };
    // A 1 s stroke hits at 0.4 of each pass and ends at 0.9. At speed 2 a pass takes 0.5 s; a
    // long frame (0.375 s = 0.75 of a pass) may pass a hit and an end at once, and still every
    // stroke is reported exactly once, in order.
    const std::vector<Case> cases = {
        {1.0f, 0.125f, 20, {0.5, 1.5, 2.5}, 2},
        {2.0f, 0.125f, 20, {0.25, 0.75, 1.25, 1.75, 2.25}, 5},
        {2.0f, 0.375f, 7, {0.375, 0.75, 1.5, 1.875, 2.25}, 5},
    };
    for (const Case& c : cases) {
        Machine m;
        m.playback.SetFloat(m.P("actionSpeed"), c.speed);
        // Play enters Chop directly, without a cross-fade, so the stroke starts at time 0 and the
        // expected times need no offset.
        m.playback.Play(m.controller->FindState("Chop"));
        m.Step(c.dt, c.frames);
        const std::vector<double> starts = m.TimesOf("Start");
        // The counts must match before the loop below indexes both lists with the same i.
        ASSERT_EQ(starts.size(), c.starts.size()) << "speed " << c.speed << " dt " << c.dt;
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-6);
        EXPECT_EQ(m.TimesOf("End").size(), c.ends) << "speed " << c.speed << " dt " << c.dt;
        // The clip's data lists "End" before "Start", yet the calls must alternate beginning with
        // "Start": events are reported by time, not by their order in the file. This also holds
        // for a frame that passes the end of one stroke and the hit of the next.
        for (size_t i = 0; i < m.calls.size(); ++i) EXPECT_EQ(m.calls[i].first, i % 2 == 0 ? "Start" : "End");
    }
}

TEST(AnimatorPlayback, OnceStateReportsItsEndOnceThenLeavesByExitTime) {
    Machine m;
    m.playback.SetTrigger(m.P("takeDown"));
    // Four frames reach exactly 0.5 s, the full clip. The closing event is reported in that frame,
    // but the exit transition is taken only by the next Advance, so the state is still Take.
    m.Step(0.125f, 4);  // 0.5 s: the clip has just played out
    EXPECT_EQ(m.TimesOf("Give").size(), 1u);
    EXPECT_EQ(m.State(), "Take");
    m.Step(0.125f);
    EXPECT_EQ(m.State(), "Idle");
    // More than a second passes after leaving, enough to show that neither the short fade out of
    // Take nor later frames report the event again.
    m.Step(0.125f, 10);
    EXPECT_EQ(m.TimesOf("Give").size(), 1u);
}

TEST(AnimatorPlayback, CrossFadeBlendsFromTheOldPoseToTheNewOne) {
    Machine m;
    const int arm = 0;  // "Arm" is bound first, "Body" second
    ASSERT_EQ(m.controller->parts[arm].path, "Arm");
    std::vector<PartPose> rest(m.controller->parts.size());
    // The body's rest position is set to x = 5, which no clip uses, so the x coordinate shows how
    // much of the pose comes from rest and how much from the chop.
    rest[1].position = {5.0f, 0.0f, 0.0f};
    // It starts empty and is read by part index right after Evaluate, which therefore has to size
    // it to the number of parts.
    std::vector<PartPose> pose;

    m.playback.Play(m.controller->FindState("Chop"));
    // The arm turns 90 degrees in the first half of the pass, so at 0.25 it is halfway there. The
    // body rises by 1 over the whole pass and has reached 0.25.
    m.Step(0.25f);  // chop at t = 0.25: arm 45°, body lifted 0.25
    m.playback.Evaluate(rest, pose);
    EXPECT_NEAR(glm::degrees(glm::angle(pose[arm].rotation)), 45.0f, 0.1f);
    EXPECT_NEAR(pose[1].position.y, 0.25f, 1e-4f);

    m.playback.SetTrigger(m.P("idle"));
    // The chop goes on running while it fades out, so its body height is now 0.35, not 0.25. Half
    // of that gives 0.175, and half of the rest position's 5 gives x = 2.5.
    m.Step(0.1f);  // halfway through the 0.2 s fade into idle (which leaves the body at rest)
    m.playback.Evaluate(rest, pose);
    EXPECT_NEAR(pose[1].position.x, 2.5f, 1e-4f);  // halfway back to rest
    EXPECT_NEAR(pose[1].position.y, 0.5f * 0.35f, 1e-4f);
    // Two more frames bring the fade to 0.3 s, past its 0.2 s, so nothing of the chop may remain:
    // the body is at rest and the arm is where idle holds it.
    m.Step(0.1f, 2);
    m.playback.Evaluate(rest, pose);
    EXPECT_FALSE(m.playback.IsInTransition());
    EXPECT_NEAR(pose[1].position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(pose[1].position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(pose[arm].rotation)), 0.0f, 0.1f);
}

TEST(AnimatorController, BadDataIsRefusedWithWhereItIsWrong) {
    // Pairs a controller text with the full message expected for it. Messages begin with the name
    // given to ParseText, followed by the path of the offending value.
    struct Case {
        std::string text;
        std::string message;
    };
    // A valid clip list shared by most cases, so that what is wrong lies in the part each case
    // adds.
    const std::string clips = R"("clips": [ { "name": "a", "length": 1 } ])";
    const std::vector<Case> cases = {
        {R"({ "clips": [ { "name": "a", "tracks": [ { "path": "X", "property": "colour", "keys": [[0,0,0,0]] } ] } ], "states": [ { "name": "A", "clip": "a" } ] })",
         "machine: clips[0].tracks[0].property: \"colour\" is not a property (position, rotation or scale)"},
        {R"({ "clips": [ { "name": "a", "tracks": [ { "property": "position", "keys": [[1.5,0,0,0]] } ] } ], "states": [ { "name": "A", "clip": "a" } ] })",
         "machine: clips[0].tracks[0].keys[0][0]: a key's time is normalised: 0 to 1"},
        {"{ " + clips + R"(, "states": [ { "name": "A", "clip": "b" } ] })",
         "machine: states[0].clip: no clip named \"b\""},
        {"{ " + clips +
             R"(, "states": [ { "name": "A", "clip": "a" } ], "transitions": [ { "from": "any", "to": "B", "trigger": "go" } ] })",
         "machine: transitions[0].to: no state named \"B\""},
        {"{ " + clips +
             R"(, "parameters": [ { "name": "s", "type": "float" } ], "states": [ { "name": "A", "clip": "a" } ], "transitions": [ { "from": "A", "to": "A", "trigger": "s" } ] })",
         "machine: transitions[0].trigger: \"s\" is not a trigger"},
        {"{ " + clips +
             R"(, "states": [ { "name": "A", "clip": "a" } ], "transitions": [ { "from": "any", "to": "A", "exitTime": 1 } ] })",
         "machine: transitions[0]: a transition from any state needs a trigger"},
        {"{ " + clips + R"(, "states": [] })", "machine: states: a controller needs at least one state"},
        {"{ not json", "machine: not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::ParseText(c.text, "machine");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AnimationDataError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace Platform
