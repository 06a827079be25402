/*
 * Turns the canvas trees into a flat list of placed graphics, which both hit-testing and drawing
 * then read. A layout walks each root canvas depth first, passing rectangle, clip, opacity and tap
 * blocking down, and appends graphics in paint order: drawing reads the list forwards, Raycast
 * backwards. The values a layout reads are recorded, so a later call can return early while none
 * has changed. Pointer calls lay out before they hit-test, and a session per pointer id ties the
 * moves and release to the controls found at the press. The list holds raw pointers, so it must be
 * current before it is used.
 */
#include "platform/ui/UiSystem.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/FontSet.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/SpritePainter.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiMesh.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    _drawHandler = _engine.AddPhaseHandler(
        FramePhase::Draw, [this] { OnDraw(); }, kDrawOrder);
}

// The draw handler captures this, so it has to be removed before the object goes. The texture
// belongs to the renderer and is released only if that service still exists.
UiSystem::~UiSystem() {
    _engine.RemovePhaseHandler(_drawHandler);
    if (_texture)
        if (IRenderer* renderer = _engine.FindService<IRenderer>()) renderer->DestroyTexture(_texture);
}

// The default sprites are painted before the atlas is first handed out. The atlas is then kept for
// the life of this object, so the reference can be held that long.
UiAtlas& UiSystem::Atlas() {
    if (!_atlas) {
        _atlas = std::make_unique<UiAtlas>();
        PaintDefaultSprites(*_atlas);
    }
    return *_atlas;
}

FontSet& UiSystem::Fonts() {
    if (!_fonts) {
        _fonts = std::make_unique<FontSet>();
        _fonts->Load();
    }
    return *_fonts;
}

// A canvas nested in another is left out, because Visit reaches it while walking the outer one.
// The search starts at the parent so that a canvas does not find itself.
std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : _engine.FindObjectsOfType<Canvas>()) {
        const Transform* parent = canvas->GetTransform().Parent();
        if (parent && parent->GetGameObject().GetComponentInParent<Canvas>()) continue;
        roots.push_back(canvas);
    }
    // World canvases lie under the window's, the farthest first; then the sorting order.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        // The result is the paint order, later over earlier: world canvases at depths 30 and 10,
        // then window canvases with sorting orders 0 and 5. Equal ones keep the order they were
        // found in. The depths come from PlaceWorldCanvases, which must have run first.
        if (a->worldSpace != b->worldSpace) return a->worldSpace;
        if (a->worldSpace) return a->_depth > b->_depth;
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void UiSystem::PlaceWorldCanvases(const Screen& screen) {
    const uint64_t sceneVersion = _engine.SceneVersion();
    // The list is searched for again only when the scene version differs from the one it was built
    // at. The separate flag forces the first build, since a scene version of 0 would match the
    // initial value.
    if (!_worldListValid || sceneVersion != _worldListVersion) {
        _worldCanvases.clear();
        for (Canvas* canvas : _engine.FindObjectsOfType<Canvas>())
            if (canvas->worldSpace) _worldCanvases.emplace_back(canvas);
        _worldListVersion = sceneVersion;
        _worldListValid = true;
    }
    Camera* camera = Camera::Main();
    for (const Ref<Canvas>& ref : _worldCanvases) {
        Canvas* canvas = ref.Get();
        if (!canvas) continue;
        if (!camera) {
            canvas->_inView = false;
            continue;
        }
        const glm::vec3 point =
            camera->WorldToScreenPoint(canvas->GetTransform().Position(), screen.width, screen.height);
        // A point at the near plane, closer, or behind the camera puts the whole canvas out of
        // view, and LayoutWorldCanvas then adds nothing for it.
        canvas->_inView = point.z > camera->nearClipPlane;
        canvas->_depth = point.z;
        canvas->_screenPoint = glm::vec2(point.x, point.y);
        // Canvases shrink with distance but never grow past full size. With referenceDistance 10
        // and minWorldScale 0.25, depth 20 gives 0.5, depth 5 gives 2 clamped to 1, and depth 100
        // gives 0.1 raised to 0.25. A referenceDistance of 0 keeps the scale at 1.
        float scale = 1.0f;
        if (canvas->referenceDistance > 0.0f && point.z > 0.0f)
            scale = std::clamp(canvas->referenceDistance / point.z, canvas->minWorldScale, 1.0f);
        canvas->_distanceScale = scale;
    }
}

