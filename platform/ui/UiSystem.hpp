#pragma once

#include "platform/render/DrawList2D.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/LayoutInputs.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

class Canvas;
class Component;
class FontSet;
class Graphic;
class PointerHandler;
class RectTransform;
class ScrollRect;
struct Screen;
class UiAtlas;
class UiMesh;
class VerticalLayoutGroup;

// The interface service: lays out every active canvas, answers which widget lies under a
// pointer, routes presses, drags and clicks to the controls, and each frame (Draw phase, before
// the renderer) writes the renderer's overlay draw list from the widgets, then the debug
// interface. Created on first use; headless runs lay out and hit-test but draw nothing.
class UiSystem final : public EngineService {
public:
    // Runs before the renderer's own Draw handler.
    static constexpr int kDrawOrder = IRenderer::kDrawOrder - 100;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Get() { return Engine::Current().Service<UiSystem>(); }

    // The sprite and glyph atlas, painted the first time it is asked for.
    UiAtlas& Atlas();
    // The fonts, read the first time they are asked for.
    FontSet& Fonts();

    // Recomputes every rectangle of every active canvas for the current screen size, unless
    // nothing the last layout read has changed since (the shape of the trees holding canvases and
    // scroll views, the screen size, the fields of the widgets it laid out): then the rectangles
    // it computed stand.
    void Layout();
    // Whether a frame that draws nothing (no graphics) lays the interface out all the same, so
    // that its rectangles are current every frame (the default). A headless run of the game turns
    // it off: a tap and the few readers that need the rectangles lay it out when they ask.
    void SetLayoutWhenNotDrawn(bool layout) { _layoutWhenNotDrawn = layout; }
    // The next Layout runs in full.
    void InvalidateLayout() { _inputs.Invalidate(); }
    // How many times the rectangles were computed.
    uint64_t LayoutRuns() const { return _layoutRuns; }

    // The topmost raycast-target graphic under a window pixel, as of the last layout: drawn last,
    // inside its clip, with no canvas group above it that lets taps through.
    Graphic* Raycast(glm::vec2 pixel) const;

    // Pointer routing, in window pixels. PointerDown returns whether the interface took the
    // pointer (something of it lies under it); the rest of that pointer's life then belongs to
    // the interface. dragging: the pointer has moved beyond the tap distance since its press.
    bool PointerDown(int pointerId, glm::vec2 pixel);
    // A mouse wheel turn over the interface: the nearest scroll view at or above what is under
    // the pointer scrolls. False when there is none.
    bool Scroll(glm::vec2 pixel, float steps);
    void PointerMove(int pointerId, glm::vec2 pixel, bool dragging);
    void PointerUp(int pointerId, glm::vec2 pixel, bool dragging);
    bool OwnsPointer(int pointerId) const { return _sessions.count(pointerId) != 0; }

    // Writes the widgets and the debug interface into list (cleared first), drawing from the
    // texture with this id.
    void BuildDrawList(DrawList2D& list, uint32_t atlasTexture);

private:
    bool _layoutWhenNotDrawn = true;
    struct Frame {
        UiRect rect;  // layout units of this frame
        glm::vec2 offset{0.0f}, scale{1.0f};
        UiRect pixel;
        glm::vec2 pixelsPerUnit{1.0f};
        UiRect clip;
        bool clipped = false;
        float alpha = 1.0f;
        bool blocks = true;
    };
    struct Item {
        Graphic* graphic;
        UiRect pixel;
        UiRect clip;
        bool clipped;
        float alpha;
        bool raycast;
        glm::vec2 pixelsPerUnit;
        float rotation;  // degrees about z, drawn about the pivot
        glm::vec2 pivotPixel;
    };
    struct Session {
        Ref<Component> press;
        Ref<Component> drag;
        glm::vec2 pressPosition{0.0f}, lastPosition{0.0f};
        bool dragStarted = false;
    };

    void LayoutPass(const std::vector<Canvas*>& canvases, int width, int height);
    void PlaceWorldCanvases(const Screen& screen);
    void LayoutWorldCanvas(Canvas& canvas, int width, int height);
    void Visit(GameObject& object, const Frame& parent, float canvasScale, float screenHeight, bool isRoot = false);
    void WatchInputs(const GameObject& object, const RectTransform* rt, const VerticalLayoutGroup* group);
    std::vector<Canvas*> RootCanvases() const;
    void WatchedTrees(std::vector<LayoutInputs::Tree>& trees) const;
    static Component* FindHandler(const GameObject& from, bool drag);
    void OnDraw();

    Engine& _engine;
    std::unique_ptr<UiAtlas> _atlas;
    std::unique_ptr<FontSet> _fonts;
    std::vector<Item> _items;
    std::vector<ScrollRect*> _scrollRects;
    std::vector<const RectTransform*> _clipViews;
    std::vector<Ref<Canvas>> _worldCanvases;
    uint64_t _worldListVersion = 0;
    bool _worldListValid = false;
    std::unordered_map<int, Session> _sessions;
    LayoutInputs _inputs;
    std::vector<LayoutInputs::Tree> _trees;
    uint64_t _layoutRuns = 0;
    uint32_t _texture = 0;
    Engine::PhaseHandlerId _drawHandler = 0;
};

}  // namespace Platform
