#include "platform/ui/UiComponents.hpp"

#include "platform/physics/Collider.hpp"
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
        allowed += (i ? ", " : "") + std::string(names[i]);
    }
    node.Fail(std::string(key) + " must be one of " + allowed + ", not '" + node.GetString(key) + "'");
}

// A number or an array of up to three numbers.
glm::vec3 GetValue(const SceneNode& node, const char* key, glm::vec3 fallback) {
    if (!node.Has(key)) return fallback;
    const nlohmann::json& value = node.Json().at(key);
    if (value.is_number()) return glm::vec3(value.get<float>());
    std::vector<float> items = node.GetFloats(key);
    if (items.empty() || items.size() > 3) node.Fail(std::string(key) + " must be a number or 1 to 3 numbers");
    glm::vec3 out(items.size() == 1 ? items[0] : 0.0f);
    for (size_t i = 0; i < items.size(); ++i) out[static_cast<int>(i)] = items[i];
    // A two-number scale means x and y; z stays 1.
    if (items.size() == 2) out.z = fallback.z;
    return out;
}

const char* const kAnchors[] = {"upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
                                "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};

UiAnimationTrack LoadTrack(const SceneNode& node) {
    static const char* const properties[] = {
        "anchoredPosition", "anchoredPositionX", "anchoredPositionY", "scale", "alpha", "fillAmount", "rotationZ"};
    UiAnimationTrack track;
    track.target = node.GetString("target", "");
    if (!node.Has("property")) node.Fail("a clip track needs a property (" + std::string(properties[0]) + ", ...)");
    track.property = static_cast<UiAnimationTrack::Property>(GetChoice(node, "property", properties, 0));
    glm::vec3 unit = track.property == UiAnimationTrack::Property::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    track.hasFrom = node.Has("from");
    track.from = GetValue(node, "from", unit);
    if (!node.Has("to")) node.Fail("a clip track needs a 'to' value");
    track.to = GetValue(node, "to", unit);
    track.duration = node.GetFloat("duration", track.duration);
    track.delay = node.GetFloat("delay", 0.0f);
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

void RectTransform::Load(const SceneNode& node) {
    if (node.GetBool("stretch", false)) Stretch();
    anchorMin = node.GetVec2("anchorMin", anchorMin);
    anchorMax = node.GetVec2("anchorMax", anchorMax);
    pivot = node.GetVec2("pivot", pivot);
    anchoredPosition = node.GetVec2("anchoredPosition", anchoredPosition);
    sizeDelta = node.GetVec2("sizeDelta", sizeDelta);
    clipChildren = node.GetBool("clipChildren", clipChildren);
}

void Canvas::Load(const SceneNode& node) {
    referenceResolution = node.GetVec2("referenceResolution", referenceResolution);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) node.Fail("referenceResolution must be positive");
    sortingOrder = node.GetInt("sortingOrder", sortingOrder);
}

void CanvasGroup::Load(const SceneNode& node) {
    alpha = node.GetFloat("alpha", alpha);
    interactable = node.GetBool("interactable", interactable);
    blocksRaycasts = node.GetBool("blocksRaycasts", blocksRaycasts);
}

void Image::Load(const SceneNode& node) {
    static const char* const types[] = {"auto", "simple", "sliced", "filled"};
    static const char* const methods[] = {"horizontal", "vertical", "radial360"};
    color = node.GetColor("color", color);
    raycastTarget = node.GetBool("raycastTarget", raycastTarget);
    sprite = node.GetString("sprite", sprite);
    // "type" names the component itself in scene files.
    type = static_cast<Type>(GetChoice(node, "imageType", types, static_cast<int>(type)));
    fillMethod = static_cast<FillMethod>(GetChoice(node, "fillMethod", methods, static_cast<int>(fillMethod)));
    fillAmount = node.GetFloat("fillAmount", fillAmount);
    fillOrigin = node.GetInt("fillOrigin", fillOrigin);
    fillClockwise = node.GetBool("fillClockwise", fillClockwise);
    preserveAspect = node.GetBool("preserveAspect", preserveAspect);
    pixelsPerUnitMultiplier = node.GetFloat("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    if (fillOrigin < 0 || fillOrigin > 3) node.Fail("fillOrigin must be 0 to 3");
}

void Text::Load(const SceneNode& node) {
    color = node.GetColor("color", color);
    raycastTarget = node.GetBool("raycastTarget", raycastTarget);
    text = node.GetString("text", text);
    fontSize = node.GetFloat("fontSize", fontSize);
    if (fontSize <= 0) node.Fail("fontSize must be positive");
    bold = node.GetBool("bold", bold);
    alignment = static_cast<TextAnchor>(GetChoice(node, "alignment", kAnchors, static_cast<int>(alignment)));
    wrap = node.GetBool("wrap", wrap);
    richText = node.GetBool("richText", richText);
    lineSpacing = node.GetFloat("lineSpacing", lineSpacing);
}

void Selectable::LoadSelectable(const SceneNode& node) {
    interactable = node.GetBool("interactable", interactable);
    node.GetRef("targetGraphic", targetGraphic);
    normalColor = node.GetColor("normalColor", normalColor);
    pressedColor = node.GetColor("pressedColor", pressedColor);
    disabledColor = node.GetColor("disabledColor", disabledColor);
}

void Button::Load(const SceneNode& node) {
    LoadSelectable(node);
}

void Toggle::Load(const SceneNode& node) {
    LoadSelectable(node);
    isOn = node.GetBool("isOn", isOn);
    node.GetRef("graphic", graphic);
}

void Slider::Load(const SceneNode& node) {
    static const char* const directions[] = {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
    LoadSelectable(node);
    minValue = node.GetFloat("minValue", minValue);
    maxValue = node.GetFloat("maxValue", maxValue);
    value = node.GetFloat("value", value);
    wholeNumbers = node.GetBool("wholeNumbers", wholeNumbers);
    direction = static_cast<Direction>(GetChoice(node, "direction", directions, static_cast<int>(direction)));
    node.GetRef("fillRect", fillRect);
    node.GetRef("handleRect", handleRect);
    if (maxValue < minValue) node.Fail("maxValue must not be below minValue");
}

void ScrollRect::Load(const SceneNode& node) {
    node.GetRef("content", content);
    node.GetRef("viewport", viewport);
    vertical = node.GetBool("vertical", vertical);
    inertia = node.GetBool("inertia", inertia);
    decelerationRate = node.GetFloat("decelerationRate", decelerationRate);
    if (decelerationRate < 0 || decelerationRate > 1) node.Fail("decelerationRate must be between 0 and 1");
}

void VerticalLayoutGroup::Load(const SceneNode& node) {
    spacing = node.GetFloat("spacing", spacing);
    if (node.Has("padding")) {
        const nlohmann::json& value = node.Json().at("padding");
        if (value.is_number()) {
            padding = glm::vec4(value.get<float>());
        } else {
            std::vector<float> p = node.GetFloats("padding");
            if (p.size() != 4) node.Fail("padding must be a number or [left, right, top, bottom]");
            padding = glm::vec4(p[0], p[1], p[2], p[3]);
        }
    }
    childAlignment =
        static_cast<Alignment>(GetChoice(node, "childAlignment", kAnchors, static_cast<int>(childAlignment)));
    controlChildWidth = node.GetBool("controlChildWidth", controlChildWidth);
    controlChildHeight = node.GetBool("controlChildHeight", controlChildHeight);
    fitHeight = node.GetBool("fitHeight", fitHeight);
}

void UIAnimation::Load(const SceneNode& node) {
    useUnscaledTime = node.GetBool("useUnscaledTime", useUnscaledTime);
    playOnStart = node.GetString("playOnStart", playOnStart);
    if (!node.Has("clips")) return;
    for (const SceneNode& item : node.Child("clips").Items()) {
        UiAnimationClip clip;
        clip.name = item.GetString("name");
        if (FindClip(clip.name)) item.Fail("a second clip named '" + clip.name + "'");
        clip.loop = item.GetBool("loop", false);
        if (item.Has("activeAtStart")) clip.activeAtStart = item.GetBool("activeAtStart", true);
        if (item.Has("activeAtEnd")) clip.activeAtEnd = item.GetBool("activeAtEnd", true);
        // A one-track clip may give the track's settings on the clip itself.
        if (item.Has("property")) clip.tracks.push_back(LoadTrack(item));
        if (item.Has("tracks"))
            for (const SceneNode& track : item.Child("tracks").Items()) clip.tracks.push_back(LoadTrack(track));
        if (clip.tracks.empty()) item.Fail("clip '" + clip.name + "' animates nothing: give it a property or tracks");
        clips.push_back(std::move(clip));
    }
    if (!playOnStart.empty() && !FindClip(playOnStart)) node.Fail("playOnStart names no clip: '" + playOnStart + "'");
}

void FpsCounter::Load(const SceneNode& node) {
    if (node.Has("rect")) {
        std::vector<float> r = node.GetFloats("rect");
        if (r.size() != 4) node.Fail("rect must be [x, y, width, height] in window pixels");
        rect = UiRect{r[0], r[1], r[2], r[3]};
    }
    fontSize = node.GetInt("fontSize", fontSize);
    if (fontSize <= 0) node.Fail("fontSize must be positive");
    color = node.GetColor("color", color);
}

void RegisterUiComponents() {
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
