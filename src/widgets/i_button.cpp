/*
 * Records a switch's state as text and puts the matching sprite on the image of the same object.
 * SetOnState and SetOffState both draw through show(), and no sprite is applied until one of them
 * is called.
 */
#include "widgets/i_button.h"

#include "platform/ui/image.h"

namespace widgets {
namespace {

void show(const iButton& button, const std::shared_ptr<platform::Sprite>& sprite) {
    // Without an image component the state still changes; only the picture is skipped.
    if (auto* image = button.getComponent<platform::Image>()) {
        image->sprite = sprite;
    }
}

}  // namespace

void iButton::SetOnState() {
    state = "On";
    show(*this, OnImage);
}

void iButton::SetOffState() {
    state = "Off";
    show(*this, OffImage);
}

platform::Reflect<iButton> iButton::reflect() {
    return platform::Reflect<iButton>("iButton")
        .field("OnImage", &iButton::OnImage)
        .field("OffImage", &iButton::OffImage)
        .method("SetOnState", &iButton::SetOnState)
        .method("SetOffState", &iButton::SetOffState);
}

}  // namespace widgets
