#include "platform/ui/column_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::Object;
using platform::RectTransform;

// The HUD's left column: panels stack from the top, `spacing` apart, and a hidden one leaves no gap.
TEST(ColumnLayout, TheShownChildrenStackFromTheTop) {
    platform::World world;
    Object* column = world.createObject("Left Column");
    column->addComponent<RectTransform>();
    auto* layout = column->addComponent<platform::ColumnLayout>();
    layout->spacing = 8;
    std::vector<RectTransform*> panels;
    for (float height : {50.0f, 50.0f, 92.0f}) {
        Object* p = world.createObject("Panel", column);
        panels.push_back(p->addComponent<RectTransform>());
        panels.back()->sizeDelta = {250, height};
        panels.back()->pivot = {0, 1};
        panels.back()->anchoredPosition = {5, 999};
    }
    layout->Arrange();
    EXPECT_FLOAT_EQ(panels[0]->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(panels[1]->anchoredPosition.y, -58);
    EXPECT_FLOAT_EQ(panels[2]->anchoredPosition.y, -116);
    EXPECT_FLOAT_EQ(panels[2]->anchoredPosition.x, 5) << "the column leaves the width alone";

    panels[1]->object().setActive(false);  // a level without checkpoints
    layout->Arrange();
    EXPECT_FLOAT_EQ(panels[2]->anchoredPosition.y, -58);

    panels[2]->pivot = {0, 0.5f};  // a pivot at the middle sits half its height down
    layout->Arrange();
    EXPECT_FLOAT_EQ(panels[2]->anchoredPosition.y, -58 - 46);
}

}  // namespace
