#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// Shows one of its child pages at a time; the next and previous buttons move between them and
// hide when there is nowhere to go.
class PageController final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> NextButton;          // carries a button
    platform::Ref<platform::Object> PreviousButton;      // carries a button
    std::vector<platform::Ref<platform::Object>> pages;  // the children, in order
    int32_t numberOfPages = 0;
    int32_t selectedPageIndex = 0;  // the page on show, from 0

    void nextPage();
    void previousPage();
    // Shows both buttons between the ends, only Next at `min`, only Previous at `max` (which wins).
    void setNavigationButtons(int32_t number, int32_t min, int32_t max);
    // Fills `mArray` with the children of `mParent` and hides them all.
    static void populateArray(std::vector<platform::Ref<platform::Object>>& mArray,
                              const platform::Object& mParent);

    static platform::Reflect<PageController> reflect();

protected:
    // Before the first frame: the first page on show, the buttons listened to.
    void onStart() override;

private:
    void showPage(int32_t index);
};

}  // namespace menus
