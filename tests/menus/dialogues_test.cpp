/*
 * Puts the rate, exit and help panels into small scenes and checks what they leave on screen, in
 * the preference store, and in the platform's record of links, ads and quit requests. A test wires
 * a component's public fields while the scene is built, then steps the world so the component can
 * run before anything is checked. The store outlives a scene load, so loading again within one
 * test plays the part of the next start of the game. Quit availability and the quit request are
 * set through calls that take no world, so the tests that change them put them back.
 */
#include "gameplay/game_manager.h"
#include "menu_fixture.h"
#include "menus/exit_dialogue.h"
#include "menus/help_dialogue.h"
#include "menus/rate_us_dialogue.h"
#include "platform/services/quit.h"
#include "platform/ui/label.h"

namespace {

class Dialogues : public menustest::MenuWorld {
protected:
    // Builds the panel hidden, so finding it active after the step means the component opened it.
    // The result belongs to the scene just loaded: after another call, use the new pointer and
    // drop the old one.
    menus::RateUsDialogue* loadRate() {
        menus::RateUsDialogue* rate = nullptr;
        // The builder writes to a local through a reference. That holds because load() runs it
        // before returning; loading "Selection" again by name after this helper has returned would
        // write through a dead reference.
        load([&](platform::World& w) {
            rate = w.createObjectWith<menus::RateUsDialogue>("Main Menu");
            rate->dialogue = hidden(w, "Rate Dialog", &rate->object());
            rate->storePageLink = "https://store.example.com/apps/details?id=com.nitroyard.game";
        });
        step();
        return rate;
    }
};

// Two conditions decide: the level must have reached 4 and RateUs must be 0. Level 3 with RateUs 0
// stays closed and level 4 opens, while RateUs 1 at level 4 or 2 at level 7 keeps it closed.
TEST_F(Dialogues, RateInvitationFromLevelFourUntilTheRateButton) {
    struct Case {
        int level;  // -1: not stored
        int rateUs;
        bool shown;
    } cases[] = {{-1, 0, false}, {3, 0, false}, {4, 0, true}, {20, 0, true}, {4, 1, false}, {7, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level) + ", RateUs " + std::to_string(c.rateUs));
        // An empty store for the case, or the first one, which needs Level to be absent, would
        // depend on what ran before it.
        platform::setPrefs(world, nullptr);
        if (c.level >= 0) {
            platform::prefs(world).setInt("Level", c.level);
        }
        // Written even when it is 0. The absent key is covered by the next test, which stores
        // Level alone and still expects the panel.
        platform::prefs(world).setInt("RateUs", c.rateUs);
        EXPECT_EQ(loadRate()->dialogue->activeSelf(), c.shown);
    }
}

TEST_F(Dialogues, LaterComesBackAndRateNeverDoes) {
    platform::prefs(world).setInt("Level", 5);
    menus::RateUsDialogue* rate = loadRate();
    rate->NotNow();
    EXPECT_FALSE(rate->dialogue->activeSelf());
    // Compares the whole store, so a write to any key would show, not just one to RateUs.
    EXPECT_EQ(stored(), (std::vector<std::string>{"Level=5"})) << "later stores nothing";

    rate = loadRate();
    ASSERT_TRUE(rate->dialogue->activeSelf()) << "it comes again at the next start";
    rate->RateUS();
    EXPECT_TRUE(rate->dialogue->activeSelf()) << "the rate button leaves closing to the panel's binding";
    // The fixture's SetUp clears the opened links, so a list of one also proves the button opened
    // the page once.
    EXPECT_EQ(platform::openedLinks(), std::vector<std::string>{rate->storePageLink});
    EXPECT_EQ(platform::prefs(world).getInt("RateUs"), 1);
    // Level is still 5, high enough for the invitation, so it is the stored RateUs of 1 that keeps
    // the panel closed.
    EXPECT_FALSE(loadRate()->dialogue->activeSelf());
}

// The dialogue stays open between the two passes, so the second release also shows that an open
// dialogue does not stop the next ad.
TEST_F(Dialogues, EveryReleaseOfEscapeAsksForAnInterstitial) {
    menus::ExitDialogue* exit = nullptr;
    load([&](platform::World& w) {
        exit = w.createObjectWith<menus::ExitDialogue>("Main Menu");
        exit->dialogue = hidden(w, "Exit Dialog", &exit->object());
    });
    stepFor(1);
    std::vector<uint64_t> shownAds;
    for (int release = 0; release < 2; ++release) {
        world.input().press(platform::Key::Escape);
        // A frame between press and release lets the component see the key go down and come up
        // separately.
        step();
        world.input().release(platform::Key::Escape);
        step();
        EXPECT_TRUE(exit->dialogue->activeSelf());
        stepFor(0.2f);
        const platform::AdOnScreen* ad = runtime().adOnScreen();
        // ASSERT, since the id is read through this pointer next, and the comparison after the
        // loop needs two entries.
        ASSERT_NE(ad, nullptr) << "release " << release + 1;
        shownAds.push_back(ad->id);
        platform::closeAd();
        stepFor(1);
    }
    EXPECT_NE(shownAds[0], shownAds[1]) << "two releases, two interstitials";

    exit->No();
    EXPECT_FALSE(exit->dialogue->activeSelf());
    EXPECT_FALSE(platform::quitRequested());
    exit->ShowDialogue();
    exit->Exit();
    EXPECT_FALSE(exit->dialogue->activeSelf());
    EXPECT_TRUE(platform::quitRequested());
    // The request is not tied to this test's world, so leaving it set could make a later check for
    // no quit fail.
    platform::clearQuitRequest();
}

