/*
 * Loads scenes from JSON text and files and checks the objects they build, the references between
 * them and the exact wording of errors. Spinner and Everything are registered by name, their
 * Fields methods tell the loader which values to read, and the tests look the results up through
 * the engine by path. The Error helper turns a refused load into its message, which gives the
 * file, the path to the value and the reason. Templates, included files and nesting limits have
 * tests of their own. A scene text can name a component type only after its registration, which
 * SetUp does before each test.
 */
#include "platform/scene/SceneFile.hpp"

#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

// Carries a reference to a plain transform and one to a component, the two forms most tests here
// resolve. The pivotSetOnAwake flag is left out of Fields, so no file can set it: it tells whether
// the pivot was already filled in when Awake ran.
struct Spinner : ComponentBase<Spinner> {
    float speed = 1.0f;
    glm::vec4 color{1.0f};
    Ref<Transform> pivot;
    Ref<Spinner> buddy;
    template <typename V>
    void Fields(V& v) {
        v("speed", speed);
        v("color", color);
        v("pivot", pivot);
        v("buddy", buddy);
    }
    void Awake() override { pivotSetOnAwake = static_cast<bool>(pivot); }
    bool pivotSetOnAwake = false;
};

enum class Shape { Cone, Box };
// The order here is the order in which an error lists the choices: "Cone, Box".
constexpr EnumName<Shape> kShapeNames[] = {{"Cone", Shape::Cone}, {"Box", Shape::Box}};
// The argument has no name because its type alone picks the overload; a caller finds the table of
// an enum by passing any value of it.
constexpr const auto& EnumNames(Shape) {
    return kShapeNames;
}

// A plain struct rather than a component. Having its own Fields lets it stand as a nested object
// in a file, alone or in a list, with its members added to the error path, as in stops[0].wait.
struct Stop {
    Ref<Transform> point;
    float wait = 0;
    template <typename V>
    void Fields(V& v) {
        v("point", point);
        v("wait", wait, NotNegative());
    }
};

// One field of every kind a scene file writes.
struct Everything : ComponentBase<Everything> {
    bool flag = false;
    int count = 0;
    double precise = 0;
    std::string label;
    Shape shape = Shape::Cone;
    glm::vec2 size{0.0f};
    glm::vec3 tint{0.0f};
    glm::quat turn{1, 0, 0, 0};
    std::vector<float> steps;
    std::vector<Ref<GameObject>> marks;
    std::vector<Stop> stops;
    Stop last;
    float low = 0, high = 1;
    template <typename V>
    void Fields(V& v) {
        // Adds the component's own on/off state under the name "enabled", next to the fields
        // declared here.
        EnabledField(v);
        v("flag", flag);
        // The limit applies to a value given in the file. The default of 0 lies below it, and a
        // component that leaves count out still loads.
        v("count", count, AtLeast(1));
        v("precise", precise);
        v("label", label, Required());
        v("shape", shape);
        v("size", size);
        v("tint", tint, AsColor());
        v("turn", turn);
        v("steps", steps);
        v("marks", marks);
        v("stops", stops);
        v("last", last);
        v("low", low);
        v("high", high);
        // Comes after both reads, since it compares the two final values. A file giving only
        // "low": 2 fails against the default high of 1, and the message carries the component's
        // path without a field name.
        v.Check(low <= high, "low must not be above high");
    }
};

// Neither this type nor Rival gets a name in SetUp, so both can show what a component without a
// registration answers.
struct Unregistered : ComponentBase<Unregistered> {};
struct Rival : ComponentBase<Rival> {};

// Keeps the fields in the order they are reported, which lets a test pick the last one.
struct FieldTexts : FieldInspector {
    std::vector<std::string> fields;
    void Field(std::string_view name, const std::string& value) override {
        fields.push_back(std::string(name) + " = " + value);
    }
};