void UiSystem::WatchedTrees(std::vector<LayoutInputs::Tree>& trees) const {
    // Inactive ones too: activating one changes its tree, which must then be watched already.
    trees.clear();
    for (Canvas* canvas : _engine.FindObjectsOfType<Canvas>(true))
        trees.push_back(LayoutInputs::Tree{canvas, _engine.TreeVersion(canvas->GetGameObject())});
    for (ScrollRect* scroll : _engine.FindObjectsOfType<ScrollRect>(true))
        trees.push_back(LayoutInputs::Tree{scroll, _engine.TreeVersion(scroll->GetGameObject())});
}

void UiSystem::Layout() {
    Screen& screen = _engine.Service<Screen>();
    // Where the world canvases stand is an input of the layout like any field.
    PlaceWorldCanvases(screen);
    WatchedTrees(_trees);
    if (_inputs.Unchanged(_trees, screen.width, screen.height)) return;
    ++_layoutRuns;
    std::vector<Canvas*> canvases = RootCanvases();
    // Visit looks objects up here to decide whether they clip their children, so the list must be
    // filled before the first pass.
    _clipViews.clear();
    const std::vector<ScrollRect*> allScrolls = _engine.FindObjectsOfType<ScrollRect>();
    for (ScrollRect* scroll : allScrolls)
        if (const RectTransform* view = scroll->View()) _clipViews.push_back(view);
    LayoutPass(canvases, screen.width, screen.height);
    // Scroll views keep their content in range; a move needs the rectangles below it again, and
    // the next layout runs in full too, as it would have before.
    bool moved = false;
    // ClampContent stands left of the || so that it runs for each scroll view; the other way
    // round, the first move would skip the rest.
    for (ScrollRect* scroll : _scrollRects) moved = scroll->ClampContent() || moved;
    if (moved) LayoutPass(canvases, screen.width, screen.height);
    // Which objects a scroll view points at is an input as well. This is recorded after the last
    // pass because each pass begins the recording anew.
    for (ScrollRect* scroll : allScrolls) {
        _inputs.Reference(scroll->viewport, scroll->viewport.Get());
        _inputs.Reference(scroll->content, scroll->content.Get());
    }
    if (!moved) _inputs.Seal(_trees, screen.width, screen.height);
    // Handlers run after the rectangles are final; the list is copied since they may change it.
    std::vector<Ref<ScrollRect>> scrolls(_scrollRects.begin(), _scrollRects.end());
    // A handler may destroy a scroll view that comes later in the list, so each reference is
    // tested before its call.
    for (const Ref<ScrollRect>& scroll : scrolls)
        if (scroll) scroll->NotifyIfMoved();
}

void UiSystem::LayoutPass(const std::vector<Canvas*>& canvases, int width, int height) {
    // Both lists are rebuilt from nothing, so a second pass in the same layout replaces the first
    // one's results instead of adding to them.
    _items.clear();
    _scrollRects.clear();
    _inputs.Begin();
    for (Canvas* canvas : canvases) {
        _inputs.Field(canvas->referenceResolution);
        _inputs.Field(canvas->sortingOrder);
        _inputs.Field(canvas->worldSpace);
        if (canvas->worldSpace) {
            LayoutWorldCanvas(*canvas, width, height);
            continue;
        }
        float scale = canvas->ScaleFor(width, height);
        canvas->_scale = scale;
        glm::vec2 size = canvas->SizeFor(width, height);
        Frame frame;
        frame.rect = UiRect{0, 0, size.x, size.y};
        frame.pixel = UiRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
        frame.pixelsPerUnit = glm::vec2(scale);
        GameObject& object = canvas->GetGameObject();
        // Visit does not apply a layout to a root, so the canvas's own rectangle is set here. It
        // also happens before Visit records the fields, so the values written here do not look
        // like a change next time.
        if (RectTransform* rt = object.GetComponent<RectTransform>()) {
            // The canvas always covers the window, whatever its own settings say.
            rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
            rt->anchoredPosition = glm::vec2(0.0f);
            rt->sizeDelta = size;
            rt->ApplyLayout(UiRect{0, 0, size.x, size.y}, glm::vec2(0.0f), glm::vec2(1.0f), scale,
                            static_cast<float>(height));
            // Children of the root are laid out in plain canvas units, whatever mapping
            // ApplyLayout left behind.
            rt->_mapScale = glm::vec2(1.0f);
            rt->_mapOffset = glm::vec2(0.0f);
        }
        Visit(object, frame, scale, static_cast<float>(height), true);
    }
}

