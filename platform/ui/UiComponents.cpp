/*
 * Reads the settings that need their own format from scene nodes and registers the interface
 * components by name. UIAnimation's clips are the deepest case: ClipsFormat::Read walks the clip
 * list and hands each track to LoadTrack, which uses GetChoice for the property and GetValue for
 * its numbers. Bad input is reported through Fail on the node concerned. The code after those
 * calls relies on Fail not returning.
 */
#include "platform/ui/UiComponents.hpp"

#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/FpsCounter.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UIAnimation.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

// Scene-file settings of the interface components (keys are the fields' names), kept in one
// file so that code which never reads scene files does not link the scene reader.
namespace Platform {
namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold for bytes above 127,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An enumeration written as one of the given names (any letter case); index into names.
template <size_t N>
int GetChoice(const SceneNode& node, const char* key, const char* const (&names)[N], int fallback) {
    if (!node.Has(key)) return fallback;
    std::string value = Lower(node.GetString(key));
    std::string allowed;
    for (size_t i = 0; i < N; ++i) {
        if (value == Lower(names[i])) return static_cast<int>(i);
        // The list of names is gathered while searching and used only in the error message when
        // nothing matches.
        allowed += (i ? ", " : "") + std::string(names[i]);
    }
    node.Fail(std::string(key) + " must be one of " + allowed + ", not '" + node.GetString(key) + "'");
}

// A number or an array of up to three numbers.
glm::vec3 GetValue(const SceneNode& node, const char* key, glm::vec3 fallback) {
    if (!node.Has(key)) return fallback;
    const nlohmann::json& value = node.Json().at(key);
    // A plain number fills all three components, so a scale of 0.5 is uniform and a single-value
    // property finds its number in x.
    if (value.is_number()) return glm::vec3(value.get<float>());
    std::vector<float> items = node.GetFloats(key);
    if (items.empty() || items.size() > 3) node.Fail(std::string(key) + " must be a number or 1 to 3 numbers");
    // A one-item array acts like a plain number: [0.5] gives (0.5, 0.5, 0.5). Longer arrays start
    // from zero and are filled in order, so with a scale's fallback of 1, [2, 3] ends as (2, 3,
    // 1).
    glm::vec3 out(items.size() == 1 ? items[0] : 0.0f);
    for (size_t i = 0; i < items.size(); ++i) out[static_cast<int>(i)] = items[i];
    // A two-number scale means x and y; z stays 1.
    if (items.size() == 2) out.z = fallback.z;
    return out;
}

UiAnimationTrack LoadTrack(const SceneNode& node) {
    // The order must match UiAnimationTrack::Property, because the index found here is cast
    // straight to that enum. A property added in the middle of only one of them would shift all
    // the later ones.
    static const char* const properties[] = {"anchoredPosition",
                                             "anchoredPositionX",
                                             "anchoredPositionY",
                                             "scale",
                                             "alpha",
                                             "fillAmount",
                                             "rotationZ",
                                             "active"};
    UiAnimationTrack track;
    track.target = node.GetString("target", "");
    // Checked before GetChoice, so its fallback of 0 can't silently turn a missing property into
    // anchoredPosition.
    if (!node.Has("property")) node.Fail("a clip track needs a property (" + std::string(properties[0]) + ", ...)");
    track.property = static_cast<UiAnimationTrack::Property>(GetChoice(node, "property", properties, 0));
    // Fills in what the file leaves out: 1 keeps an unnamed scale axis unscaled, while 0 suits the
    // other properties.
    glm::vec3 unit = track.property == UiAnimationTrack::Property::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    // Presence is recorded apart from the value. When the key is absent, from still receives the
    // fallback, but Sample ignores it and uses the value captured at Play.
    track.hasFrom = node.Has("from");
    track.from = GetValue(node, "from", unit);
    if (!node.Has("to")) node.Fail("a clip track needs a 'to' value");
    track.to = GetValue(node, "to", unit);
    // The struct's own default of 0.25 applies when the key is absent, and likewise its ease
    // further down.
    track.duration = node.GetFloat("duration", track.duration);
    track.delay = node.GetFloat("delay", 0.0f);
    // Zero is allowed for both: Sample treats a zero duration as a jump to the end value.
    if (track.duration < 0 || track.delay < 0) node.Fail("duration and delay must not be negative");
    if (node.Has("ease")) {
        auto ease = EaseFromName(node.GetString("ease"));
        if (!ease)
            node.Fail("unknown ease '" + node.GetString("ease") + "' (linear, outQuad, inOutCubic, outBack, ...)");
        track.ease = *ease;
    }
    return track;
}

}  // namespace

void VerticalLayoutGroup::PaddingFormat::Read(const SceneNode& node, glm::vec4& out) {
    if (node.Json().is_number()) {
        out = glm::vec4(node.AsFloat());
        return;
    }
    std::vector<SceneNode> items = node.Items();
    if (items.size() != 4) node.Fail("padding must be a number or [left, right, top, bottom]");
    // The components are stored in file order: x left, y right, z top, w bottom. This differs from
    // the left, bottom, right, top order of a sprite's border.
    for (int i = 0; i < 4; ++i) out[i] = items[static_cast<size_t>(i)].AsFloat();
}

void UIAnimation::ClipsFormat::Read(const SceneNode& node, std::vector<UiAnimationClip>& out) {
    // Reading replaces the list, so clips already in it are not mixed with those from the file.
    out.clear();
    for (const SceneNode& item : node.Items()) {
        UiAnimationClip clip;
        clip.name = item.GetString("name");
        // FindClip returns the first match, so a second clip of the same name could never be
        // played. The comparison is case-sensitive, unlike that of property names.
        for (const UiAnimationClip& earlier : out)
            if (earlier.name == clip.name) item.Fail("a second clip named '" + clip.name + "'");
        clip.loop = item.GetBool("loop", false);
        // An absent key leaves the optional unset, which is not the same as false at the end:
        // Advance deactivates the object only on an explicit false.
        if (item.Has("activeAtStart")) clip.activeAtStart = item.GetBool("activeAtStart", true);
        if (item.Has("activeAtEnd")) clip.activeAtEnd = item.GetBool("activeAtEnd", true);
        // The short form reads the track's keys from the clip's own node. A clip may use both
        // forms; its own track then comes first, so it is sampled before the listed ones.
        if (item.Has("property")) clip.tracks.push_back(LoadTrack(item));
        if (item.Has("tracks"))
            for (const SceneNode& track : item.Child("tracks").Items()) clip.tracks.push_back(LoadTrack(track));
        if (clip.tracks.empty()) item.Fail("clip '" + clip.name + "' animates nothing: give it a property or tracks");
        out.push_back(std::move(clip));
    }
}

void FpsCounter::RectFormat::Read(const SceneNode& node, UiRect& out) {
    std::vector<SceneNode> items = node.Items();
    if (items.size() != 4) node.Fail("rect must be [x, y, width, height] in window pixels");
    out = UiRect{items[0].AsFloat(), items[1].AsFloat(), items[2].AsFloat(), items[3].AsFloat()};
}

// The strings are written out separately from the class names, so renaming a class does not change
// the name it is registered under.
void Ui::RegisterComponents() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<UIAnimation>("UIAnimation");
    ComponentRegistry::Register<FpsCounter>("FpsCounter");
}

}  // namespace Platform
