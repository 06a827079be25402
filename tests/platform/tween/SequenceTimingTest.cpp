// Sequence timing: which callbacks fire in which frame, and the values a sequence gives its
// children, stepping frames of 0.1 s (a callback in frame k fires at k × 0.1 s).
#include "platform/tween/Tween.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Its tweens and callbacks hold a pointer to this object, so it must stay alive and in place for
// as long as frames are stepped.
struct Recorder {
    std::vector<std::string> events;
    float value = 0;
    std::function<void()> Mark(const std::string& name) {
        // The name is copied into the callback, while the frame number is read when it fires: "a"
        // firing in the third frame gives "a@3".
        return [this, name] { events.push_back(name + "@" + std::to_string(Time::FrameCount())); };
    }
    // A linear tween of `value`.
    TweenHandle Value(float from, float to, float seconds) {
        // Linear easing makes the sampled values simple fractions: 0 to 1 over 0.2 s gives 0.5,
        // then 1.
        return Tween::Float(from, to, seconds, [this](float v) { value = v; }).SetEase(Ease::Linear);
    }
    TweenHandle Interval(float seconds, const std::string& doneName) {
        // The setter does nothing; such a tween just takes up time and reports its end.
        return Tween::Float(0, 1, seconds, [](float) {}).OnComplete(Mark(doneName));
    }
};

struct TimingCase {
    const char* name;
    // Called once the test's world exists; the tweens it starts are not advanced until the first
    // Step.
    std::function<void(Recorder&)> build;
    int frames;
    std::vector<std::string> events;
    std::vector<float> values;  // `value` after each frame, when given
};

