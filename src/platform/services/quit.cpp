/*
 * Two process-wide flags back these functions: one holds a quit request until it is cleared, the
 * other is independent and does not block a request.
 */
#include "platform/services/quit.h"

#include "platform/core/log.h"

namespace platform {
namespace {
bool gQuit = false;
bool gQuitAvailable = true;
}  // namespace

void requestQuit() {
    if (!gQuit) {
        log::info("app", "quit requested");
    }
    gQuit = true;
}

bool quitRequested() {
    return gQuit;
}

void clearQuitRequest() {
    gQuit = false;
}

bool quitAvailable() {
    return gQuitAvailable;
}

void setQuitAvailable(bool available) {
    gQuitAvailable = available;
}

}  // namespace platform