void UiSystem::LayoutWorldCanvas(Canvas& canvas, int width, int height) {
    // These are recorded before the early return, so that a canvas coming into view counts as a
    // change and triggers a full layout.
    _inputs.Field(canvas._inView);
    _inputs.Field(canvas._screenPoint);
    _inputs.Field(canvas._distanceScale);
    if (!canvas._inView) return;
    const float scale = canvas.ScaleFor(width, height) * canvas._distanceScale;
    canvas._scale = scale;
    GameObject& object = canvas.GetGameObject();
    Frame frame;
    // Nothing of a world canvas takes a tap.
    frame.blocks = false;
    frame.pixelsPerUnit = glm::vec2(scale);
    // Converts window pixels, y down, to canvas units, y up. In a window 1080 high, the point
    // (960, 270) at scale 0.5 becomes (1920, 1620).
    const glm::vec2 pivotPoint(canvas._screenPoint.x / scale,
                               (static_cast<float>(height) - canvas._screenPoint.y) / scale);
    // Visit does not fit a root's height, so it is done here, before PlaceAt places the rectangle.
    // The parent height is 0 because a root has no parent rectangle.
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        // A world canvas that stacks its children is as tall as they are, about its pivot.
        if (VerticalLayoutGroup* group = object.GetComponent<VerticalLayoutGroup>(); group && group->Enabled())
            group->FitOwnHeight(*rt, 0.0f);
        rt->PlaceAt(pivotPoint, scale, static_cast<float>(height));
    } else {
        // Without a RectTransform the canvas is an empty rectangle at its screen point, and its
        // children are laid out around that.
        frame.rect = UiRect{pivotPoint.x, pivotPoint.y, 0.0f, 0.0f};
        frame.pixel = UiRect{canvas._screenPoint.x, canvas._screenPoint.y, 0.0f, 0.0f};
    }
    Visit(object, frame, scale, static_cast<float>(height), true);
}

