#include "widgets/i_button.h"

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace widgets {
namespace {

// The switch's picture, and the word of its state on a label among its children (if it has one),
// so that the state does not rest on the picture alone.
void show(const iButton& button, const std::shared_ptr<platform::Sprite>& sprite, const char* word) {
    if (auto* image = button.getComponent<platform::Image>()) {
        image->sprite = sprite;
    }
    for (auto* label : button.object().getComponentsInChildren<platform::Label>(true)) {
        if (&label->object() != &button.object()) {
            label->text = word;
            break;
        }
    }
}

}  // namespace

void iButton::SetOnState() {
    state = "On";
    show(*this, OnImage, "ON");
}

void iButton::SetOffState() {
    state = "Off";
    show(*this, OffImage, "OFF");
}

platform::Reflect<iButton> iButton::reflect() {
    return platform::Reflect<iButton>("iButton")
        .field("OnImage", &iButton::OnImage)
        .field("OffImage", &iButton::OffImage)
        .method("SetOnState", &iButton::SetOnState)
        .method("SetOffState", &iButton::SetOffState);
}

}  // namespace widgets
