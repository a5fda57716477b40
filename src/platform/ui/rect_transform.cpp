/*
 * Forwards rotation to the owning object and asks the world's UiSystem for size and screen places.
 * Without a layout the size is zero, which looks the same as an empty rectangle, while the screen
 * queries return empty.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace platform {

Quat RectTransform::rotation() const {
    return object().rotation();
}
void RectTransform::setRotation(Quat q) {
    object().setRotation(q);
}
void RectTransform::setEulerAngles(Vec3 degrees) {
    object().setEulerAngles(degrees);
}
Vec3 RectTransform::eulerAngles() const {
    return object().eulerAngles();
}

Vec2 RectTransform::size() const {
    auto layout = world().system<UiSystem>().layoutOf(object());
    return layout ? Vec2{layout->rect.width, layout->rect.height} : Vec2{};
}

std::optional<Vec2> RectTransform::screenCenter() const {
    return world().system<UiSystem>().screenCenterOf(object());
}

std::optional<Vec2> RectTransform::screenPosition() const {
    auto corners = world().system<UiSystem>().screenCornersOf(object());
    if (!corners) {
        return std::nullopt;
    }
    const auto& c = *corners;
    // Walking along the two edges that leave corner 0 keeps the result right for turned elements;
    // a pivot of 0.5, 0.5 lands in the middle.
    return c[0] + (c[1] - c[0]) * pivot.x + (c[3] - c[0]) * pivot.y;
}

}  // namespace platform
