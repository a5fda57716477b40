/*
 * Lays out the canvases and uses that one layout for drawing, hit testing and pointer dispatch, so
 * what is drawn and what can be pressed agree. eachElement walks down from the root canvases in
 * draw order, while place climbs from a single object to its root and lays out the way back.
 * Layouts are in canvas units with y up; toScreen and toLocal convert to and from window pixels.
 * Pointer calls only fill queue_; onInput drains it through down, move and up, which share
 * presses_, one entry per held pointer. No layout is kept between calls.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace platform {
namespace {

// Disabled components are skipped rather than ending the search, so a second, enabled one still
// counts. The cast also matches derived types, which lets a search for Selectable find its
// subclasses.
template <class T>
T* live(const Object& o) {
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) {
            return t;
        }
    }
    return nullptr;
}

bool triggerHandles(const Object& o, EventTriggerType type) {
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<EventTrigger*>(c.get());
            t && t->isActiveAndEnabled() && t->handles(type)) {
            return true;
        }
    }
    return false;
}

// Whether the control is interactable is not asked here: it is still chosen as the handler, and
// deliver or slide then drops the event instead of passing it on to an ancestor.
bool handlesDown(const Object& o) {
    return live<Selectable>(o) || triggerHandles(o, EventTriggerType::PointerDown);
}

bool handlesClick(const Object& o) {
    return live<Button>(o) || live<Toggle>(o) || triggerHandles(o, EventTriggerType::PointerClick);
}

bool handlesDrag(const Object& o) {
    return live<Slider>(o) || triggerHandles(o, EventTriggerType::BeginDrag) ||
           triggerHandles(o, EventTriggerType::Drag) || triggerHandles(o, EventTriggerType::EndDrag);
}

// The nearest object from `from` upwards that handles an event.
Object* nearest(Object* from, bool (*handles)(const Object&)) {
    for (Object* o = from; o; o = o->parent()) {
        if (handles(*o)) {
            return o;
        }
    }
    return nullptr;
}

// The search starts at the parent, so a canvas does not count itself. A nested canvas is visited
// as an ordinary element of the outer one; treating it as a root too would list it twice.
bool hasCanvasAbove(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent()) {
        if (live<Canvas>(*p)) {
            return true;
        }
    }
    return false;
}

// Checked again before each use of a stored handler, because any handler may deactivate or destroy
// objects between the press and the release.
bool reachable(const Ref<Object>& r) {
    return r && r->activeInHierarchy() && !r->destroyed();
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

void UiSystem::setScreenSize(int width, int height) {
    // At least one pixel each way: a size of zero would make the scale zero, and the layout
    // divides by the scale.
    screen_ = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

float UiSystem::scaleOf(const Canvas& canvas) const {
    Vec2 ref = canvas.referenceResolution;
    // Written as "not greater than zero" so that NaN fails as well.
    if (!(ref.x > 0) || !(ref.y > 0) || !std::isfinite(ref.x) || !std::isfinite(ref.y)) {
        return 1;
    }
    // The smaller ratio keeps the whole reference area on screen. With a reference of 1920 x 1080
    // on a 1280 x 1024 window the ratios are 0.667 and 0.948; 0.667 wins and the canvas becomes
    // 1920 x 1536 units.
    return std::min(screen_.x / ref.x, screen_.y / ref.y);
}

std::vector<const Canvas*> UiSystem::rootCanvases() const {
    std::vector<const Canvas*> out;
    for (Canvas* c : world_.findAll<Canvas>()) {
        if (c->isActiveAndEnabled() && !hasCanvasAbove(c->object())) {
            out.push_back(c);
        }
    }
    // Stable, so canvases with equal sort order keep the order in which findAll returned them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// A parent comes before its children and children go by index, so whatever is visited later lies
// on top; hitTest and coverOf rely on this. The root's scale is handed down unchanged, so a nested
// canvas's own reference resolution has no effect.
void UiSystem::eachElement(const std::function<void(const Placed&)>& fn) const {
    std::function<void(const Object&, const UiLayout&, float)> visit =
        [&](const Object& o, const UiLayout& layout, float scale) {
            fn(Placed{&o, layout, scale});
            for (int i = 0; i < o.childCount(); ++i) {
                const Object* c = o.child(i);
                if (c && !c->destroyed() && c->activeInHierarchy()) {
                    visit(*c, childLayout(layout, *c), scale);
                }
            }
        };
    for (const Canvas* canvas : rootCanvases()) {
        float scale = scaleOf(*canvas);
        visit(canvas->object(), canvasLayout(screen_ / scale), scale);
    }
}

// Must give the same result as eachElement for the same object.
std::optional<UiSystem::Placed> UiSystem::place(const Object& object) const {
    if (object.destroyed() || !object.activeInHierarchy()) {
        return std::nullopt;
    }
    // From the element up to the outermost live canvas, which is the one laid out on screen.
    std::vector<const Object*> chain;
    int rootIndex = -1;
    for (const Object* o = &object; o; o = o->parent()) {
        if (live<Canvas>(*o)) {
            // Overwritten at each live canvas on the way up, so the outermost one remains. For a
            // button in a panel in a canvas the chain is button 0, panel 1, canvas 2; the layout
            // starts from 2 and is then narrowed through 1 and 0.
            rootIndex = static_cast<int>(chain.size());
        }
        chain.push_back(o);
    }
    if (rootIndex < 0) {
        return std::nullopt;
    }
    float scale = scaleOf(*live<Canvas>(*chain[static_cast<size_t>(rootIndex)]));
    UiLayout layout = canvasLayout(screen_ / scale);
    for (int i = rootIndex - 1; i >= 0; --i) {
        layout = childLayout(layout, *chain[static_cast<size_t>(i)]);
    }
    return Placed{&object, layout, scale};
}

Vec2 UiSystem::toScreen(const Placed& p, Vec2 local) const {
    Vec2 c = p.layout.toCanvas.apply(local);
    // Flips y, as the canvas grows upwards and the window downwards: at scale 2 in a window 720
    // high, canvas y 100 lands at 720 - 200 = 520.
    return {c.x * p.scale, screen_.y - c.y * p.scale};
}

std::optional<Vec2> UiSystem::toLocal(const Placed& p, Vec2 screenPx) const {
    auto inv = p.layout.toCanvas.inverse();
    // A map flattened to a line or a point has no inverse, so such an element cannot be hit.
    if (!inv) {
        return std::nullopt;
    }
    return inv->apply({screenPx.x / p.scale, (screen_.y - screenPx.y) / p.scale});
}

bool UiSystem::hits(const Placed& p, Vec2 screenPx) const {
    bool target = false;
    for (auto& c : p.object->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->pointerTarget) {
            target = true;
        }
    }
    if (!target || !CanvasGroup::blocksPointerAt(*p.object)) {
        return false;
    }
    // The point is brought into the element's own frame, so a rotated element is tested by its
    // true shape and not by its bounding box.
    auto local = toLocal(p, screenPx);
    return local && p.layout.rect.contains(*local);
}

Object* UiSystem::hitTest(Vec2 screenPx) const {
    const Object* top = nullptr;
    // The walk cannot stop at the first hit, since the last one is the topmost.
    eachElement([&](const Placed& p) {
        if (hits(p, screenPx)) {
            top = p.object;
        }
    });
    return const_cast<Object*>(top);
}

std::optional<Vec2> UiSystem::screenCenterOf(const Object& object) const {
    auto p = place(object);
    if (!p) {
        return std::nullopt;
    }
    return toScreen(*p, p->layout.rect.center());
}

std::optional<UiLayout> UiSystem::layoutOf(const Object& object) const {
    auto p = place(object);
    if (!p) {
        return std::nullopt;
    }
    return p->layout;
}

std::optional<std::array<Vec2, 4>> UiSystem::screenCornersOf(const Object& object) const {
    auto p = place(object);
    if (!p) {
        return std::nullopt;
    }
    const UiRect& r = p->layout.rect;
    return std::array<Vec2, 4>{toScreen(*p, {r.xMin, r.yMin}), toScreen(*p, {r.xMin + r.width, r.yMin}),
                               toScreen(*p, {r.xMin + r.width, r.yMin + r.height}),
                               toScreen(*p, {r.xMin, r.yMin + r.height})};
}

bool UiSystem::isCovered(const Object& object) const {
    return coverOf(object) != nullptr;
}

const Object* UiSystem::coverOf(const Object& object) const {
    auto centre = screenCenterOf(object);
    if (!centre) {
        return nullptr;
    }
    // Elements visited before the object lie beneath it and are ignored until the walk has reached
    // it. Its descendants are skipped too, as they are part of it.
    bool seen = false;
    const Object* cover = nullptr;
    eachElement([&](const Placed& p) {
        if (p.object == &object) {
            seen = true;
        } else if (seen && !p.object->isChildOf(&object) && hits(p, *centre)) {
            cover = p.object;  // drawn later, so on top of the ones before
        }
    });
    return cover;
}

std::vector<DrawItem> UiSystem::collectDrawList() const {
    std::vector<DrawItem> out;
    eachElement([&](const Placed& p) {
        float alpha = CanvasGroup::alphaOf(*p.object);
        if (alpha <= 0) {
            // Leaves out this element only; its children are still visited and ask for their own
            // alpha.
            return;
        }
        const Affine2& m = p.layout.toCanvas;
        // Screen pixels per local unit along each axis, taken as the length of the mapped axis so
        // that rotation does not change it: a = 0, b = 2 at scale 0.5 gives 1.
        float unitX = std::sqrt(m.a * m.a + m.b * m.b) * p.scale;
        float unitY = std::sqrt(m.c * m.c + m.d * m.d) * p.scale;
        for (auto& c : p.object->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) {
                continue;
            }
            DrawItem item;
            item.object = p.object;
            const UiRect& r = p.layout.rect;
            item.corners = {toScreen(p, {r.xMin, r.yMin}), toScreen(p, {r.xMin + r.width, r.yMin}),
                            toScreen(p, {r.xMin + r.width, r.yMin + r.height}),
                            toScreen(p, {r.xMin, r.yMin + r.height})};
            item.rotationDegrees = std::atan2(m.b, m.a) * kRadToDeg;
            item.color = g->color;
            item.color.a *= alpha;
            item.pixelsPerUnit = unitY;
            if (auto* image = dynamic_cast<Image*>(g)) {
                item.kind = DrawItem::Kind::Image;
                item.sprite = image->sprite;
                item.filled = image->type == Image::Type::Filled;
                // Slicing reads the border from the sprite, so without a sprite the image is not
                // marked as sliced.
                item.sliced = image->type == Image::Type::Sliced && image->sprite;
                if (item.sliced) {
                    // A multiplier that is not a positive number draws the border at its size.
                    float ppu = image->pixelsPerUnitMultiplier;
                    // A larger multiplier thins the border: 10 units at 1.5 pixels per unit with a
                    // multiplier of 2 give 7.5 pixels.
                    float perPixel = std::isfinite(ppu) && ppu > 0 ? 1 / ppu : 1.0f;
                    const SpriteBorder& b = image->sprite->border;
                    item.sliceBorderPx = {b.left * unitX * perPixel, b.bottom * unitY * perPixel,
                                          b.right * unitX * perPixel, b.top * unitY * perPixel};
                }
                item.fillMethod = image->fillMethod;
                item.fillAmount = std::isnan(image->fillAmount) ? 0.0f : math::clamp01(image->fillAmount);
                item.fillOrigin = image->fillOrigin;
                item.fillClockwise = image->fillClockwise;
            } else if (auto* label = dynamic_cast<Label*>(g)) {
                item.kind = DrawItem::Kind::Text;
                item.runs = label->runs();
                // Each run has its own colour and size, so the group's alpha and the pixel scale
                // must be applied to each of them.
                for (TextRun& run : item.runs) {
                    run.color.a *= alpha;
                    run.size *= unitY;
                }
                item.font = label->font;
                item.alignment = label->alignment;
            } else {
                // A graphic of another kind yields no draw item, yet it can still stop the pointer
                // in hits.
                continue;
            }
            out.push_back(std::move(item));
        }
    });
    return out;
}

void UiSystem::pointerDown(Vec2 screenPx, int pointer) {
    queue_.push_back({Action::Down, screenPx, pointer});
}
void UiSystem::pointerMove(Vec2 screenPx, int pointer) {
    queue_.push_back({Action::Move, screenPx, pointer});
}
void UiSystem::pointerUp(Vec2 screenPx, int pointer) {
    queue_.push_back({Action::Up, screenPx, pointer});
}

bool UiSystem::dragging() const {
    return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.dragging; });
}

void UiSystem::onInput() {
    // Handlers may feed the pointer again; those events wait for the next frame.
    std::vector<Queued> now = std::exchange(queue_, {});
    for (const Queued& q : now) {
        switch (q.action) {
            case Action::Down:
                down(q.pointer, q.position);
                break;
            case Action::Move:
                // Without a press under way a move is dropped; there is no hover handling.
                if (Press* p = pressOf(q.pointer)) {
                    move(*p, q.position);
                }
                break;
            case Action::Up:
                up(q.pointer, q.position);
                break;
        }
    }
}

void UiSystem::onSceneUnload() {
    // Held presses end without PointerUp or EndDrag; a release that arrives later finds no press
    // and does nothing.
    presses_.clear();
}

// The result points into presses_, so adding or erasing a press invalidates it.
UiSystem::Press* UiSystem::pressOf(int pointer) {
    for (Press& p : presses_) {
        if (p.pointer == pointer) {
            return &p;
        }
    }
    return nullptr;
}

void UiSystem::deliver(Object* target, EventTriggerType type, Vec2 at, const Press& press) {
    if (!target || !target->activeInHierarchy() || !CanvasGroup::interactableAt(*target)) {
        return;
    }
    // The movement is measured from lastAt, so callers must update lastAt only after delivering.
    PointerEvent e{at, at - press.lastAt, press.pressAt, false};
    for (auto& c : target->components()) {
        if (auto* t = dynamic_cast<EventTrigger*>(c.get()); t && t->isActiveAndEnabled()) {
            t->deliver(type, e);
        }
    }
}

void UiSystem::slide(Object* target, Vec2 at) {
    Slider* s = target ? live<Slider>(*target) : nullptr;
    if (!s || !s->isInteractable()) {
        return;
    }
    auto p = place(*target);
    auto local = p ? toLocal(*p, at) : std::nullopt;
    if (local && p->layout.rect.width > 0) {
        // Only the horizontal position counts: with xMin -100 and width 200, a local x of 50 gives
        // 0.75. Beyond the ends the value passed on lies outside 0 to 1.
        s->setNormalizedValue((local->x - p->layout.rect.xMin) / p->layout.rect.width);
    }
}

void UiSystem::down(int pointer, Vec2 at) {
    if (Press* p = pressOf(pointer)) {
        // A second down without an up first releases the old press where it was last seen, so a
        // pointer holds one press at a time.
        up(pointer, p->lastAt);
    }
    Press press;
    press.pointer = pointer;
    press.pressAt = at;
    press.lastAt = at;
    Object* hit = hitTest(at);
    // The three handlers are fixed at the press and may differ: for a button inside a panel with a
    // drag trigger, the button gets the press and the click, the panel the drag.
    press.pressed = nearest(hit, handlesDown);
    press.clicked = nearest(hit, handlesClick);
    press.dragged = nearest(hit, handlesDrag);
    presses_.push_back(press);
    if (Object* target = press.pressed.get()) {
        deliver(target, EventTriggerType::PointerDown, at, press);
        // A slider jumps to the pressed point at once, without waiting for a drag.
        slide(target, at);
    }
}

void UiSystem::move(Press& press, Vec2 at) {
    // Distance is taken from the press point, so small steps add up: with a threshold of 10, steps
    // of 4 pixels begin the drag at the third. Without a drag handler the press never becomes a
    // drag and can still click.
    if (!press.dragging && reachable(press.dragged) && (at - press.pressAt).length() >= dragThresholdPx) {
        press.dragging = true;
        deliver(press.dragged.get(), EventTriggerType::BeginDrag, at, press);
    }
    // The move that begins a drag also sends its first Drag; the target is checked again because
    // the BeginDrag handler has just run.
    if (press.dragging && !(at == press.lastAt) && reachable(press.dragged)) {
        deliver(press.dragged.get(), EventTriggerType::Drag, at, press);
        slide(press.dragged.get(), at);
    }
    press.lastAt = at;
}

void UiSystem::up(int pointer, Vec2 at) {
    Press* found = pressOf(pointer);
    if (!found) {
        return;
    }
    if (!(at == found->lastAt)) {
        // A release at a new place counts as a move first, so a down and an up 30 pixels apart,
        // with no move between, still give BeginDrag, Drag and EndDrag instead of a click.
        move(*found, at);
    }
    // Off the list before its handlers run: a handler may press again (a script, a panel).
    Press press = *found;
    presses_.erase(presses_.begin() + (found - presses_.data()));
    if (reachable(press.pressed)) {
        deliver(press.pressed.get(), EventTriggerType::PointerUp, at, press);
    }
    // Tested after PointerUp has been handled, so an element that handler put on top can prevent
    // the click. Handlers are compared, not the graphics hit: pressing a button's label and
    // releasing on its icon still clicks.
    Object* over = nearest(hitTest(at), handlesClick);
    if (!press.dragging && reachable(press.clicked) && over == press.clicked.get()) {
        Object* target = press.clicked.get();
        if (Button* b = live<Button>(*target)) {
            b->Press();
        }
        if (Toggle* t = live<Toggle>(*target)) {
            t->Press();
        }
        deliver(target, EventTriggerType::PointerClick, at, press);
    }
    if (press.dragging && reachable(press.dragged)) {
        deliver(press.dragged.get(), EventTriggerType::EndDrag, at, press);
    }
}

}  // namespace platform