struct SceneFileTest : ::testing::Test {
    TestWorld world;
    void SetUp() override {
        ComponentRegistry::Register<Spinner>("Spinner");
        ComponentRegistry::Register<Everything>("Everything");
    }
    // Returns the message of a refused load, or an empty string if the text loads. What a
    // successful load builds stays in the world, and an exception of another type passes through
    // and fails the test.
    std::string Error(const std::string& text) {
        try {
            LoadSceneText(world.GetEngine(), text, "test.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
};

// A type's one name is the one it was registered under: its components read it back and a
// reference to one is shown with it. A registration that would give the name a second type, or
// the type a second name, is refused with a line naming it and changes nothing.
TEST_F(SceneFileTest, ATypesNameIsItsRegistrationsAndIsNeverTakenTwice) {
    // The part before the colon is the object's path and the part after it the component's type.
    // Here the wheel refers to its own Spinner.
    LoadSceneText(world.GetEngine(), R"({ "objects": [
        { "name": "Wheel", "components": [ { "type": "Spinner", "buddy": "Wheel:Spinner" } ] } ] })",
                  "test.json");
    GameObject& wheel = *world.GetEngine().Find("Wheel");
    Spinner& spinner = *wheel.GetComponent<Spinner>();
    EXPECT_STREQ(spinner.TypeName(), "Spinner");
    EXPECT_STREQ(wheel.AddComponent<Unregistered>().TypeName(), "");
    FieldTexts shown;
    spinner.InspectFields(shown);
    // The buddy is the last entry in Spinner's Fields, so it is also the last one shown.
    EXPECT_EQ(shown.fields.back(), "buddy = Wheel:Spinner");

    // Two refusals: the first offers a taken name to a new type, the second a new name to a type
    // that has one. The checks after them show that the first registration still holds both ways.
    ComponentRegistry::Register<Rival>("Spinner");
    ComponentRegistry::Register<Spinner>("Wheel");
    EXPECT_EQ(world.Lines(LogLevel::Error),
              (std::vector<std::string>{"ComponentRegistry: \"Spinner\" is already the name of another component "
                                        "type; a second type is not registered under it",
                                        "ComponentRegistry: the component type registered as \"Spinner\" is not "
                                        "registered again as \"Wheel\""}));
    EXPECT_EQ(ComponentRegistry::Find("Wheel"), nullptr);
    EXPECT_STREQ(spinner.TypeName(), "Spinner");
    EXPECT_STREQ(wheel.AddComponent<Rival>().TypeName(), "");
    // Loading by the disputed name must still build a Spinner and not a Rival.
    LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "Top", "components": [ { "type": "Spinner" } ] } ] })",
                  "test.json");
    EXPECT_NE(world.GetEngine().Find("Top")->GetComponent<Spinner>(), nullptr);
}

TEST_F(SceneFileTest, BuildsObjectsTemplatesAndResolvesReferencesBeforeAwake) {
    // The wheel's buddy stands later in the file than the wheel, so its reference can be resolved
    // only once the objects are built, and still has to be in place when Awake runs. "#pivot" goes
    // by id, "World/Other:Spinner" by path and type.
    LoadedScene scene = LoadSceneText(world.GetEngine(), R"({
      "templates": [ { "name": "Rock", "components": [ { "type": "Spinner", "speed": 3 } ] } ],
      "objects": [
        { "name": "World", "children": [
            { "name": "Pivot", "id": "pivot", "position": [1, 2, 3] },
            { "name": "Wheel", "rotation": [0, 90, 0],
              "components": [ { "type": "Spinner", "speed": 2.5, "color": "#FF000080",
                                "pivot": "#pivot", "buddy": "World/Other:Spinner" } ] },
            { "name": "Other", "active": false, "components": [ { "type": "Spinner" } ] },
            { "template": "Rock", "name": "Rock 1", "position": [4, 0, 0] }
        ] }
      ],
      "settings": { "answer": 42 }
    })",
                                      "test.json");
    // World is the one root: its children are not counted, nor is the template.
    ASSERT_EQ(scene.roots.size(), 1u);
    GameObject* wheel = world.GetEngine().Find("World/Wheel");
    ASSERT_NE(wheel, nullptr);
    Spinner* s = wheel->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    // The last two digits are the alpha: 80 in hexadecimal is 128, so 128/255 or about 0.502.
    EXPECT_NEAR(s->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(s->pivotSetOnAwake);
    EXPECT_NEAR(s->pivot->Position().z, 3.0f, 1e-6f);
    // The buddy's object is inactive, which keeps neither the reference nor Find from reaching it.
    EXPECT_EQ(s->buddy.Get(), world.GetEngine().Find("World/Other")->GetComponent<Spinner>());
    EXPECT_FALSE(world.GetEngine().Find("World/Other")->ActiveSelf());
    GameObject* rock = world.GetEngine().Find("World/Rock 1");
    ASSERT_NE(rock, nullptr);
    // The speed comes from the template, while the name and position come from the placement.
    EXPECT_FLOAT_EQ(rock->GetComponent<Spinner>()->speed, 3.0f);
    EXPECT_NEAR(rock->GetTransform().Position().x, 4.0f, 1e-6f);
    EXPECT_EQ(world.GetEngine().FindTemplate("Rock")->Name(), "Rock");
}

