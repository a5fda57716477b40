/*
 * Checks which links may be opened, how refusals are logged and what reaches the desktop's opener.
 * The tests watch the boolean that openLink returns, the list of opened links and the captured
 * "links" log lines. The opener is chosen by a setting that outlasts the call, so the desktop test
 * puts it back to log-only when done.
 */
#include "platform/services/links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/services/services_test_util.h"
#include "support/native_only.h"

using servicestest::LogCapture;
using servicestest::readAll;
using servicestest::TempDir;

namespace {

TEST(Links, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.test/app?id=1", true},
        {"http://example.test", true},
        {"HTTPS://Example.test/", true},
        {"ftp://example.test/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:dev@example.test", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.test/a b", false},
        {"https://example.test/\nrm -rf ~", false},
        {"--help https://example.test", false},
        {" https://example.test", false},
        {"", false},
    };
    LogCapture log({"links"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        platform::clearOpenedLinks();
        log.lines.clear();
        EXPECT_EQ(platform::openLink(c.url), c.opens);
        EXPECT_EQ(platform::openedLinks().size(), c.opens ? 1u : 0u);
        ASSERT_EQ(log.lines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with "refused".
        EXPECT_EQ(log.lines[0].rfind("refused", 0) == 0, !c.opens) << log.lines[0];
    }
    // 3021 characters: well formed, and refused for its length alone.
    std::string tooLong = "https://example.test/" + std::string(3000, 'a');
    EXPECT_FALSE(platform::openLink(tooLong));
}

TEST(Links, ARefusedLinkIsLoggedPrintably) {
    LogCapture log({"links"});
    EXPECT_FALSE(platform::openLink("bad\x1b[31mlink"));
    ASSERT_EQ(log.lines.size(), 1u);
    // The escape byte would start a colour sequence in a terminal, so it must not reach the log as
    // it is.
    EXPECT_EQ(log.lines[0].find('\x1b'), std::string::npos);
}

// The desktop opener gets the link as its one argument, with nothing of it run by a shell.
TEST(Links, TheDesktopOpenerGetsTheLinkAsOneArgument) {
    NY_NATIVE_ONLY("the desktop's opener, a program of its own (a browser opens a tab)");
    TempDir dir;
    auto script = dir.path() / "xdg-open";
    auto record = dir.path() / "args";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << (dir.path() / "args.tmp").string() << "\nmv "
            << (dir.path() / "args.tmp").string() << " " << record.string() << "\n";
    }
    ::chmod(script.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // Copied, because the setenv below may invalidate the pointer from getenv.
    std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str(), 1);
    platform::setLinkOpener(platform::LinkOpener::Desktop);

    // Without spaces, so the link is accepted, yet a shell would split it at the semicolon and
    // create the "pwned" file.
    std::string link =
        "https://example.test/?a=1;touch${IFS}" + (dir.path() / "pwned").string() + "&b=$(id)`id`";
    LogCapture log({"links"});
    EXPECT_TRUE(platform::openLink(link));

    // The script is a separate process; it gets up to 500 waits of 10 ms, five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    platform::setLinkOpener(platform::LinkOpener::LogOnly);
    ::setenv("PATH", saved.c_str(), 1);

    EXPECT_EQ(readAll(record), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
    EXPECT_TRUE(log.has("opened "));
}

TEST(Links, HeadlessLinksAreOnlyLogged) {
    platform::setLinkOpener(platform::LinkOpener::LogOnly);
    platform::clearOpenedLinks();
    LogCapture log({"links"});
    EXPECT_TRUE(platform::openLink("https://example.test/privacy"));
    // Log-only mode still returns true and records the link.
    EXPECT_TRUE(log.has("not opened"));
    ASSERT_EQ(platform::openedLinks().size(), 1u);
    EXPECT_EQ(platform::openedLinks()[0], "https://example.test/privacy");
}

}  // namespace
