#include "platform/ui/row_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::Object;
using platform::RectTransform;

// A row of buttons stays centred whichever of them are shown: the shown ones sit side by side,
// `spacing` apart, each as wide as its rectangle.
TEST(RowLayout, TheShownChildrenSitSideBySideCentred) {
    platform::World world;
    Object* row = world.createObject("Buttons");
    row->addComponent<RectTransform>();
    auto* layout = row->addComponent<platform::RowLayout>();
    layout->spacing = 20;
    std::vector<RectTransform*> buttons;
    for (float width : {160.0f, 160.0f, 260.0f}) {
        Object* b = world.createObject("Button", row);
        buttons.push_back(b->addComponent<RectTransform>());
        buttons.back()->sizeDelta = {width, 64};
        buttons.back()->anchoredPosition = {999, 7};
    }
    layout->Arrange();
    // 160 + 20 + 160 + 20 + 260 = 620 wide, from -310.
    EXPECT_FLOAT_EQ(buttons[0]->anchoredPosition.x, -230);
    EXPECT_FLOAT_EQ(buttons[1]->anchoredPosition.x, -50);
    EXPECT_FLOAT_EQ(buttons[2]->anchoredPosition.x, 180);
    EXPECT_FLOAT_EQ(buttons[0]->anchoredPosition.y, 7) << "the row leaves the height alone";

    buttons[2]->object().setActive(false);  // a lost level: Restart and Home
    layout->Arrange();
    EXPECT_FLOAT_EQ(buttons[0]->anchoredPosition.x, -90);
    EXPECT_FLOAT_EQ(buttons[1]->anchoredPosition.x, 90);

    buttons[0]->pivot = {0, 0.5f};  // a pivot at the left edge sits at the left of its share
    layout->Arrange();
    EXPECT_FLOAT_EQ(buttons[0]->anchoredPosition.x, -170);
}

}  // namespace