// A template placed in the same file that defines it: the clone's references lead into the
// clone (its own parts) or stay on the scene object outside, as with a template of an earlier load.
TEST_F(SceneFileTest, TemplatePlacedInItsOwnFileKeepsItsReferences) {
    // Hub is loaded first and on its own, so the template's reference to it leads to an object
    // that is neither in the template nor in its file.
    LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "Hub" } ] })", "hub.json");
    // Cart is placed twice, directly and inside the template Train, so that its references must
    // also survive being copied within another template.
    LoadSceneText(world.GetEngine(), R"({
      "templates": [ { "name": "Cart", "components": [ { "type": "Spinner", "pivot": "Cart/Axle",
                                                          "buddy": "Cart/Axle:Spinner" } ],
                       "children": [ { "name": "Axle", "components": [ { "type": "Spinner", "pivot": "Hub" } ] } ] },
                     { "name": "Train", "children": [ { "template": "Cart", "name": "Inner" } ] } ],
      "objects": [ { "template": "Cart", "name": "Cart 1" },
                   { "template": "Train", "name": "Train 1" } ]
    })",
                  "test.json");
    Engine& engine = world.GetEngine();
    GameObject* hub = engine.Find("Hub");
    // The same checks hold for the direct copy and for the one that arrived through Train.
    for (const char* path : {"Cart 1", "Train 1/Inner"}) {
        SCOPED_TRACE(path);
        GameObject* cart = engine.Find(path);
        ASSERT_NE(cart, nullptr);
        Transform* axleTransform = cart->GetTransform().Find("Axle");
        ASSERT_NE(axleTransform, nullptr);
        GameObject* axle = &axleTransform->GetGameObject();
        Spinner* body = cart->GetComponent<Spinner>();
        EXPECT_TRUE(body->pivotSetOnAwake);
        // The file says "Cart/Axle", but this copy has another name and its own axle: the
        // reference has to be moved to the matching part of the copy.
        EXPECT_EQ(body->pivot.Get(), &axle->GetTransform());
        EXPECT_EQ(body->buddy.Get(), axle->GetComponent<Spinner>());
        EXPECT_EQ(axle->GetComponent<Spinner>()->pivot.Get(), &hub->GetTransform());
    }
    // The template itself is untouched by its clones.
    GameObject* cart = engine.FindTemplate("Cart");
    // Had placing a copy redirected the template's own reference, later copies would start from
    // the wrong axle.
    EXPECT_EQ(cart->GetComponent<Spinner>()->pivot.Get(), cart->GetTransform().Find("Axle"));

    // A reference out of a template to an object the file builds only after the template's first
    // placement would be missing from that clone: refused, naming both.
    EXPECT_EQ(Error(R"({ "templates": [ { "name": "Lamp", "components": [ { "type": "Spinner", "pivot": "#post" } ] } ],
                         "objects": [ { "template": "Lamp", "name": "Lamp 1" }, { "name": "Post", "id": "post" } ] })"),
              "test.json: templates[0].components[0].pivot: \"#post\" is built after the template \"Lamp\" was "
              "first placed, so that copy would miss it");
}

