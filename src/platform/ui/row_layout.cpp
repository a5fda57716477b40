/*
 * Centres a row on the middle of its parent in two passes: the first collects the active children
 * that have a RectTransform and sums their widths, the second places them from left to right. A
 * negative or non-finite width or spacing counts as 0 in both passes, which must agree for the row
 * to stay centred.
 */
#include "platform/ui/row_layout.h"

#include <cmath>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void RowLayout::Arrange() {
    std::vector<RectTransform*> row;
    float width = 0;
    for (int i = 0; i < object().childCount(); ++i) {
        Object* child = object().child(i);
        RectTransform* rect = child && child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        row.push_back(rect);
        width += std::isfinite(rect->sizeDelta.x) ? std::max(rect->sizeDelta.x, 0.0f) : 0.0f;
    }
    if (row.empty()) {
        return;
    }
    const float gap = std::isfinite(spacing) ? std::max(spacing, 0.0f) : 0.0f;
    width += gap * static_cast<float>(row.size() - 1);
    // Widths 100 and 60 with a gap of 20 make 180, so the row starts at -90; with centred pivots
    // the children land at -40 and 60.
    float left = -width / 2;
    for (RectTransform* rect : row) {
        const float w = std::isfinite(rect->sizeDelta.x) ? std::max(rect->sizeDelta.x, 0.0f) : 0.0f;
        // The child's pivot sits at its share of the row.
        rect->anchoredPosition.x = left + w * rect->pivot.x;
        left += w + gap;
    }
}

Reflect<RowLayout> RowLayout::reflect() {
    return Reflect<RowLayout>("RowLayout")
        .field("spacing", &RowLayout::spacing)
        .method("Arrange", &RowLayout::Arrange);
}

}  // namespace platform