// A page in a browser cannot close itself: there the menu offers no way out that would do nothing.
TEST_F(Dialogues, WhereTheGameCannotQuitThereIsNoExit) {
    // Set before the scene is built, so the component already finds quitting unavailable when it
    // starts.
    platform::setQuitAvailable(false);
    menus::ExitDialogue* exit = nullptr;
    load([&](platform::World& w) {
        exit = w.createObjectWith<menus::ExitDialogue>("Main Menu");
        exit->dialogue = hidden(w, "Exit Dialog", &exit->object());
        // Created active, so its being hidden later is the component's work.
        exit->exitButton = w.createObject("Exit Button", &exit->object());
    });
    stepFor(1);
    EXPECT_FALSE(exit->exitButton->activeSelf());
    world.input().press(platform::Key::Escape);
    step();
    world.input().release(platform::Key::Escape);
    step();
    EXPECT_FALSE(exit->dialogue->activeSelf());
    EXPECT_EQ(runtime().adOnScreen(), nullptr);
    // The checks above are EXPECTs, which carry on after a failure, so this reset is still reached
    // and later tests can quit again.
    platform::setQuitAvailable(true);
}

TEST_F(Dialogues, HelpOpensByItselfInLevelOneOnly) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        platform::prefs(world).setInt("Level", level);
        menus::HelpDialogue* help = nullptr;
        // Registered anew in each pass, so the builder refers to that pass's own `help` variable.
        world.registerScene("Level", [&](platform::World& w, std::string&) {
            // Time on the clock, so the level is still being played.
            w.createObjectWith<gameplay::GameManager>("GameManager")->remaningTime = 1000;
            help = w.createObjectWith<menus::HelpDialogue>("Help Panel");
            help->dialogue = hidden(w, "Dialog", &help->object());
            return true;
        });
        ASSERT_TRUE(world.loadSceneNow("Level"));
        step();
        // Level 1 opens the panel unasked and level 2 leaves it closed; the calls below work the
        // same in both.
        EXPECT_EQ(help->dialogue->activeSelf(), level == 1);
        help->ShowDialogue();
        EXPECT_TRUE(help->dialogue->activeSelf());
        help->HideDialogue();
        EXPECT_FALSE(help->dialogue->activeSelf());
        // Still open when the level ends, it closes for the result dialogue.
        help->ShowDialogue();
        gameplay::GameManager::Instance()->UpdatePause = true;
        // Gives the panel a frame in which to notice the flag; nothing is expected of it before
        // that.
        step();
        EXPECT_FALSE(help->dialogue->activeSelf());
    }
}

}  // namespace

namespace {

// The help panel says how to drive with the scheme in use, the keys only once a keyboard has been
// used, and the free run's own goal in free mode.
TEST_F(Dialogues, TheHelpPanelTellsTheSchemeInUse) {
    // The scene is built once and the store is swapped beneath it, so the expected texts hold only
    // if ShowDialogue composes the label afresh from the current settings.
    menus::HelpDialogue* help = nullptr;
    load([&](platform::World& w) {
        help = w.createObjectWith<menus::HelpDialogue>("Help");
        help->dialogue = hidden(w, "Dialog", &help->object());
        help->helpText = w.createObjectWith<platform::Label>("Text", help->dialogue.get());
        // One distinct word per part, so the result shows which parts were joined and in what
        // order: "free\ntilt\nkeys" is the goal for the mode, then the scheme, then the keys.
        help->goalText = "goal";
        help->freeRunText = "free";
        help->tiltText = "tilt";
        help->buttonsText = "buttons";
        help->wheelText = "wheel";
        help->keysText = "keys";
    });
    struct Case {
        const char* mode;
        const char* controls;  // null: never chosen
        bool keyboard;
        const char* says;
    } cases[] = {{"CarrierMode", nullptr, false, "goal\nwheel"},
                 {"CarrierMode", "Tilt", false, "goal\ntilt"},
                 {"CarrierMode", "Buttons", false, "goal\nbuttons"},
                 {"CarrierMode", "Steering", true, "goal\nwheel\nkeys"},
                 {"FreeMode", "Tilt", true, "free\ntilt\nkeys"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mode << " " << (c.controls ? c.controls : "-") << " " << c.keyboard);
        platform::setPrefs(world, nullptr);
        platform::prefs(world).setString("PlayMode", c.mode);
        // Without a stored scheme the panel is expected to describe the wheel, as the first case
        // shows.
        if (c.controls) {
            platform::prefs(world).setString("Controls", c.controls);
        }
        // Nothing in the loop takes keyboard use back, so the cases without a keyboard have to
        // stand before those with one.
        if (c.keyboard) {
            world.input().press(platform::Key::Up);
            world.input().release(platform::Key::Up);
        }
        help->ShowDialogue();
        EXPECT_EQ(help->helpText->text, c.says);
    }
}

}  // namespace