// The order of steps matters: the object's own rectangle first, then its recorded inputs, its
// graphics, the arrangement of its children, and last the children themselves. Graphics of a
// parent therefore lie under those of its children, and later siblings lie on top. Each call works
// on its own copy of the frame, so nothing leaks from one sibling to the next.
void UiSystem::Visit(GameObject& object, const Frame& parent, float canvasScale, float screenHeight, bool isRoot) {
    if (!object.ActiveInHierarchy()) return;
    Frame frame = parent;
    RectTransform* rt = object.GetComponent<RectTransform>();
    VerticalLayoutGroup* group = object.GetComponent<VerticalLayoutGroup>();
    if (group && !group->Enabled()) group = nullptr;
    // A fitted height changes the object's own size, so it has to be written before ApplyLayout
    // computes the rectangle from it.
    if (rt && !isRoot) {
        if (group) group->FitOwnHeight(*rt, parent.rect.height);
        rt->ApplyLayout(parent.rect, parent.offset, parent.scale, canvasScale, screenHeight);
    }
    WatchInputs(object, rt, group);
    // An object without a RectTransform passes its parent's rectangle on, so its children are laid
    // out against the nearest ancestor that has one.
    if (rt) {
        frame.rect = rt->LocalRect();
        frame.offset = rt->_mapOffset;
        frame.scale = rt->_mapScale;
        frame.pixel = rt->PixelRect();
        frame.pixelsPerUnit = rt->PixelsPerUnit();
    }
    if (CanvasGroup* cg = object.GetComponent<CanvasGroup>(); cg && cg->Enabled()) {
        _inputs.Field(cg->alpha);
        _inputs.Field(cg->blocksRaycasts);
        // Opacity multiplies down the tree: a group at 0.5 inside another at 0.5 draws at 0.25.
        // Blocking can only be switched off on the way down; a group deeper in cannot restore it.
        // Both apply to this object's own graphics too.
        frame.alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
        frame.blocks = frame.blocks && cg->blocksRaycasts;
    }
    if (ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
        _scrollRects.push_back(scroll);
    float rotation = 0.0f;
    glm::vec2 pivotPixel = frame.pixel.Center();
    // A root's own turn is its place in the world (a world canvas), not a turn of its graphics.
    if (rt && !isRoot && object.GetTransform().LocalRotation() != glm::quat(1, 0, 0, 0)) {
        rotation = object.GetTransform().LocalEulerAngles().z;
        // The pivot counts y upwards and pixels count it downwards, hence 1 - pivot.y. For a pixel
        // rectangle at (100, 200) sized 80 by 40, pivot (0, 1) gives (100, 200) and pivot (0, 0)
        // gives (100, 240).
        pivotPixel = glm::vec2(frame.pixel.x + rt->pivot.x * frame.pixel.width,
                               frame.pixel.y + (1.0f - rt->pivot.y) * frame.pixel.height);
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->Enabled()) continue;
        _inputs.Field(graphic->raycastTarget);
        _items.push_back(Item{graphic, frame.pixel, frame.clip, frame.clipped, frame.alpha,
                              graphic->raycastTarget && frame.blocks, frame.pixelsPerUnit, rotation, pivotPixel});
    }
    // Arrange needs this object's final rectangle and writes the children's anchors and sizes, so
    // it belongs after ApplyLayout and before the children are visited.
    if (group && rt) group->Arrange(*rt);
    if (rt && (rt->clipChildren || std::find(_clipViews.begin(), _clipViews.end(), rt) != _clipViews.end())) {
        // The clip changes only after this object's graphics were listed, so it cuts the children
        // and not the object itself. Nested clips can only shrink: x from 0 to 100 met by 60 to
        // 160 leaves 60 to 100.
        frame.clip = frame.clipped ? frame.clip.Intersect(frame.pixel) : frame.pixel;
        frame.clipped = true;
    }
    for (Transform* child : object.GetTransform().Children())
        Visit(child->GetGameObject(), frame, canvasScale, screenHeight);
}

// What a layout of the object reads, as the layout leaves it (a group fitting its own height has
// written it already; the group's arrangement of the children is read from each child in turn).
void UiSystem::WatchInputs(const GameObject& object, const RectTransform* rt, const VerticalLayoutGroup* group) {
    // Any further field that a layout comes to depend on must be recorded too, or Layout would
    // return early and keep old rectangles after it changes.
    if (rt) {
        _inputs.Field(rt->anchorMin);
        _inputs.Field(rt->anchorMax);
        _inputs.Field(rt->pivot);
        _inputs.Field(rt->anchoredPosition);
        _inputs.Field(rt->sizeDelta);
        _inputs.Field(rt->clipChildren);
        const Transform& transform = object.GetTransform();
        _inputs.Placement(transform, transform.LocalScale(), transform.LocalRotation());
    }
    if (group) {
        _inputs.Field(group->spacing);
        _inputs.Field(group->padding);
        _inputs.Field(group->childAlignment);
        _inputs.Field(group->controlChildWidth);
        _inputs.Field(group->controlChildHeight);
        _inputs.Field(group->fitHeight);
    }
}

Graphic* UiSystem::Raycast(glm::vec2 pixel) const {
    // Opacity is not tested, so a fully faded graphic still takes the tap unless its group stops
    // blocking. Rectangles exclude their right and bottom edges, so a pixel on the border of two
    // adjacent ones hits just one.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (!it->raycast || !it->pixel.Contains(pixel)) continue;
        if (it->clipped && !it->clip.Contains(pixel)) continue;
        return it->graphic;
    }
    return nullptr;
}

