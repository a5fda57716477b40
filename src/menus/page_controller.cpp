/*
 * Turns the children of its own object into pages and steps through them. onStart collects and
 * hides the children, shows the first and attaches the two buttons. A click then runs nextPage or
 * previousPage, which check the bounds and hand the new index to showPage; that swaps the visible
 * page and refreshes the buttons. selectedPageIndex and numberOfPages carry the state between
 * clicks.
 */
#include "menus/page_controller.h"

#include "menus/panel.h"
#include "platform/ui/button.h"

namespace menus {

namespace {

// Ties a click on the holder's button to one of the pager's step methods. An empty holder, or one
// without a button, is passed over, so either button may be missing.
void listen(const platform::Ref<platform::Object>& holder, PageController* pager,
            void (PageController::*step)()) {
    platform::Button* button = holder ? holder->getComponent<platform::Button>() : nullptr;
    if (!button) {
        return;
    }
    platform::Ref<PageController> self(pager);
    // The listener keeps a Ref and tests it at each click, so a click that finds it empty calls
    // nothing.
    button->onClick.addListener([self, step] {
        if (self) {
            (self.get()->*step)();
        }
    });
}

}  // namespace

void PageController::onStart() {
    numberOfPages = object().childCount();
    if (numberOfPages >= 1) {
        populateArray(pages, object());
        setShown(pages[0], true);
        selectedPageIndex = 0;
        setShown(PreviousButton, false);
    }
    listen(NextButton, this, &PageController::nextPage);
    listen(PreviousButton, this, &PageController::previousPage);
}

void PageController::populateArray(std::vector<platform::Ref<platform::Object>>& mArray,
                                   const platform::Object& mParent) {
    // Clearing first makes the children replace a list that was already filled instead of adding
    // to it.
    mArray.clear();
    for (int k = 0; k < mParent.childCount(); ++k) {
        mArray.emplace_back(mParent.child(k));
    }
    for (const auto& page : mArray) {
        setShown(page, false);
    }
}

void PageController::showPage(int32_t index) {
    if (selectedPageIndex >= 0 && selectedPageIndex < static_cast<int32_t>(pages.size())) {
        setShown(pages[selectedPageIndex], false);
    }
    selectedPageIndex = index;
    if (index >= 0 && index < static_cast<int32_t>(pages.size())) {
        setShown(pages[index], true);
    }
    // With three pages, moving from 0 to 1 passes (1, 0, 2) and shows both buttons; moving on to 2
    // passes (2, 0, 2) and hides Next.
    setNavigationButtons(selectedPageIndex, 0, numberOfPages - 1);
}

void PageController::nextPage() {
    // With no pages the bound is -1, so index 0 stops here too.
    if (selectedPageIndex >= numberOfPages - 1) {
        return;
    }
    showPage(selectedPageIndex + 1);
}

void PageController::previousPage() {
    if (selectedPageIndex < 1) {
        return;
    }
    showPage(selectedPageIndex - 1);
}

void PageController::setNavigationButtons(int32_t number, int32_t min, int32_t max) {
    if (number != min && number != max) {
        setShown(NextButton, true);
        setShown(PreviousButton, true);
    }
    if (number == min) {
        setShown(PreviousButton, false);
        setShown(NextButton, true);
    }
    if (number == max) {
        setShown(NextButton, false);
        setShown(PreviousButton, true);
    }
}

platform::Reflect<PageController> PageController::reflect() {
    return platform::Reflect<PageController>("PageController")
        .field("NextButton", &PageController::NextButton)
        .field("PreviousButton", &PageController::PreviousButton)
        .field("pages", &PageController::pages)
        .field("numberOfPages", &PageController::numberOfPages)
        .field("selectedPageIndex", &PageController::selectedPageIndex)
        .method("nextPage", &PageController::nextPage)
        .method("previousPage", &PageController::previousPage);
}

}  // namespace menus
