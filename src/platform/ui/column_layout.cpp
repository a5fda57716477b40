#include "platform/ui/column_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void ColumnLayout::Arrange() {
    const float gap = std::isfinite(spacing) ? std::max(spacing, 0.0f) : 0.0f;
    float top = 0;  // canvas units below the column's top
    for (int i = 0; i < object().childCount(); ++i) {
        Object* child = object().child(i);
        RectTransform* rect = child && child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        const float h = std::isfinite(rect->sizeDelta.y) ? std::max(rect->sizeDelta.y, 0.0f) : 0.0f;
        // The child's pivot sits at its share of the column, counted down from the top.
        rect->anchoredPosition.y = -top - h * (1 - rect->pivot.y);
        top += h + gap;
    }
}

Reflect<ColumnLayout> ColumnLayout::reflect() {
    return Reflect<ColumnLayout>("ColumnLayout")
        .field("spacing", &ColumnLayout::spacing)
        .method("Arrange", &ColumnLayout::Arrange);
}

}  // namespace platform