// Walks from the object up to the root and returns the first active component that wants the
// gesture, or null. A tap on a label thus reaches the button around it, while a drag from the same
// place can go to a scroll view further up.
Component* UiSystem::FindHandler(const GameObject& from, bool drag) {
    for (const Transform* t = &from.GetTransform(); t; t = t->Parent()) {
        for (Component* component : t->GetGameObject().GetComponents<Component>()) {
            if (!component->IsActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<PointerHandler*>(component);
            if (handler && (drag ? handler->WantsDrag() : handler->WantsClick())) return component;
        }
    }
    return nullptr;
}

namespace {

// Turns vertices about a pixel point; positive degrees turn anticlockwise on screen, as a
// positive z rotation does in the y-up canvas.
void Rotate(DrawList2D& list, size_t firstVertex, glm::vec2 centre, float degrees) {
    float radians = glm::radians(degrees);
    float c = std::cos(radians), s = std::sin(radians);
    for (size_t i = firstVertex; i < list.vertices.size(); ++i) {
        Vertex2D& v = list.vertices[i];
        float dx = v.x - centre.x, dy = v.y - centre.y;
        // Pixel y grows downwards, which is why the sine signs differ from the textbook form. At
        // 90 degrees a vertex 10 pixels right of the centre ends 10 pixels above it.
        v.x = centre.x + dx * c + dy * s;
        v.y = centre.y - dx * s + dy * c;
    }
}

// Gives null for an empty reference as well as for a component that is no handler, so callers need
// a single test.
PointerHandler* AsHandler(const Ref<Component>& ref) {
    return dynamic_cast<PointerHandler*>(ref.Get());
}

}  // namespace

bool UiSystem::PointerDown(int pointerId, glm::vec2 pixel) {
    Layout();
    Graphic* hit = Raycast(pixel);
    if (!hit) return false;
    Session session;
    session.press = Ref<Component>(FindHandler(hit->GetGameObject(), false));
    session.drag = Ref<Component>(FindHandler(hit->GetGameObject(), true));
    session.pressPosition = session.lastPosition = pixel;
    PointerEventData event{pointerId, pixel, pixel, glm::vec2(0.0f)};
    // The session is stored even when no handler was found, so the interface still owns the
    // pointer. It is stored before OnPointerDown, so the handler already sees the pointer as
    // owned.
    _sessions[pointerId] = session;
    if (PointerHandler* press = AsHandler(session.press)) press->OnPointerDown(event);
    return true;
}

bool UiSystem::Scroll(glm::vec2 pixel, float steps) {
    Layout();
    Graphic* hit = Raycast(pixel);
    for (Transform* at = hit ? &hit->GetTransform() : nullptr; at; at = at->Parent())
        if (ScrollRect* view = at->GetGameObject().GetComponent<ScrollRect>(); view && view->IsActiveAndEnabled()) {
            view->ScrollBy(steps);
            return true;
        }
    return false;
}

void UiSystem::PointerMove(int pointerId, glm::vec2 pixel, bool dragging) {
    auto it = _sessions.find(pointerId);
    // A pointer without a session was not pressed on the interface, and its moves are ignored.
    if (it == _sessions.end()) return;
    Session& session = it->second;
    PointerEventData event{pointerId, pixel, session.pressPosition, pixel - session.lastPosition};
    if (dragging && !session.dragStarted) {
        session.dragStarted = true;
        // A drag ends the press: the control under the finger is not clicked.
        if (session.press != session.drag)
            if (PointerHandler* press = AsHandler(session.press)) press->OnPointerUp(event);
        // Dropping the press keeps PointerUp from releasing it a second time. A control that is
        // both press and drag target stays, and gets its OnPointerUp after OnEndDrag.
        if (session.press != session.drag) session.press.Reset();
        // Press at x 100, move to 106 within the tap distance, then to 115 as a drag: OnBeginDrag
        // sees a delta of 9, the OnDrag below one of 15.
        if (PointerHandler* drag = AsHandler(session.drag)) {
            drag->OnBeginDrag(event);
            // The first drag step covers the whole way from the press, so the content stays under
            // the finger.
            event.delta = pixel - session.pressPosition;
        }
    }
    if (session.dragStarted)
        if (PointerHandler* drag = AsHandler(session.drag)) drag->OnDrag(event);
    session.lastPosition = pixel;
}

void UiSystem::PointerUp(int pointerId, glm::vec2 pixel, bool dragging) {
    auto it = _sessions.find(pointerId);
    if (it == _sessions.end()) return;
    // When the drag is first noticed at the release, the begin and drag steps are played now, so
    // OnEndDrag does not arrive without them.
    if (dragging && !it->second.dragStarted) PointerMove(pointerId, pixel, true);
    // The session is copied and erased before the release handlers run, so during them the
    // interface no longer owns the pointer.
    Session session = it->second;
    _sessions.erase(it);
    PointerEventData event{pointerId, pixel, session.pressPosition, pixel - session.lastPosition};
    if (session.dragStarted) {
        if (PointerHandler* drag = AsHandler(session.drag)) drag->OnEndDrag(event);
        if (PointerHandler* press = AsHandler(session.press)) press->OnPointerUp(event);
        return;
    }
    PointerHandler* press = AsHandler(session.press);
    if (!press) return;
    press->OnPointerUp(event);
    // A click needs the release over the same control as the press.
    Layout();
    // OnPointerUp may have changed the interface, hence the fresh layout before this test. It may
    // also have destroyed the control, so session.press is tested again before the raw press
    // pointer is used.
    Graphic* hit = Raycast(pixel);
    if (hit && session.press && FindHandler(hit->GetGameObject(), false) == session.press.Get())
        press->OnPointerClick(event);
}

void UiSystem::BuildDrawList(DrawList2D& list, uint32_t atlasTexture) {
    list.Clear();
    UiAtlas& atlas = Atlas();
    FontSet& fonts = Fonts();
    UiMesh mesh(list, atlasTexture);
    for (const Item& item : _items) {
        // Invisible graphics are skipped here rather than in the layout, so a colour change needs
        // no new layout.
        if (item.alpha <= 0.0f || item.graphic->color.a <= 0.0f) continue;
        if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
        mesh.SetClip(item.clipped ? &item.clip : nullptr);
        GraphicDrawContext context;
        context.pixelRect = item.pixel;
        context.pixelsPerUnit = item.pixelsPerUnit;
        context.alpha = item.alpha;
        context.atlas = &atlas;
        context.fonts = &fonts;
        // Marks where this graphic's vertices begin, so that Rotate leaves those of earlier
        // graphics alone.
        size_t firstVertex = list.vertices.size();
        item.graphic->Populate(mesh, context);
        if (item.rotation != 0.0f) Rotate(list, firstVertex, item.pivotPixel, item.rotation);
    }
    // The debug interface is drawn last, over everything, and must not inherit the clip of the
    // last widget.
    mesh.SetClip(nullptr);
    if (DebugGui* gui = _engine.FindService<DebugGui>()) gui->Render(mesh, atlas, fonts);
}

void UiSystem::OnDraw() {
    IRenderer* renderer = _engine.FindService<IRenderer>();
    const bool graphics = renderer && renderer->HasGraphics();
    if (graphics || _layoutWhenNotDrawn) Layout();
    if (!graphics) {
        if (DebugGui* gui = _engine.FindService<DebugGui>()) gui->DiscardFrame();
        return;
    }
    UiAtlas& atlas = Atlas();
    // The texture is created at the first draw, and again if the renderer no longer knows the id.
    if (!_texture || !renderer->HasTexture(_texture)) _texture = renderer->CreateTexture(atlas.Image());
    // The list names the texture only by id, so the upload that follows is still in time: the
    // renderer's own Draw handler runs after this one.
    BuildDrawList(renderer->Overlay(), _texture);
    // Glyphs met for the first time this frame were just added to the atlas.
    renderer->UpdateTexture(_texture, atlas.Image());
}

}  // namespace Platform
