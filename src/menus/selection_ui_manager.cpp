/*
 * Copies the economy manager's earning into the cash label late in every frame, so the label
 * follows a change without being told of it.
 */
#include "menus/selection_ui_manager.h"

#include <string>

#include "economy/economy_manager.h"
#include "platform/ui/label.h"

namespace menus {

void SelectionUIManager::onLateFrame() {
    if (earningText) {
        earningText->text = std::to_string(economy::EconomyManager::Instance()->Earning);
    }
}

platform::Reflect<SelectionUIManager> SelectionUIManager::reflect() {
    return platform::Reflect<SelectionUIManager>("SelectionUIManager")
        .field("earningText", &SelectionUIManager::earningText);
}

}  // namespace menus
