/*
 * Builds the screen that reports a save file which failed to load and lets the player start that
 * file fresh or quit. Show creates the canvas and Build adds the labels and buttons, then calls
 * Refresh to fill in the file and reason from DataLoader's current failure. OnStartFresh asks
 * DataLoader to set the file aside, then closes the panel if loading succeeded or shows the next
 * failure. The failure itself stays with DataLoader, so the panel keeps no copy beyond its label
 * texts.
 */
#include "game/ui/SaveErrorPanel.hpp"

#include "game/persistence/DataLoader.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Game::UI {

using Morlun::GameData::Loader::DataLoader;
using namespace Platform;

namespace {

// Above every canvas the scene has: nothing of the half-started world shows through or takes a tap.
constexpr int kSortingOrder = 1000;

// Both anchors are set to the same point, so the size is absolute and the position is an offset
// from that point of the parent.
RectTransform& Rect(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent.GetTransform());
    RectTransform& rt = object.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// Rich text is off, so a path or error text with markup characters in it is shown exactly as it
// is.
Text& Label(const std::string& name, GameObject& parent, float y, float height, float size, bool bold) {
    Text& text = Rect(name, parent, {0.5f, 0.5f}, {0.0f, y}, {900.0f, height}).GetGameObject().AddComponent<Text>();
    text.fontSize = size;
    text.bold = bold;
    text.richText = false;
    text.alignment = TextAnchor::MiddleCenter;
    return text;
}

// The caption is a child of the button's own object and has its full height of 150, which centres
// the text on the face. At 900 units it is wider than the 860 of the button, so a long caption can
// run past the edges.
Button& MakeButton(const std::string& name, GameObject& parent, float y, const std::string& caption,
                   const glm::vec4& colour) {
    RectTransform& rt = Rect(name, parent, {0.5f, 0.5f}, {0.0f, y}, {860.0f, 150.0f});
    Image& face = rt.GetGameObject().AddComponent<Image>();
    face.sprite = "rounded_rect";
    face.color = colour;
    Button& button = rt.GetGameObject().AddComponent<Button>();
    Label("Caption", rt.GetGameObject(), 0.0f, 150.0f, 34.0f, true).text = caption;
    return button;
}

}  // namespace

// Searches the current engine for a panel instead of keeping a flag, so there is no state to reset
// when a panel is destroyed.
bool SaveErrorPanel::IsShown() {
    return Platform::Engine::Current().FindObjectOfType<SaveErrorPanel>() != nullptr;
}

// Does not look for a panel already up; a caller that wants just one asks IsShown first. The
// reference is valid until OnStartFresh destroys the object.
SaveErrorPanel& SaveErrorPanel::Show() {
    GameObject& object = GameObject::Create("SaveErrorPanel");
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    SaveErrorPanel& panel = object.AddComponent<SaveErrorPanel>();
    panel.Build();
    return panel;
}

void SaveErrorPanel::Build() {
    GameObject& root = GetGameObject();
    GameObject& backdrop = GameObject::Create("Backdrop", &root.GetTransform());
    backdrop.AddComponent<RectTransform>().Stretch();
    // Fully opaque, with alpha 1, so that nothing behind it can be seen.
    backdrop.AddComponent<Image>().color = glm::vec4(0.11f, 0.12f, 0.15f, 1.0f);

    _title = &Label("Title", backdrop, 520.0f, 120.0f, 58.0f, true);
    _title->text = "A save file cannot be loaded";
    _file = &Label("File", backdrop, 340.0f, 160.0f, 36.0f, false);
    _reason = &Label("Reason", backdrop, 100.0f, 300.0f, 34.0f, false);
    _reason->color = glm::vec4(1.0f, 0.55f, 0.5f, 1.0f);
    _startFresh = &MakeButton("StartFresh", backdrop, -220.0f, "Keep the damaged file aside and start it fresh",
                              glm::vec4(0.3f, 0.55f, 0.35f, 1.0f));
    _quit = &MakeButton("Quit", backdrop, -420.0f, "Quit", glm::vec4(0.45f, 0.45f, 0.5f, 1.0f));

    // The click handler goes through a tested Ref, because the panel can be destroyed by its own
    // button.
    Ref<SaveErrorPanel> self(this);
    _startFresh->OnClick.Add([self] {
        if (self) self->OnStartFresh();
    });
    _quit->OnClick.Add(Event<>::Handler([] { Application::Quit(); }));
    // Must come after the labels are created: Refresh skips labels that do not exist, and the file
    // and reason would stay blank.
    Refresh();
}

// Reads the failure anew each time, so it can be called again after DataLoader has moved on to
// another file. With no failure both lines become empty.
void SaveErrorPanel::Refresh() {
    const auto& failure = DataLoader::Failure();
    if (_file) _file->text = failure ? "File: " + failure->FilePath : "";
    if (_reason) _reason->text = failure ? "Why: " + failure->Reason : "";
}

// Has three outcomes: the fresh start fails and the panel stays with the new reason, everything is
// loaded and the panel goes, or a further file has failed and the panel shows that one.
void SaveErrorPanel::OnStartFresh() {
    Data::Status started = DataLoader::StartFresh();
    if (!started) {
        Log::Error(started.Error());
        // Written straight to the label, since Refresh would show the reason held by DataLoader
        // instead of this error. The file line is left alone and both buttons stay usable, so the
        // player can try again or quit.
        if (_reason) _reason->text = "Why: " + started.Error();
        return;
    }
    // A successful fresh start settles just one file, so whether the load as a whole is complete
    // is asked separately.
    if (DataLoader::Loaded()) {
        Destroy(GetGameObject());
        return;
    }
    // Another file failed in its turn: the panel now names that one.
    Refresh();
}

// The static empty string gives the returned reference something lasting to point to when the
// label does not exist; ReasonText does the same.
const std::string& SaveErrorPanel::FileText() const {
    static const std::string none;
    return _file ? _file->text : none;
}

const std::string& SaveErrorPanel::ReasonText() const {
    static const std::string none;
    return _reason ? _reason->text : none;
}

}  // namespace Game::UI
