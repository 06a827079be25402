/*
 * Builds a full-screen notice from a list of record reset notes. Show creates a root object with
 * its own canvas, adds the panel component and has Build fill it with a backdrop, a title, the
 * message and a button. The message is put together once from the notes and they are not kept. The
 * button destroys the root object, and the whole panel with it.
 */
#include "game/ui/RecordResetPanel.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Game::UI {

using Morlun::GameData::Loader::RecordResetNote;
using namespace Platform;

namespace {

// Over the game's canvases, below the save error panel (which never shows together with it).
constexpr int kSortingOrder = 900;

// Creates a child placed relative to its parent's centre. With both anchors at the same point,
// sizeDelta is the actual size rather than a difference from the parent's.
RectTransform& Rect(const std::string& name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent.GetTransform());
    RectTransform& rt = object.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = glm::vec2(0.5f, 0.5f);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// Rich text is off, so file paths and other inserted text appear literally even if they contain
// something that looks like markup.
Text& Label(const std::string& name, GameObject& parent, float y, float height, float size, bool bold) {
    Text& text = Rect(name, parent, {0.0f, y}, {900.0f, height}).GetGameObject().AddComponent<Text>();
    text.fontSize = size;
    text.bold = bold;
    text.richText = false;
    text.alignment = TextAnchor::MiddleCenter;
    return text;
}

// Writes one sentence per note; a note with Entries "buildings", Found 5 and Expected 6 gives "The
// saved buildings (5) do not match this version of the game (6), so they start again." An empty
// list gives an empty message.
std::string Message(const std::vector<RecordResetNote>& notes) {
    std::string message;
    for (const RecordResetNote& note : notes)
        message += "The saved " + note.Entries + " (" + std::to_string(note.Found) +
                   ") do not match this version of "
                   "the game (" +
                   std::to_string(note.Expected) + "), so they start again.\n";
    // The folder is taken from the first note and named once for all of them; the test keeps
    // front() from being called on an empty list.
    if (!notes.empty()) message += "Your old village is kept in " + notes.front().BackupFolder;
    return message;
}

}  // namespace

// The canvas is set up before Build adds children under it. The returned reference is valid only
// until the player closes the panel, and each call creates a further panel.
RecordResetPanel& RecordResetPanel::Show(const std::vector<RecordResetNote>& notes) {
    GameObject& object = GameObject::Create("RecordResetPanel");
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    RecordResetPanel& panel = object.AddComponent<RecordResetPanel>();
    panel.Build(notes);
    return panel;
}

void RecordResetPanel::Build(const std::vector<RecordResetNote>& notes) {
    GameObject& root = GetGameObject();
    GameObject& backdrop = GameObject::Create("Backdrop", &root.GetTransform());
    // Stretched over the root, so the backdrop follows the screen's size, while the labels and the
    // button keep fixed sizes around its centre.
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().color = glm::vec4(0.11f, 0.12f, 0.15f, 0.96f);

    Label("Title", backdrop, 480.0f, 120.0f, 58.0f, true).text = "Your village was started again";
    _message = &Label("Message", backdrop, 120.0f, 520.0f, 34.0f, false);
    _message->text = Message(notes);

    // The image gives the button its visible face, and the caption is a child of it with the same
    // height, so that the text sits in the middle.
    RectTransform& rt = Rect("Close", backdrop, {0.0f, -320.0f}, {860.0f, 150.0f});
    Image& face = rt.GetGameObject().AddComponent<Image>();
    face.sprite = "rounded_rect";
    face.color = glm::vec4(0.3f, 0.55f, 0.35f, 1.0f);
    _close = &rt.GetGameObject().AddComponent<Button>();
    Label("Caption", rt.GetGameObject(), 0.0f, 150.0f, 34.0f, true).text = "Play";
    // The handler holds a Ref instead of a bare pointer and tests it, so a click that comes after
    // the panel is gone does nothing.
    Ref<RecordResetPanel> self(this);
    _close->OnClick.Add([self] {
        if (self) Destroy(self->GetGameObject());
    });
}

// Returns a reference, so the empty case needs a string that outlives the call: a static one
// serves when there is no message label.
const std::string& RecordResetPanel::MessageText() const {
    static const std::string none;
    return _message ? _message->text : none;
}

}  // namespace Game::UI
