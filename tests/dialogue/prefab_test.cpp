/*
 * Builds the dialogue box from its prefab in an otherwise bare world and drives it frame by frame
 * through one message. The UI, animation and dialogue types are registered before the prefab is
 * loaded; after that the panel's scale and the animator's IsOpen flag tell hidden, open and closed
 * apart. Time moves only through world.step, so the later checks depend on how many frames the
 * earlier loops ran.
 */
#include <gtest/gtest.h>

#include "dialogue/dialogue_manager.h"
#include "dialogue/register_types.h"
#include "platform/anim/animator.h"
#include "platform/anim/register_types.h"
#include "platform/core/world.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_files.h"
#include "platform/ui/label.h"
#include "platform/ui/register_types.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game's dialogue box as the scene includes it: opening, typing, closing by itself.
TEST(DialogueBoxPrefab, OpensTypesTheTicketAndClosesItselfAfterItsDelay) {
    platform::registerUiTypes();
    platform::registerAnimTypes();
    dialogue::registerDialogueTypes();
    platform::World world;
    platform::scene::setAssetsFolder(world, NY_ASSETS);
    platform::scene::SceneError error;
    platform::Object* root =
        platform::scene::instantiatePrefab(world, "prefabs/ui/dialogue_box.json", nullptr, &error);
    ASSERT_NE(root, nullptr) << error.message;
    auto* box = root->getComponent<dialogue::DialogueManager>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->dialogueText);
    ASSERT_TRUE(box->animator);
    platform::Object* panel = root->find("Box");
    ASSERT_NE(panel, nullptr);
    world.step(kFrame);
    EXPECT_EQ(panel->localScale().x, 0) << "hidden until a message comes";

    const std::string ticket = "Name : Player\nViolation : Red Light\nFine : $ 200";
    box->ShowMessage(ticket);
    int frames = 0;
    // The cap of 600 frames, ten seconds of game time, makes a text that never completes fail the
    // frame check below instead of hanging the test.
    while (box->dialogueText->text != ticket && frames < 600) {
        world.step(kFrame);
        ++frames;
    }
    // The opening takes a quarter of a second, then one character a frame.
    EXPECT_NEAR(frames, 15 + static_cast<int>(ticket.size()), 2);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1);
    EXPECT_EQ(box->nameText->text, "TRAFFIC POLICE") << "a message keeps the box's own title";
    // Stops two frames short of the delay, so the box must still be open; a showDelay of 3, for
    // instance, gives 180 - 2 = 178 steps.
    for (int i = 0; i < static_cast<int>(box->showDelay * 60) - 2; ++i) {
        world.step(kFrame);
    }
    EXPECT_TRUE(box->animator->GetBool("IsOpen"));
    for (int i = 0; i < 30; ++i) {
        world.step(kFrame);
    }
    EXPECT_FALSE(box->animator->GetBool("IsOpen"));
    EXPECT_EQ(panel->localScale().x, 0);
}

}  // namespace
