/*
 * Reports where the tutorial overlay is pointing, in a form that does not depend on the canvas
 * size. ReadTutorialProbe looks up the overlay through Found, which remembers it for each engine,
 * then describes the first highlight that is showing. PublishTutorialProbe hands that state to the
 * page as Module.qsTutorial in a browser build and does nothing elsewhere.
 */
#include "app/TutorialProbe.hpp"

#include "game/ui/GameTutorial.hpp"
#include "game/ui/TutorialHighlight.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <string>
#include <vector>

namespace App {

namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, AnnounceTutorial, (int progress, float x, float y, float left, float top, float right, float bottom,
                               const char* line), {
    Module.qsTutorial = {progress: progress, x: x, y: y, left: left, top: top, right: right, bottom: bottom,
                         line: UTF8ToString(line)};
});
// clang-format on
#endif

// The overlay's pointers, found once; they live as long as the scene.
struct Pointers {
    // The engine these references were found in; Found compares it to decide whether they still
    // apply.
    const Platform::Engine* engine = nullptr;
    Platform::Ref<Game::UI::GameTutorial> tutorial;
    std::vector<Platform::Ref<Game::UI::TutorialHighlight>> pieces;
};

// Searches only when the engine differs from the last one. The result is kept even when no
// tutorial was found, so the first call for an engine must come once its scene holds the overlay.
Pointers& Found(Platform::Engine& engine) {
    static Pointers found;
    if (found.engine != &engine) {
        found = Pointers{&engine, engine.FindObjectOfType<Game::UI::GameTutorial>(), {}};
        // The overlay's pieces are its children; most are switched off now, so they are taken
        // from the hierarchy rather than from the engine's list of running components.
        if (Game::UI::GameTutorial* tutorial = found.tutorial.Get())
            for (Platform::Transform* child : tutorial->GetTransform().Children())
                if (auto* piece = child->GetGameObject().GetComponent<Game::UI::TutorialHighlight>())
                    if (child->GetGameObject().Name().rfind("Point", 0) == 0) found.pieces.emplace_back(piece);
    }
    return found;
}

}  // namespace

// Leaves the state's defaults in place for whatever cannot be read, so a caller always gets a
// complete record: no tutorial leaves all of it at the defaults, no showing piece leaves only the
// progress set.
TutorialProbeState ReadTutorialProbe(Platform::Engine& engine) {
    TutorialProbeState state;
    Pointers& found = Found(engine);
    if (!found.tutorial) return state;
    state.progress = found.tutorial->Progress();
    const Platform::Screen& screen = engine.Service<Platform::Screen>();
    // Guards the divisions below. The progress is already stored by now, so it is reported even
    // while the screen has no size.
    if (screen.width <= 0 || screen.height <= 0) return state;
    for (const auto& ref : found.pieces) {
        Game::UI::TutorialHighlight* piece = ref.Get();
        if (!piece || !piece->Showing()) continue;
        Platform::RectTransform* target = piece->Target();
        const Platform::Transform* tip = piece->GetTransform().Find("Visual/Hand/Tip");
        const auto* tipRect = tip ? tip->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
        if (target && tipRect) {
            // Positions become fractions of the screen: on a canvas 800 wide, a fingertip centred
            // at 200 gives x = 0.25. A target partly off the canvas gives values below 0 or above
            // 1.
            const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
            const glm::vec2 at = tipRect->PixelRect().Center();
            const Platform::UiRect& framed = target->PixelRect();
            state.x = at.x / w;
            state.y = at.y / h;
            state.left = framed.x / w;
            state.top = framed.y / h;
            state.right = framed.XMax() / w;
            state.bottom = framed.YMax() / h;
            // The line is taken only while the caption is active in the hierarchy; otherwise it
            // keeps its default, though the positions are still given.
            if (const Platform::Transform* say = piece->GetTransform().Find("Visual/Say/Caption"))
                if (const auto* caption = say->GetGameObject().GetComponent<Platform::Text>();
                    caption && say->GetGameObject().ActiveInHierarchy())
                    state.line = caption->text;
        }
        // Only the first showing piece counts. The loop ends here even when that piece had no
        // target or no tip, rather than trying the next one.
        break;
    }
    return state;
}

void PublishTutorialProbe(Platform::Engine& engine) {
#ifdef __EMSCRIPTEN__
    const TutorialProbeState state = ReadTutorialProbe(engine);
    // The state is a local that outlives the call, and the script makes its own copy of the line.
    AnnounceTutorial(state.progress, state.x, state.y, state.left, state.top, state.right, state.bottom,
                     state.line.c_str());
#else
    (void)engine;
#endif
}

}  // namespace App
