#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "economy/vehicle_records_test_util.h"
#include "economy/vehicle_samples.h"
#include "economy/vehicle_save_file.h"
#include "support/native_only.h"

namespace {

using economy::SaveLoadVehiclesData;
using economy::VehicleData;
using economy::VehicleInfoArray;

// Version n of five records; the name lengths change with n, so a file cut short or mixed from
// two versions cannot pass for one.
VehicleInfoArray version(std::int32_t n) {
    VehicleInfoArray out;
    for (int i = 0; i < 5; ++i) {
        auto v = samples::vehicle(
            "v" + std::to_string(n) + std::string(static_cast<std::size_t>(n % 97) * 400, 'x'), n + i);
        v->Price = n;
        out.push_back(std::move(v));
    }
    return out;
}

bool readInt(int fd, std::int32_t& out) {
    char* at = reinterpret_cast<char*>(&out);
    std::size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, at + got, sizeof out - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Saves version 1, 2, 3, ... through the save component for ever, reporting each save that has
// returned on `fd`.
[[noreturn]] void saveForever(int fd) {
    platform::World world;
    auto* saver = world.createObjectWith<SaveLoadVehiclesData>("VehiclesParent");
    saver->VehiclesParent = &saver->object();
    std::vector<VehicleData*> vehicles;
    for (int i = 0; i < 5; ++i) {
        vehicles.push_back(world.createObjectWith<VehicleData>("v" + std::to_string(i), &saver->object()));
    }
    for (std::int32_t n = 1;; ++n) {
        VehicleInfoArray records = version(n);
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            vehicles[i]->info = records[i];
        }
        saver->Save();
        platform::log::clearHistory();
        if (::write(fd, &n, sizeof n) != sizeof n) {
            ::_exit(1);
        }
    }
}

class SaveCrash : public recordstest::RecordsWorld {};

TEST_F(SaveCrash, AKilledSaveLeavesTheOldFileOrTheNewOne) {
    NY_NATIVE_ONLY("a saving game killed with a signal");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(fds[1]);
        }
        ::close(fds[1]);
        // Kill it right after a save returns, so the kill lands inside the next one.
        std::int32_t last = 0;
        std::int32_t n = 0;
        for (int seen = 0; seen < 3 + round * 2 && readInt(fds[0], n); ++seen) {
            last = n;
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Every report that made it into the pipe before the kill.
        while (readInt(fds[0], n)) {
            last = n;
        }
        ::close(fds[0]);
        ASSERT_GT(last, 0);

        std::string why;
        std::optional<VehicleInfoArray> left = economy::loadSaveFile(saveFile(), &why);
        ASSERT_TRUE(left) << why;
        ASSERT_EQ(left->size(), 5u);
        // The last reported save, or the one after it when it was renamed into place but not reported.
        std::int32_t found = (*left)[0]->Price;
        EXPECT_TRUE(found == last || found == last + 1)
            << "found version " << found << ", last saved " << last;
        EXPECT_TRUE(economy::sameValues(*left, version(found)));
    }
}

}  // namespace
