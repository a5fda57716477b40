/*
 * Checks where elements land on screen and what the draw list, hit test and cover test make of
 * that. Positions are set from the parent's centre with y upwards, while results are in window
 * pixels from the top left with y downwards, so an upward offset lowers the expected y. The window
 * starts at 1280 x 720 with a scale of 1. Tests change a transform, a component or the window size
 * and query again at once, with no separate layout step between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "ui_fixture.h"

using namespace platform;
using nytest::expectNear;
using nytest::UiFixture;

namespace {

TEST_F(UiFixture, PositiveZTurnsTheQuadCounterClockwise) {
    Object* o = image("Arrow", {0, 0}, {200, 100});
    auto corners = ui.screenCornersOf(*o);
    ASSERT_TRUE(corners);
    expectNear((*corners)[1], {740, 410});  // bottom right: right of and below the centre
    o->getComponent<RectTransform>()->setEulerAngles({0, 0, 90});
    corners = ui.screenCornersOf(*o);
    ASSERT_TRUE(corners);
    // A quarter turn counter-clockwise on screen: the right edge now points up (smaller y).
    expectNear((*corners)[1], {690, 260});
    expectNear((*corners)[2], {590, 260});
    auto items = ui.collectDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].rotationDegrees, 90, 1e-3);
    expectNear(items[0].corners[1], {690, 260});
    // The wheel turns clockwise with a negative angle.
    o->getComponent<RectTransform>()->setEulerAngles({0, 0, -30});
    Vec2 right = ui.collectDrawList()[0].corners[1] - *ui.screenCenterOf(*o);
    EXPECT_GT(right.y, 0);
    // With y downwards, atan2 grows clockwise. The corner already lies about 26.6 degrees below
    // the horizontal before the turn, so 30 more makes about 56.6.
    EXPECT_NEAR(std::atan2(right.y, right.x) * kRadToDeg, 30 + std::atan2(50, 100) * kRadToDeg, 1e-3);
}

TEST_F(UiFixture, RotationOfAParentTurnsItsChildrenAboutItsPivot) {
    Object* panel = element("Panel", {100, 0}, {300, 300});
    Object* dot = image("Dot", {100, 0}, {10, 10}, panel);
    panel->setLocalEulerAngles({0, 0, 90});
    // The panel's centre is at (740, 360). The dot's offset of 100 to the right turns into 100
    // upwards, hence y = 260.
    expectNear(*ui.screenCenterOf(*dot), {740, 260});
    EXPECT_EQ(ui.hitTest({740, 260}), dot);
}

TEST_F(UiFixture, AnchorsStretchAndPinToTheParent) {
    Object* bar = image("Bar", {0, 0}, {0, 0});
    auto* rt = bar->getComponent<RectTransform>();
    // Anchors apart in x stretch the bar with its parent, and sizeDelta.x is added to that span:
    // 1280 - 40 = 1240. Both y anchors at 1 leave no span, so sizeDelta.y is the height itself.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-40, 80};  // 20 in from each side, 80 high, hanging from the top
    auto c = ui.screenCornersOf(*bar);
    ASSERT_TRUE(c);
    expectNear((*c)[3], {20, 0});
    expectNear((*c)[1], {1260, 80});
    nytest::expectNear(rt->size(), {1240, 80});
    // Pinned to the top right corner, whatever the window's shape.
    Object* coin = image("Coin", {-50, -50}, {60, 60});
    coin->getComponent<RectTransform>()->anchorMin = {1, 1};
    coin->getComponent<RectTransform>()->anchorMax = {1, 1};
    // The offset now counts from the top right corner: (1280 - 50, 0 + 50).
    expectNear(*ui.screenCenterOf(*coin), {1230, 50});
    // The ratios to the starting size are 2 in width and 1.5 in height, and the smaller wins. The
    // coin's offset of 50 grows to 75 pixels.
    ui.setScreenSize(2560, 1080);  // wider than 16:9: scale by height (1.5)
    EXPECT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), 1.5f);
    expectNear(*ui.screenCenterOf(*coin), {2560 - 75, 75});
}

TEST_F(UiFixture, CanvasScalesByTheSmallerRatio) {
    Object* o = image("Box", {100, 0}, {100, 100});
    ui.setScreenSize(1920, 1080);
    // At a scale of 1.5 the offset of 100 becomes 150 pixels from the new centre at 960.
    expectNear(*ui.screenCenterOf(*o), {1110, 540});
    ui.setScreenSize(1280, 1024);  // taller than 16:9: scale by width, the canvas grows upwards
    EXPECT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), 1);
    nytest::expectNear(canvas->getComponent<Canvas>()->size(), {1280, 1024});
    expectNear(*ui.screenCenterOf(*o), {740, 512});
    auto c = ui.screenCornersOf(*o);
    EXPECT_NEAR((*c)[1].x - (*c)[0].x, 100, 1e-3);
}

TEST_F(UiFixture, ScaleShrinksAboutThePivot) {
    Object* bar = image("Bar", {-200, 0}, {400, 20});
    auto* rt = bar->getComponent<RectTransform>();
    // With the pivot on the left edge, the position of -200 places that edge at x = 440. Scaling
    // leaves it there and shrinks the width to 400 * 0.25 = 100, so the bar ends at 540 and a hit
    // at 560 misses, though it would lie inside the unscaled bar.
    rt->pivot = {0, 0.5f};
    bar->setLocalScale({0.25f, 1, 1});
    auto c = ui.screenCornersOf(*bar);
    expectNear((*c)[0], {440, 370});
    expectNear((*c)[1], {540, 370});
    EXPECT_FALSE(ui.hitTest({560, 360}));
    bar->setLocalScale({0, 1, 1});  // a squashed element can be neither hit nor break anything
    EXPECT_FALSE(ui.hitTest({440, 360}));
}

TEST_F(UiFixture, ElementsOffCanvasHaveNoScreenPlace) {
    Object* loose = world.createObject("Loose");
    // It has a rectangle but no canvas above it, so there is nothing to place it against.
    loose->addComponent<RectTransform>();
    EXPECT_FALSE(ui.screenCenterOf(*loose));
    Object* hidden = image("Hidden", {0, 0}, {10, 10});
    hidden->setActive(false);
    EXPECT_FALSE(ui.screenCenterOf(*hidden));
    EXPECT_FALSE(hidden->getComponent<RectTransform>()->screenCenter());
}

TEST_F(UiFixture, CoveredOnlyByTargetsDrawnAbove) {
    Object* button = image("Button", {0, 0}, {200, 100});
    element("Caption", {0, 0}, {100, 40}, button)->addComponent<Label>();
    Object* decoration = element("Decoration", {0, 0}, {400, 400});
    EXPECT_FALSE(ui.isCovered(*button));  // its own label and an element without a graphic
    // A later sibling is drawn over the button, and as a pointer target it covers it.
    Object* popup = image("Popup", {0, 0}, {400, 400});
    EXPECT_TRUE(ui.isCovered(*button));
    popup->getComponent<Image>()->pointerTarget = false;
    EXPECT_FALSE(ui.isCovered(*button));
    // Target status is restored first, so that only the group can account for the next result.
    popup->getComponent<Image>()->pointerTarget = true;
    popup->addComponent<CanvasGroup>()->blocksPointer = false;
    EXPECT_FALSE(ui.isCovered(*button));
    (void)decoration;
}

TEST_F(UiFixture, DrawOrderFollowsTheHierarchy) {
    Object* a = image("A", {0, 0}, {10, 10});
    Object* a1 = image("A1", {0, 0}, {10, 10}, a);
    Object* b = image("B", {0, 0}, {10, 10});
    Object* overlay = world.createObject("Overlay");
    // The lower sort order puts this whole canvas ahead of the fixture's own, although it was
    // created last.
    overlay->addComponent<Canvas>()->sortOrder = -1;
    Object* under = world.createObject("Under", overlay);
    under->addComponent<Image>();
    // Within a canvas a parent comes first, then its children, then the next sibling: A, A1, B.
    auto items = ui.collectDrawList();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object, under);
    EXPECT_EQ(items[1].object, a);
    EXPECT_EQ(items[2].object, a1);
    EXPECT_EQ(items[3].object, b);
    // Without a rectangle an element fills its parent: here the whole window.
    expectNear(items[0].corners[3], {0, 0});
    expectNear(items[0].corners[1], {1280, 720});
}

TEST_F(UiFixture, LabelsListTheirRunsInScreenPixels) {
    ui.setScreenSize(2560, 1440);
    Object* o = element("Score", {0, 0}, {300, 60});
    auto* label = o->addComponent<Label>();
    // The markup splits the text into two runs, a plain one and a bold one, and the tags do not
    // reach the run's text.
    label->text = "Score <b>1,250</b>";
    label->fontSize = 20;
    label->color = {1, 1, 1, 0.5f};
    label->alignment = Label::Alignment::MiddleCenter;
    auto items = ui.collectDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Text);
    ASSERT_EQ(items[0].runs.size(), 2u);
    EXPECT_EQ(items[0].runs[1].text, "1,250");
    EXPECT_TRUE(items[0].runs[1].bold);
    // The window is twice the starting size both ways, so font size 20 is listed as 40 pixels.
    EXPECT_FLOAT_EQ(items[0].runs[0].size, 40);
    EXPECT_FLOAT_EQ(items[0].runs[0].color.a, 0.5f);
    EXPECT_EQ(items[0].alignment, Label::Alignment::MiddleCenter);
}

}  // namespace
