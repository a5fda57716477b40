/*
 * Checks how lookups walk an object tree and what switched-off objects do to them. Each test
 * builds a small tree in a World, switches some objects off and then asks for components,
 * children, paths or activity. Component searches go down a branch before moving to the next one,
 * and skip inactive branches unless passed true.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace platform;
using nytest::addRecorder;
using nytest::Recorder;

namespace {

// root
//   a (inactive)
//     a1
//   b
//     b1
TEST(Lookup, HierarchyOrderWithAndWithoutInactiveObjects) {
    World world;
    Object* root = world.createObject("root");
    Object* a = world.createObject("a", root);
    Object* a1 = world.createObject("a1", a);
    Object* b = world.createObject("b", root);
    Object* b1 = world.createObject("b1", b);
    addRecorder(a1, "a1");
    addRecorder(b, "b");
    addRecorder(b1, "b1");
    a->setActive(false);

    // "a1" comes first in the tree but sits under the inactive "a", so the default search goes on
    // to "b".
    EXPECT_EQ(root->getComponentInChildren<Recorder>()->label, "b");
    EXPECT_EQ(root->getComponentInChildren<Recorder>(true)->label, "a1");
    std::vector<std::string> all;
    for (Recorder* r : root->getComponentsInChildren<Recorder>(true)) {
        all.push_back(r->label);
    }
    EXPECT_EQ(all, (std::vector<std::string>{"a1", "b", "b1"}));
    EXPECT_EQ(root->getComponentsInChildren<Recorder>().size(), 2u);
    // The search upwards begins with the object itself, so it finds b1's own Recorder before b's.
    EXPECT_EQ(b1->getComponentInParent<Recorder>()->label, "b1");
    EXPECT_EQ(world.findFirst<Recorder>()->label, "b");
    EXPECT_FALSE(a1->activeInHierarchy());
    EXPECT_TRUE(a1->activeSelf());

    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(1), b);
    // An index past the last child gives null.
    EXPECT_EQ(root->child(2), nullptr);
    // A path given to an object starts below it, while one given to the World starts with the root
    // object's name.
    EXPECT_EQ(root->find("b/b1"), b1);
    EXPECT_EQ(world.find("root/a/a1"), a1);
    EXPECT_EQ(b1->path(), "root/b/b1");
    EXPECT_EQ(b1->siblingIndex(), 0);
}

}  // namespace

namespace {

// A part shows below its ancestor when it and every object between are switched on, whatever the
// ancestor itself is (a model kept inactive while its parts are copied).
TEST(Lookup, ActiveBelowLooksOnlyUpToTheAncestor) {
    World world;
    Object* model = world.createObject("model");
    Object* body = world.createObject("body", model);
    Object* flame = world.createObject("flame", body);
    Object* tip = world.createObject("tip", flame);
    flame->setActive(false);
    model->setActive(false);
    EXPECT_TRUE(body->activeBelow(*model));
    EXPECT_FALSE(flame->activeBelow(*model));
    EXPECT_FALSE(tip->activeBelow(*model)) << "under a switched-off part";
    // Here "flame" is the ancestor, so its own switched-off state does not count.
    EXPECT_TRUE(tip->activeBelow(*flame));
    EXPECT_TRUE(model->activeBelow(*model));
}

}  // namespace
