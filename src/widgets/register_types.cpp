/*
 * Adds the four widget components to the platform's type table; a new widget needs its own add
 * call here.
 */
#include "widgets/register_types.h"

#include "widgets/i_bar.h"
#include "widgets/i_button.h"
#include "widgets/i_count_animation.h"
#include "widgets/i_rect_animation.h"

namespace widgets {

void registerWidgetsTypes() {
    auto& t = platform::types();
    t.add<iBar>();
    t.add<iButton>();
    t.add<iCountAnimation>();
    t.add<iRectAnimation>();
}

}  // namespace widgets