// The common parts of many objects are one template placed under each: the object's own
// components refer to the parts of its copy by type, and reach that copy, never the template or
// a sibling's copy.
TEST_F(SceneFileTest, AnObjectRefersToTheComponentsOfTheTemplateCopiesItHolds) {
    // Both objects name their copy "Board", so the owner's name in the path is what tells the
    // copies apart. References use the name given at the placement, never the template's name
    // "Sign".
    LoadSceneText(world.GetEngine(), R"({
      "templates": [ { "name": "Sign", "position": [0, 3, 0], "active": false,
                       "components": [ { "type": "Spinner", "speed": 4 } ],
                       "children": [ { "name": "Post", "components": [ { "type": "Spinner" } ] } ] } ],
      "objects": [
        { "name": "Hut", "components": [ { "type": "Spinner", "buddy": "Hut/Board:Spinner", "pivot": "Hut/Board/Post" } ],
          "children": [ { "name": "Board", "template": "Sign", "active": false } ] },
        { "name": "Mill", "components": [ { "type": "Spinner", "buddy": "Mill/Board/Post:Spinner" } ],
          "children": [ { "name": "Board", "template": "Sign" } ] } ]
    })",
                  "test.json");
    Engine& engine = world.GetEngine();
    GameObject* hutBoard = engine.Find("Hut/Board");
    ASSERT_NE(hutBoard, nullptr);
    Spinner* hut = engine.Find("Hut")->GetComponent<Spinner>();
    EXPECT_EQ(hut->buddy.Get(), hutBoard->GetComponent<Spinner>());
    // A speed of 4 is the template's value, which shows that the reference reached a filled-in
    // copy and not a Spinner with the default of 1.
    EXPECT_FLOAT_EQ(hut->buddy->speed, 4.0f);
    EXPECT_EQ(hut->pivot.Get(), hutBoard->GetTransform().Find("Post"));
    EXPECT_FALSE(hutBoard->ActiveSelf());
    // The placement gives no position, so the template's height of 3 is kept.
    EXPECT_NEAR(hutBoard->GetTransform().LocalPosition().y, 3.0f, 1e-6f);
    EXPECT_EQ(engine.Find("Mill")->GetComponent<Spinner>()->buddy.Get(),
              engine.Find("Mill/Board/Post")->GetComponent<Spinner>());
    // The object exists but its copy holds no such component. That is an error of its own, not an
    // empty reference and not a missing object.
    EXPECT_EQ(Error(R"({ "templates": [ { "name": "Plain" } ],
                         "objects": [ { "name": "Yard", "components": [ { "type": "Spinner", "buddy": "Yard/Gate:Spinner" } ],
                                        "children": [ { "name": "Gate", "template": "Plain" } ] } ] })"),
              "test.json: objects[0].components[0].buddy: \"Yard/Gate\" has no Spinner");
}

TEST_F(SceneFileTest, ErrorsNameTheFileAndThePath) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{ \"objects\": [ { \"components\": [ { \"type\": \"Nope\" } ] } ] }",
         "test.json: objects[0].components[0].type: unknown component type \"Nope\""},
        {"{ \"objects\": [ { \"components\": [ { \"type\": \"Spinner\", \"speed\": \"fast\" } ] } ] }",
         "test.json: objects[0].components[0].speed: expected a number, found \"fast\""},
        {"{ \"objects\": [ { \"components\": [ { \"type\": \"Spinner\", \"pivot\": \"Missing\" } ] } ] }",
         "test.json: objects[0].components[0].pivot: no object \"Missing\""},
        {"{ \"objects\": [ { \"position\": [1, 2] } ] }",
         "test.json: objects[0].position: expected [x, y, z], found [1,2]"},
        {"{ \"objects\": [ { \"components\": [ { \"type\": \"Spinner\", \"color\": \"red\" } ] } ] }",
         "test.json: objects[0].components[0].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"red\""},
        {"[1, 2]", "test.json: (top): expected an object with \"objects\", \"templates\" and \"settings\""},
        // A name quoted from the file keeps the message on one line.
        {"{ \"objects\": [ { \"components\": [ { \"type\": \"No\\npe\\u0001\" } ] } ] }",
         "test.json: objects[0].components[0].type: unknown component type \"No\\npe\\x01\""},
    };
    // Whole messages are compared, so a change to the wording or to the form of the path has to be
    // made here too.
    for (const Case& c : cases) EXPECT_EQ(Error(c.text), c.message);
    // What follows this beginning is left open, so the details of a syntax error may vary.
    EXPECT_NE(Error("{ not json").find("test.json: not valid JSON"), std::string::npos);
}

