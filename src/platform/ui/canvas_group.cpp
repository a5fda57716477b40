/*
 * Works out the combined effect of nested groups by walking from an object up through its parents
 * on every query, with no cached result. The three queries share that walk and fold each group
 * into a product or a logical and, so an object under no group gets 1 or true.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
namespace {

// Visits the enabled groups from the object upwards until one ignores its parents.
template <class Fn>
void eachGroup(const Object& object, Fn&& fn) {
    for (const Object* o = &object; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->destroyed() || !g->enabled()) {
                continue;
            }
            fn(*g);
            // Ends the whole walk, including later components of this same object.
            if (g->ignoreParentGroups) {
                return;
            }
        }
    }
}

}  // namespace

float CanvasGroup::alphaOf(const Object& object) {
    float a = 1;
    // A NaN alpha counts as 0, as it would otherwise spread through the product.
    eachGroup(object,
              [&](const CanvasGroup& g) { a *= math::clamp01(std::isnan(g.alpha) ? 0.0f : g.alpha); });
    return a;
}

bool CanvasGroup::interactableAt(const Object& object) {
    bool ok = true;
    eachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::blocksPointerAt(const Object& object) {
    bool ok = true;
    eachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksPointer; });
    return ok;
}

}  // namespace platform
