/*
 * Checks that a data folder can be held by one owner at a time and that the hold ends with its
 * owner. A result carries a status, a message and, when the folder is held, a lock object whose
 * lifetime is the hold. The tests ask for the folder again while it is held, after a release and
 * after a holder's death.
 */
#include "platform/store/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/native_only.h"
#include "support/temp_folder.h"

namespace {

using platform::FolderLock;

TEST(FolderLock, SecondHolderIsRefusedWithTheFirstOnesProcessUntilItLetsGo) {
    NY_NATIVE_ONLY("file locks between processes");
    nytest::TempFolder dir;
    FolderLock::Result first = FolderLock::acquire(dir.path());
    ASSERT_EQ(first.status, FolderLock::Status::Held) << first.message;

    // The same process asks twice here, so the refusal must not depend on the two holders being
    // different processes.
    FolderLock::Result second = FolderLock::acquire(dir.path());
    EXPECT_EQ(second.status, FolderLock::Status::InUse);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_NE(second.message.find("is in use by another copy of the game (process " +
                                  std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.message;

    first.lock.reset();
    EXPECT_EQ(FolderLock::acquire(dir.path()).status, FolderLock::Status::Held);
}

// A holder that dies without a word (a kill) leaves the lock file behind and blocks nobody.
TEST(FolderLock, AKilledHolderBlocksNoLaterStart) {
    NY_NATIVE_ONLY("a second process holding the folder, killed");
    nytest::TempFolder dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        FolderLock::Result held = FolderLock::acquire(dir.path());
        char ok = held.status == FolderLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    // This read blocks until the child has tried to lock, so the next attempt cannot run ahead of
    // it.
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(FolderLock::acquire(dir.path()).status, FolderLock::Status::InUse);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been waited for, so it is gone for certain; right after the kill it might
    // still have held the folder.
    EXPECT_EQ(FolderLock::acquire(dir.path()).status, FolderLock::Status::Held);
}

TEST(FolderLock, AFolderThatIsNotThereIsAFailureNotAHolder) {
    nytest::TempFolder dir;
    FolderLock::Result r = FolderLock::acquire(dir / "missing");
    EXPECT_EQ(r.status, FolderLock::Status::Failed);
    EXPECT_NE(r.message.find("cannot lock the data folder"), std::string::npos) << r.message;
}

}  // namespace