// A function-local static is built on first use, so the suite registration below can ask for its
// size during static initialisation without depending on the order of globals.
const std::vector<TimingCase>& Cases() {
    static const std::vector<TimingCase> cases = {
        {"AppendRunsOneAfterAnother",
         [](Recorder& r) {
             // The sequence ends at 0.3 + 0.2 = 0.5 s. Things due in the same frame keep their
             // timeline order, with the sequence's own completion last.
             Tween::Sequence()
                 .Append(r.Interval(0.3f, "a"))
                 .AppendCallback(r.Mark("cb1"))
                 .Append(r.Interval(0.2f, "b"))
                 .AppendCallback(r.Mark("cb2"))
                 .OnComplete(r.Mark("seq"));
         },
         6,
         {"a@3", "cb1@3", "b@5", "cb2@5", "seq@5"},
         {}},
        {"JoinStartsWithThePreviousTween",
         [](Recorder& r) {
             // Both tweens start at 0. The callback goes after the longer one, at 0.5 s, not after
             // "a" at 0.3 s.
             Tween::Sequence().Append(r.Interval(0.3f, "a")).Join(r.Interval(0.5f, "b")).AppendCallback(r.Mark("end"));
         },
         6,
         {"a@3", "b@5", "end@5"},
         {}},
        {"IntervalsDelayWhatFollows",
         [](Recorder& r) {
             Tween::Sequence()
                 .AppendInterval(0.2f)
                 .AppendCallback(r.Mark("x"))
                 .AppendInterval(0.3f)
                 .AppendCallback(r.Mark("y"));
         },
         6,
         {"x@2", "y@5"},
         {}},
        {"CallbackAtAnExactTime",
         [](Recorder& r) {
             // 0.25 s falls between frames 2 and 3 and so fires in frame 3; 0.4 s falls exactly on
             // frame 4. They fire by time, not by order of insertion.
             Tween::Sequence()
                 .AppendInterval(0.5f)
                 .InsertCallback(0.25f, r.Mark("q"))
                 .InsertCallback(0.4f, r.Mark("p"));
         },
         6,
         {"q@3", "p@4"},
         {}},
        {"ValuesFollowTheTimeline",
         [](Recorder& r) {
             Tween::Sequence().Append(r.Value(0, 1, 0.2f)).AppendInterval(0.1f).Append(r.Value(1, 3, 0.2f));
         },
         6,
         {},
         {0.5f, 1, 1, 2, 3, 3}},
        {"RestartLoopsFireTheStartCallbackEachLoop",
         [](Recorder& r) {
             // A loop lasts 0.2 s, so frame 2 both ends loop one and starts loop two, and "s" is
             // logged before "step". At 0.6 s no loop follows, hence no fourth "s".
             Tween::Sequence()
                 .AppendCallback(r.Mark("s"))
                 .AppendInterval(0.2f)
                 .SetLoops(3)
                 .OnStepComplete(r.Mark("step"))
                 .OnComplete(r.Mark("done"));
         },
         8,
         {"s@1", "s@2", "step@2", "s@4", "step@4", "step@6", "done@6"},
         {}},
        {"RestartLoopsStartEachLoopFromTheFirstValue",
         [](Recorder& r) { Tween::Sequence().Append(r.Value(0, 1, 0.2f)).Append(r.Value(1, 2, 0.2f)).SetLoops(2); },
         9,
         {},
         {0.5f, 1, 1.5f, 0, 0.5f, 1, 1.5f, 2, 2}},
        {"YoyoPlaysBackAndFiresTurningCallbacksOnce",
         [](Recorder& r) {
             // "end" lies on the turning point at 0.2 s, reached by both directions, but fires
             // once. The way back reaches time 0 in frame 4 and fires "start" again.
             Tween::Sequence()
                 .AppendCallback(r.Mark("start"))
                 .Append(r.Value(0, 1, 0.2f))
                 .AppendCallback(r.Mark("end"))
                 .SetLoops(2, LoopType::Yoyo)
                 .OnComplete(r.Mark("done"));
         },
         5,
         {"start@1", "end@2", "start@4", "done@4"},
         {0.5f, 1, 0.5f, 0, 0}},
        {"NestedSequencePlaysInsideItsParent",
         [](Recorder& r) {
             // The inner callback and the outer one are both due at 0.1 s; the nested sequence
             // finishes its own first.
             auto inner = Tween::Sequence().AppendInterval(0.1f).AppendCallback(r.Mark("in"));
             Tween::Sequence().Append(inner).AppendCallback(r.Mark("out")).Append(r.Interval(0.1f, "f"));
         },
         3,
         {"in@1", "out@1", "f@2"},
         {}},
        {"NestedDelayShiftsTheTween",
         [](Recorder& r) {
             // The delay counts towards the sequence's length: start at 0.1 s, end at 0.1 + 0.2 =
             // 0.3 s, and "after" follows there.
             Tween::Sequence()
                 .Append(r.Interval(0.2f, "c").SetDelay(0.1f).OnStart(r.Mark("st")))
                 .AppendCallback(r.Mark("after"));
         },
         4,
         {"st@1", "c@3", "after@3"},
         {}},
        {"PrependPlaysFirst",
         [](Recorder& r) { Tween::Sequence().Append(r.Interval(0.2f, "a")).Prepend(r.Interval(0.1f, "b")); },
         4,
         {"b@1", "a@3"},
         {}},
        {"SequenceDelayComesFirst",
         [](Recorder& r) {
             // Even a callback at the very start waits for the delay: "go" at 0.2 s, the end at
             // 0.3 s.
             Tween::Sequence()
                 .AppendCallback(r.Mark("go"))
                 .AppendInterval(0.1f)
                 .SetDelay(0.2f)
                 .OnComplete(r.Mark("done"));
         },
         4,
         {"go@2", "done@3"},
         {}},
        {"DelayedCalls",
         [](Recorder& r) {
             Tween::DelayedCall(0.3f, r.Mark("d"), false);
             // Created second but due first; a zero delay fires in frame 1.
             Tween::DelayedCall(0, r.Mark("zero"));
         },
         4,
         {"zero@1", "d@3"},
         {}},
        {"ZeroLengthSequenceLandsAtTheFirstUpdate",
         [](Recorder& r) {
             // With no duration everything lands in frame 1, still in order, so the last tween
             // wins and the value is 2.
             Tween::Sequence()
                 .Append(r.Value(0, 1, 0))
                 .AppendCallback(r.Mark("a"))
                 .Append(r.Value(1, 2, 0))
                 .AppendCallback(r.Mark("b"));
         },
         2,
         {"a@1", "b@1"},
         {2, 2}},
    };
    return cases;
}

class SequenceTiming : public testing::TestWithParam<size_t> {};

TEST_P(SequenceTiming, FiresAndSamplesAtExactFrames) {
    const TimingCase& c = Cases()[GetParam()];
    // Created before the tweens; the 0.1 s step is what the expected frame numbers are based on.
    Testing::TestWorld world(0.1);
    Recorder recorder;
    c.build(recorder);
    std::vector<float> values;
    for (int frame = 0; frame < c.frames; ++frame) {
        world.Step();
        // Sampled after the whole frame, so entry k holds the value at (k + 1) × 0.1 s.
        values.push_back(recorder.value);
    }
    EXPECT_EQ(recorder.events, c.events);
    // An empty list means that the case checks events alone. Otherwise it needs one value per
    // frame, and the size assertion stops the test before the loop could read past the end.
    if (!c.values.empty()) {
        ASSERT_EQ(values.size(), c.values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], 1e-4) << "after frame " << i + 1;
    }
}

// Runs one test per table index and names it after the case, so case names must be unique and
// limited to characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceTiming, testing::Range<size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<size_t>& param) { return Cases()[param.param].name; });

}  // namespace
}  // namespace Platform