// A number the parser cannot hold is a bad value like any other: one line with the file and the
// path to it, wherever it stands.
TEST_F(SceneFileTest, NumberBeyondTheDoubleRangeNamesTheFileAndThePath) {
    // A double reaches about 1.8e308, so 2e308 is just beyond it. The rows cover a component
    // field, an element of a position, a nested setting that no component reads, and a number
    // standing as the whole document.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({ "objects": [ { "components": [ { "type": "Spinner", "speed": 1e999 } ] } ] })",
         "test.json: objects[0].components[0].speed: number out of range: 1e999"},
        {R"({ "objects": [ {}, { "position": [1, -1e400, 3] } ] })",
         "test.json: objects[1].position[1]: number out of range: -1e400"},
        {R"({ "settings": { "a": [ [1], { "b": 2e308 } ] } })",
         "test.json: settings.a[1].b: number out of range: 2e308"},
        {"1e999", "test.json: (top): number out of range: 1e999"},
    };
    for (const Case& c : cases) EXPECT_EQ(Error(c.text), c.message);
}

TEST_F(SceneFileTest, FieldListsReadEveryKindOfValue) {
    // Some values use short or loose forms: "box" matches Box whatever its case, a size of 2 fills
    // both parts of the vector, and turn is given as three angles in degrees. Fields left out,
    // such as the second stop's wait, keep their defaults.
    LoadSceneText(world.GetEngine(), R"({ "objects": [
      { "name": "A" }, { "name": "B", "id": "b" },
      { "name": "Thing", "components": [ { "type": "Everything", "enabled": false, "flag": true, "count": 3,
          "precise": 0.1, "label": "hut", "shape": "box", "size": 2, "tint": "#FF8000", "turn": [0, 90, 0],
          "steps": [1, 2.5], "marks": ["A", null, "#b"], "stops": [ { "point": "A", "wait": 2 }, { "point": "#b" } ],
          "last": { "wait": 4 } } ] } ] })",
                  "test.json");
    Engine& engine = world.GetEngine();
    Everything* e = engine.Find("Thing")->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->Enabled());
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 3);
    // Compared at double precision: a value that had passed through a float would be about
    // 0.1000000015 and fail.
    EXPECT_DOUBLE_EQ(e->precise, 0.1);
    EXPECT_EQ(e->label, "hut");
    EXPECT_EQ(e->shape, Shape::Box);
    EXPECT_EQ(e->size, glm::vec2(2.0f));
    EXPECT_NEAR(e->tint.g, 128.0f / 255.0f, 1e-6f);
    // A quarter turn about y carries the forward axis z onto x, which tests the rotation without
    // depending on the sign of the quaternion.
    glm::vec3 forward = e->turn * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_EQ(e->steps, (std::vector<float>{1.0f, 2.5f}));
    // The null in the middle keeps its place as an empty reference; dropping it would move B to
    // index 1.
    ASSERT_EQ(e->marks.size(), 3u);
    EXPECT_EQ(e->marks[0].Get(), engine.Find("A"));
    EXPECT_FALSE(e->marks[1]);
    EXPECT_EQ(e->marks[2].Get(), engine.Find("B"));
    ASSERT_EQ(e->stops.size(), 2u);
    EXPECT_EQ(e->stops[0].point.Get(), &engine.Find("A")->GetTransform());
    EXPECT_FLOAT_EQ(e->stops[0].wait, 2.0f);
    EXPECT_EQ(e->stops[1].point.Get(), &engine.Find("B")->GetTransform());
    EXPECT_FLOAT_EQ(e->last.wait, 4.0f);

    // Opens the object and the component and supplies the required label, so that the field added
    // by each case is the one thing wrong. The loop below adds the closing brackets.
    const std::string prefix = R"({ "objects": [ { "components": [ { "type": "Everything", "label": "x", )";
    struct Case {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"("count": 0)", "components[0].count: count must be at least 1"},
        {R"("shape": "Torus")", "components[0].shape: shape must be one of Cone, Box, not \"Torus\""},
        {R"("shape": 7)", "components[0].shape: shape must be one of Cone, Box, not 7"},
        {R"("stops": [ { "wait": -1 } ])", "components[0].stops[0].wait: wait must not be negative"},
        {R"("last": 3)", "components[0].last: expected an object, found 3"},
        {R"("low": 2)", "components[0]: low must not be above high"},
        {R"("flag": 1)", "components[0].flag: expected true or false, found 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Error(prefix + c.fields + " } ] } ] }"), std::string("test.json: objects[0].") + c.message);
    // Written out in full because the prefix would supply the label that has to be missing here.
    EXPECT_EQ(Error(R"({ "objects": [ { "components": [ { "type": "Everything" } ] } ] })"),
              "test.json: objects[0].components[0].label: missing value");
}

