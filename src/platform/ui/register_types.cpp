/*
 * Enters the UI's component classes in the registry that types() returns, then hands over to
 * registerUiAssets() for the loaders. A new component class needs its own add line here.
 */
#include "platform/ui/register_types.h"

#include "platform/core/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/delayed_activation.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/row_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_assets.h"

namespace platform {

void registerUiTypes() {
    TypeRegistry& t = types();
    t.add<Canvas>();
    t.add<RectTransform>();
    t.add<RowLayout>();
    t.add<ColumnLayout>();
    t.add<Image>();
    t.add<Label>();
    t.add<Button>();
    t.add<Toggle>();
    t.add<ToggleGroup>();
    t.add<Slider>();
    t.add<EventTrigger>();
    t.add<CanvasGroup>();
    t.add<DelayedActivation>();
    // Sprites and fonts are assets rather than components, so they are registered by asset kind
    // with a loader function.
    registerUiAssets();
}

}  // namespace platform
