#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where an accepted link goes.
enum class LinkOpener {
    LogOnly,  // headless: the link is only logged (and kept for tests and scripts)
    Desktop,  // the platform's own: xdg-open on a desktop, a new tab in a browser
};

void setLinkOpener(LinkOpener opener);
LinkOpener linkOpener();

// True for an absolute http or https link with a host and no blanks or control characters.
bool isOpenableLink(std::string_view url);

// Opens a web link. Anything but an openable http or https link is refused with a log line. The
// desktop opener gets the link as its one argument, started directly (never through a shell) and
// not waited for. Returns whether the link was accepted.
bool openLink(std::string_view url);

// Every link accepted in this run, in order.
const std::vector<std::string>& openedLinks();
void clearOpenedLinks();

}  // namespace platform
