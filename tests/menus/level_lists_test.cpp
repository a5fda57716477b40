/*
 * Checks the level list, the paged level layout and the page buttons against scenes built to the
 * size a test asks for. The fixtures keep raw pointers into the latest scene and boil locks,
 * highlights and visible pages down to short strings or numbers. UnlockedLevels has to be stored
 * before a list is built, because the list takes it up at start-up and limits it to the entries it
 * has. A pick of an open level ends in the Level key and a load of "Game Play", which the base
 * fixture counts; a locked pick leaves both alone.
 */
#include "menu_fixture.h"
#include "menus/level.h"
#include "menus/level_selection.h"
#include "menus/level_selection_page_type.h"
#include "menus/locked_play.h"
#include "menus/page_controller.h"
#include "menus/selection_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "progress/progress.h"

namespace {

using menus::Level;

// Shared by the plain list and, through Paged, the page layout. The pointers in `list` and
// `entries` are good until the next scene load, after which a test has to build again before using
// them.
class LevelLists : public menustest::MenuWorld {
protected:
    // An entry as the scene builds it: a button, a number label, a highlight and a lock picture.
    Level* entry(platform::World& w, platform::Object* parent, int index) {
        platform::Object* o = w.createObject("Level " + std::to_string(index + 1), parent);
        // click() goes through levelButton, which the fixture does not set; finding this button is
        // left to the code under test.
        o->addComponent<platform::Button>();
        auto* level = o->addComponent<Level>();
        level->LevelText = w.createObjectWith<platform::Label>("Number", o);
        level->selectImage = hidden(w, "Select", o);
        level->LockImage = w.createObject("Lock", o);
        level->bestText = w.createObjectWith<platform::Label>("Best", o);
        return level;
    }

    // The level list screen with `count` entries.
    void buildList(int count) {
        load([&](platform::World& w) {
            auto* manager = w.createObjectWith<menus::SelectionManager>("MenuManager");
            // Built hidden so that the list does not start before its entries exist and its fields
            // are wired.
            platform::Object* screen = hidden(w, "Level Selection");
            list = screen->addComponent<menus::LevelSelection>();
            list->selectionManager = manager;
            list->LevelsParent = w.createObject("Levels", screen);
            entries.clear();
            for (int i = 0; i < count; ++i) {
                entries.push_back(entry(w, list->LevelsParent.get(), i));
                // levelNo is not set here, unlike in buildPages, so a right answer from
                // highlighted() also shows that the entries were numbered at start-up.
                entries.back()->levelSelection = list;
            }
        });
        // Switched on after the load, with the scene complete; the step then gives the list its
        // first frame.
        list->object().setActive(true);
        step();
    }
    // One character per entry, 'L' where the lock picture shows: 5 open levels of 20 read as five
    // dots and fifteen L's.
    std::string locks() const {
        std::string s;
        for (auto* e : entries) {
            s += e->LockImage->activeSelf() ? 'L' : '.';
        }
        return s;
    }
    // Gives the number of the highlighted level, or 0 when there is none. A second highlight fails
    // the check inside, and the later entry's number is returned.
    int highlighted() const {
        int found = 0;
        for (auto* e : entries) {
            if (e->selectImage->activeSelf()) {
                EXPECT_EQ(found, 0) << "one highlight at most";
                found = e->levelNo;
            }
        }
        return found;
    }
    void click(Level* e) { e->levelButton->Press(); }