TEST_F(SceneFileTest, InspectorListsFieldsByNameAndValue) {
    LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "A" },
      { "name": "Thing", "components": [ { "type": "Everything", "label": "hut", "shape": "Box",
          "marks": ["A"], "last": { "point": "A", "wait": 1.5 } } ] } ] })",
                  "test.json");
    struct Lines : FieldInspector {
        std::vector<std::string> lines;
        void Field(std::string_view name, const std::string& value) override {
            lines.push_back(std::string(name) + "=" + value);
        }
    } inspector;
    world.GetEngine().Find("Thing")->GetComponent<Everything>()->InspectFields(inspector);
    // Looks for a whole line anywhere in the list, so these checks do not depend on the order of
    // the fields.
    auto has = [&](const std::string& line) {
        return std::find(inspector.lines.begin(), inspector.lines.end(), line) != inspector.lines.end();
    };
    EXPECT_TRUE(has("enabled=true"));
    EXPECT_TRUE(has("label=\"hut\""));
    EXPECT_TRUE(has("shape=Box"));
    EXPECT_TRUE(has("marks=[A]"));
    EXPECT_TRUE(has("last={point: A, wait: 1.5}"));
    // Fourteen fields from Everything and "enabled". A struct or a list counts as one line, and
    // fields at their default values are listed too.
    EXPECT_EQ(inspector.lines.size(), 15u);
}

// Objects nested `levels` deep, each the only child of the one above; the deepest has a Spinner.
std::string NestedObjects(const char* list, int levels) {
    // Writes levels - 1 wrappers named "n" around the deepest object, then closes as many. With
    // levels = 3 that is n, n, deepest. The list name chooses whether the tree stands under
    // "objects" or "templates".
    std::string text = std::string("{ \"") + list + "\": [ ";
    for (int i = 1; i < levels; ++i) text += "{ \"name\": \"n\", \"children\": [ ";
    text += "{ \"name\": \"deepest\", \"components\": [ { \"type\": \"Spinner\", \"speed\": 7 } ] }";
    for (int i = 1; i < levels; ++i) text += " ] }";
    return text + " ] }";
}

// A file nested far deeper than any scene needs is refused with one line naming it, before any of
// its objects exists; at the limit it loads. Loading 40,000 levels used to build a path string
// per level and run out of memory or stack.
TEST_F(SceneFileTest, DepthIsBoundedAndNothingOfADeeperFileIsBuilt) {
    const std::string objectsMessage =
        "test.json: objects[0]: objects nested more than " + std::to_string(kMaxSceneObjectDepth) + " levels deep";
    // Two limits apply: one counts objects within objects, the other JSON values of any kind. The
    // message for values gives no path, and 40,000 nested objects meet this limit rather than the
    // one for objects.
    const std::string valuesMessage =
        "test.json: values nested more than " + std::to_string(kMaxSceneValueDepth) + " levels deep";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {NestedObjects("objects", kMaxSceneObjectDepth + 1), objectsMessage},
        {NestedObjects("templates", kMaxSceneObjectDepth + 1),
         "test.json: templates[0]: objects nested more than " + std::to_string(kMaxSceneObjectDepth) + " levels deep"},
        {NestedObjects("objects", 40000), valuesMessage},
        {"{ \"settings\": { \"deep\": " + std::string(40000, '[') + std::string(40000, ']') + " } }", valuesMessage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Error(c.text), c.message);
        // Checked after each case, so an object left behind by one refused text is noticed before
        // the next is tried.
        EXPECT_EQ(world.GetEngine().ObjectCount(), 0u) << c.message;
    }

    LoadSceneText(world.GetEngine(), NestedObjects("objects", kMaxSceneObjectDepth), "test.json");
    // The path needs one "n" for each level above the deepest. It starts with one and the loop
    // adds the limit less two: for a limit of 4 that gives "n/n/n/deepest".
    std::string path = "n";
    for (int i = 2; i < kMaxSceneObjectDepth; ++i) path += "/n";
    GameObject* deepest = world.GetEngine().Find(path + "/deepest");
    ASSERT_NE(deepest, nullptr);
    EXPECT_TRUE(deepest->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(deepest->GetComponent<Spinner>()->speed, 7.0f);
}