    menus::LevelSelection* list = nullptr;
    std::vector<Level*> entries;
};

// The usable count is the stored one held between 1 and the number of entries: 99 becomes 20,
// while 0 and -3 become 1. The store keeps 99, 0 or -3 as it was; only a missing count is written,
// as 1.
TEST_F(LevelLists, StartUpPicksTheHighestUsableUnlockedLevel) {
    struct Case {
        int stored;  // -1: not stored
        int unlocked;
        int storedAfter;
    } cases[] = {{-1, 1, 1}, {5, 5, 5}, {20, 20, 20}, {0, 1, 0}, {-3, 1, -3}, {99, 20, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE("UnlockedLevels " + std::to_string(c.stored));
        platform::setPrefs(world, nullptr);
        // Without this, an event sent in an earlier pass would satisfy the check at the end of
        // this one.
        platform::analytics(world).clearEvents();
        if (c.stored != -1) {
            platform::prefs(world).setInt("UnlockedLevels", c.stored);
        }
        buildList(20);
        EXPECT_EQ(list->UnlockedLevels, c.unlocked);
        EXPECT_EQ(platform::prefs(world).getInt("UnlockedLevels"), c.storedAfter)
            << "the count is never mended in the store";
        EXPECT_EQ(platform::prefs(world).getInt("Level"), c.unlocked);
        EXPECT_EQ(list->SelectedLevel, c.unlocked);
        EXPECT_EQ(highlighted(), c.unlocked);
        // For 5 unlocked this expects five dots followed by 15 L's.
        EXPECT_EQ(locks(), std::string(c.unlocked, '.') + std::string(20 - c.unlocked, 'L'));
        EXPECT_EQ(entries[19]->LevelText->text, "20");
        EXPECT_TRUE(platform::analytics(world).sent("Level Selection"));
    }
}

TEST_F(LevelLists, ALockedPickHighlightsWithoutStoringAndNextSaysWhyNothingStarts) {
    platform::prefs(world).setInt("UnlockedLevels", 5);
    buildList(20);
    list->LevelLockDiaogue = hidden(world, "Lock Dialog", &list->object());
    // Puts a lock on level 5, which is open, so the pick of level 7 below has a wrong picture to
    // put right.
    entries[4]->LockImage->setActive(true);
    click(entries[6]);
    EXPECT_EQ(highlighted(), 7);
    EXPECT_EQ(list->SelectedLevel, 7);
    // Still the level chosen at start-up, although SelectedLevel has moved on to 7.
    EXPECT_EQ(platform::prefs(world).getInt("Level"), 5);
    EXPECT_EQ(locks(), ".....LLLLLLLLLLLLLLL") << "every lock state is applied again";
    EXPECT_FALSE(list->LevelLockDiaogue->activeSelf()) << "a pick only highlights";
    list->Next();
    // A requested load takes effect in a step, so the count of 0 means something only after one.
    step();
    EXPECT_EQ(gamePlayLoads, 0);
    EXPECT_EQ(platform::prefs(world).getInt("Level"), 5);
    EXPECT_TRUE(list->LevelLockDiaogue->activeSelf()) << "Play on a locked level says why it does not start";
    list->LevelLockDiaogue->setActive(false);

    click(entries[2]);
    EXPECT_EQ(highlighted(), 3);
    list->Next();
    step();
    // The step has replaced the scene, so `list` and `entries` are no longer to be used; the store
    // and the counter live outside it.
    EXPECT_EQ(platform::prefs(world).getInt("Level"), 3);
    EXPECT_EQ(gamePlayLoads, 1);
}

// Play looks disabled (greyed) exactly while a locked level is picked.
TEST_F(LevelLists, PlayIsGreyedWhileALockedLevelIsPicked) {
    platform::prefs(world).setInt("UnlockedLevels", 5);
    buildList(20);
    auto* play = world.createObjectWith<platform::Image>("Play", &list->object());
    // A colour of its own, so its return after the locked pick shows that the component remembered
    // what the picture had rather than assuming white.
    play->color = {1, 0.54f, 0, 1};
    auto* look = list->object().addComponent<menus::LockedPlay>();
    // Both fields are set before the next step, so the component has them by its first frame.
    look->levelSelection = list;
    look->playImage = play;
    step();
    EXPECT_EQ(play->color, (platform::Color{1, 0.54f, 0, 1})) << "level 5, open, is picked at the start";
    click(entries[6]);
    // The colour follows the pick in the component's frame, not in the click itself, hence a step
    // after each click.
    step();
    EXPECT_EQ(play->color, look->lockedColor);
    click(entries[1]);
    step();
    EXPECT_EQ(play->color, (platform::Color{1, 0.54f, 0, 1}));
}

// A won level's tile shows its best stars and time; one not won yet shows nothing.
TEST_F(LevelLists, TheTilesShowTheBestsOfTheLevelsWon) {
    platform::prefs(world).setInt("UnlockedLevels", 3);
    // Level, stars, seconds: 65 seconds with three stars reads as three full stars and 1:05. The
    // second win, one star in 9 seconds, gives one full and two empty stars and 0:09, with the
    // seconds padded to two digits.
    progress::Progress(platform::prefs(world)).recordWin(1, 3, 65);
    progress::Progress(platform::prefs(world)).recordWin(2, 1, 9);
    buildList(3);
    EXPECT_EQ(entries[0]->bestText->text, "\u2605\u2605\u2605  1:05");
    EXPECT_EQ(entries[1]->bestText->text, "\u2605\u2606\u2606  0:09");
    // Level 3 is unlocked but has no recorded win, which is what leaves its text empty.
    EXPECT_EQ(entries[2]->bestText->text, "");
}

TEST_F(LevelLists, AListWithoutEntriesStartsAndPicksNothing) {
    platform::prefs(world).setInt("UnlockedLevels", 3);
    buildList(0);
    // With no entries to limit it to, the stored 3 still ends at 1, the lowest count, and not at
    // 0.
    EXPECT_EQ(list->UnlockedLevels, 1);
    // The default of -1 tells an absent key from a stored number, so this shows that no level was
    // written.
    EXPECT_EQ(platform::prefs(world).getInt("Level", -1), -1);
}

// Takes over the entry builder and the lock string, but fills `entries` from several pages. `list`
// stays null here, so these tests work through `paged`.
class Paged : public LevelLists {
protected:
    // Pages of `sizes` entries; entry k of all pages is level k + 1, locked as built.
    void buildPages(std::vector<int> sizes) {
        load([&](platform::World& w) {
            platform::Object* screen = w.createObject("Level Pages");
            paged = screen->addComponent<menus::LevelSelectionPageType>();
            paged->LevelLockDiaogue = hidden(w, "Lock Dialog", screen);
            paged->Loading = hidden(w, "Loading");
            paged->vehicleSelection = hidden(w, "Garage");
            entries.clear();
            for (size_t p = 0; p < sizes.size(); ++p) {
                platform::Object* page = w.createObject("Page " + std::to_string(p + 1), screen);
                paged->Pages.emplace_back(page);
                for (int k = 0; k < sizes[p]; ++k) {
                    // The index is the number of entries built so far on all pages. With pages of
                    // 8, 8 and 4, the first entry of the second page gets index 8 and so the name
                    // "Level 9".
                    Level* e = entry(w, page, static_cast<int>(entries.size()));
                    // Computed before the entry is pushed, hence the + 1; after the push it would
                    // be one too high.
                    e->levelNo = static_cast<int>(entries.size()) + 1;
                    entries.push_back(e);
                }
            }
        });
        step();
        stepFor(1);
    }
    menus::LevelSelectionPageType* paged = nullptr;
};

TEST_F(Paged, GathersEveryPageInOrderAndUnlocksOnlyTheFirstLevels) {
    platform::prefs(world).setInt("UnlockedLevels", 5);
    buildPages({8, 8, 4});
    EXPECT_EQ(paged->totalLevels, 20);
    ASSERT_EQ(paged->Levels.size(), 20u);
    EXPECT_EQ(paged->Levels[8]->name(), "Level 9");
    EXPECT_EQ(paged->Levels[8]->parent()->name(), "Page 2");
    EXPECT_EQ(locks(), ".....LLLLLLLLLLLLLLL");

    // An empty store stands for the first run: the layout itself is expected to write a count of
    // 1.
    platform::setPrefs(world, nullptr);
    buildPages({8, 8, 4});
    EXPECT_EQ(platform::prefs(world).getInt("UnlockedLevels"), 1) << "first run";
    EXPECT_EQ(locks(), ".LLLLLLLLLLLLLLLLLLL");

    // More than the three entries built next. The layout works with 3 and leaves 250 in the store,
    // so a longer list could still use the full count.
    platform::prefs(world).setInt("UnlockedLevels", 250);
    buildPages({3});
    EXPECT_EQ(paged->UnlockedLevels, 3);
    EXPECT_EQ(platform::prefs(world).getInt("UnlockedLevels"), 250);
}

TEST_F(Paged, ALockedClickOpensTheDialogAndAnUnlockedOnePlaysWithoutTheBanner) {
    platform::prefs(world).setInt("UnlockedLevels", 5);
    buildPages({8, 8, 4});
    platform::closeAd();
    ads::Ads::instance->showAdmobBannerOne();
    stepFor(1);
    // Makes sure a banner is up, or finding none after the click would prove nothing.
    ASSERT_EQ(runtime().visibleBanners().size(), 1u);

    // Index 5 is level 6, the first one beyond the five unlocked.
    paged->LevelButtonClicked(&entries[5]->object());
    EXPECT_TRUE(paged->LevelLockDiaogue->activeSelf());
    EXPECT_EQ(paged->SelectedLevel, 6);
    // The whole store is compared, so the refused click is shown to write no Level key.
    EXPECT_TRUE(stored() == std::vector<std::string>{"UnlockedLevels=5"});
    step();
    EXPECT_EQ(gamePlayLoads, 0);

    // Stretches an entry that is not clicked, so the check below proves the reset reaches the
    // others too.
    entries[2]->object().setLocalScale({2, 2, 2});
    paged->LevelButtonClicked(&entries[4]->object());
    EXPECT_EQ(entries[2]->object().localScale().z, 0) << "every entry back to (1, 1, 0)";
    EXPECT_EQ(entries[2]->object().localScale().x, 1);
    EXPECT_EQ(platform::prefs(world).getInt("Level"), 5);
    // Read before the step: the step loads the game scene and takes this layout and its Loading
    // object away.
    EXPECT_TRUE(paged->Loading->activeSelf());
    EXPECT_TRUE(runtime().visibleBanners().empty()) << "the menu's banner does not stay over the level";
    step();
    EXPECT_EQ(gamePlayLoads, 1);
}

// The garage is built outside the layout's object, so hiding the layout does not hide the garage
// with it.
TEST_F(Paged, BackShowsTheGarageAndHidesTheLayout) {
    buildPages({2});
    paged->Back();
    EXPECT_TRUE(paged->vehicleSelection->activeSelf());
    EXPECT_FALSE(paged->object().activeSelf());
}

// Needs no levels or store: the pages are plain objects, and a test reads the pager's state
// through the string from shown().
class Pager : public menustest::MenuWorld {
protected:
    void build(int pageCount, bool nextShown = true) {
        load([&](platform::World& w) {
            pager = w.createObjectWith<menus::PageController>("Pages");
            for (int i = 0; i < pageCount; ++i) {
                // The pager's children are its pages. The two buttons are made outside it, or they
                // would be counted as pages.
                w.createObject("Page " + std::to_string(i + 1), &pager->object());
            }
            platform::Object* next = w.createObject("Next");
            next->addComponent<platform::Button>();
            // Lets a test start with the next button hidden, to tell a pager that leaves it alone
            // from one that switches it on.
            next->setActive(nextShown);
            platform::Object* previous = w.createObject("Previous");
            previous->addComponent<platform::Button>();
            pager->NextButton = next;
            pager->PreviousButton = previous;
        });
        step();
    }
    // Which pages show, then "<" and ">" for the buttons that do.
    std::string shown() const {
        std::string s;
        for (int i = 0; i < pager->object().childCount(); ++i) {
            s += pager->object().child(i)->activeSelf() ? '#' : '-';
        }
        // The space is written in any case, so the first of three pages reads "#-- >" and the
        // middle one "-#- <>".
        s += pager->PreviousButton->activeSelf() ? " <" : " ";
        s += pager->NextButton->activeSelf() ? ">" : "";
        return s;
    }
    void press(const platform::Ref<platform::Object>& button) {
        button->getComponent<platform::Button>()->Press();
    }

    menus::PageController* pager = nullptr;
};

TEST_F(Pager, StepsBetweenThreePagesAndHidesTheButtonAtEachEnd) {
    build(3);
    EXPECT_EQ(shown(), "#-- >");
    press(pager->NextButton);
    EXPECT_EQ(shown(), "-#- <>");
    press(pager->NextButton);
    EXPECT_EQ(shown(), "--# <");
    // Called directly because the button is hidden by now: at the last page a further step changes
    // neither the page nor the index.
    pager->nextPage();
    EXPECT_EQ(shown(), "--# <");
    EXPECT_EQ(pager->selectedPageIndex, 2);
    press(pager->PreviousButton);
    press(pager->PreviousButton);
    EXPECT_EQ(shown(), "#-- >");
    pager->previousPage();
    EXPECT_EQ(pager->selectedPageIndex, 0);
}

// Stepping must not move the index off 0 when there is nowhere to go. One page hides the previous
// button but keeps the next one as the scene had it; with no page, both buttons stay as built.
TEST_F(Pager, OnePageKeepsTheSceneButtonsAndNoPageShowsNothing) {
    struct Case {
        int pages;
        bool nextShown;
        const char* expected;
    } cases[] = {{1, true, "# >"}, {1, false, "# "}, {0, true, " <>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        build(c.pages, c.nextShown);
        EXPECT_EQ(shown(), c.expected);
        pager->nextPage();
        pager->previousPage();
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(pager->selectedPageIndex, 0);
    }
}

// Here the page is first and last at once. After the build the string is "# >"; the call turns it
// into "# <", so what is done for the last page overrides what is done for the first.
TEST_F(Pager, TheLastRuleWinsWhenBothEndsMeet) {
    build(1);
    pager->setNavigationButtons(0, 0, 0);
    EXPECT_EQ(shown(), "# <");
}

}  // namespace