// Paths are put together only for a message; one deep below arrays and members still reads whole.
TEST_F(SceneFileTest, ErrorDeepInTheTreeNamesItsWholePath) {
    // The empty objects in front push the indexes to 1, so the message must count places in the
    // array and not just the depth.
    EXPECT_EQ(Error(R"({ "objects": [ {}, { "children": [ { "children": [ {}, {
                          "components": [ { "type": "Spinner", "buddy": "Nowhere" } ] } ] } ] } ] })"),
              "test.json: objects[1].children[0].children[1].components[0].buddy: no object \"Nowhere\"");
}

TEST_F(SceneFileTest, IncludedFilesJoinTheSceneAndErrorsNameTheirFile) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(world.DataDir()) / "scenes";
    fs::create_directories(folder / "parts");
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // load opens the file.
    auto write = [&](const fs::path& path, const std::string& text) { std::ofstream(path) << text; };
    write(folder / "parts" / "wheel.json", R"({
      "templates": [ { "name": "Spoke", "components": [ { "type": "Spinner", "speed": 4 } ] } ],
      "objects": [ { "name": "Hub", "id": "hub" } ],
      "settings": { "size": 1, "colour": "red" } })");
    // Uses a template and an id that are defined only in the included file, whose path is taken
    // from the folder of this one. Both files set "size", to show which value wins.
    write(folder / "main.json", R"({
      "include": [ "parts/wheel.json" ],
      "objects": [ { "template": "Spoke", "name": "S", "components": [] },
                   { "name": "Wheel", "components": [ { "type": "Spinner", "pivot": "#hub" } ] } ],
      "settings": { "size": 2 } })");
    LoadedScene scene = LoadSceneFile(world.GetEngine(), (folder / "main.json").string());
    // Hub from the included file, then S and Wheel; the template Spoke is no root.
    EXPECT_EQ(scene.roots.size(), 3u);
    Spinner* wheel = world.GetEngine().Find("Wheel")->GetComponent<Spinner>();
    EXPECT_EQ(wheel->pivot.Get(), &world.GetEngine().Find("Hub")->GetTransform());
    EXPECT_FLOAT_EQ(world.GetEngine().Find("S")->GetComponent<Spinner>()->speed, 4.0f);
    // The including file's size of 2 replaces the included 1, while a setting it does not mention
    // is kept.
    EXPECT_EQ((*scene.settings)["size"], 2);
    EXPECT_EQ((*scene.settings)["colour"], "red");

    write(folder / "parts" / "bad.json",
          R"({ "objects": [ { "components": [ { "type": "Spinner", "speed": "x" } ] } ] })");
    write(folder / "loop.json", R"({ "include": [ "loop.json" ] })");
    // Both includes are bad. The error expected is that of the first one, so its contents are
    // reported before the missing second file is.
    write(folder / "broken.json", R"({ "include": [ "parts/bad.json", "missing.json" ] })");
    // Does for files what the fixture's Error does for text: the message of a refused load, or an
    // empty string.
    auto error = [&](const char* name) {
        try {
            LoadSceneFile(world.GetEngine(), (folder / name).string());
        } catch (const SceneError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The message starts with the path of the included file that holds the bad value, not with
    // broken.json, and the path within it counts from that file's own top.
    EXPECT_EQ(error("broken.json"), (folder / "parts/bad.json").string() +
                                        ": objects[0].components[0].speed: expected a number, found \"x\"");
    EXPECT_NE(error("loop.json").find("includes itself"), std::string::npos);

    // Only regular files are read: a device would be read without end, a pipe waited on forever.
    write(folder / "device.json", R"({ "include": [ "../../../../../../../../dev/zero" ] })");
    EXPECT_NE(error("device.json").find("dev/zero\": not a regular file"), std::string::npos) << error("device.json");
    // A file that does not exist gets its own wording, apart from one that exists but is not
    // regular.
    write(folder / "gone.json", R"({ "include": [ "nowhere.json" ] })");
    EXPECT_NE(error("gone.json").find("nowhere.json\": no such file"), std::string::npos) << error("gone.json");
}

}  // namespace
