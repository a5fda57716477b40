// Preloaded into a run of the game by scripts/kill-soak-purchases: counts the steps that change the
// preference store and the vehicle save file in the folder NY_KILL_FOLDER (each write, flush,
// truncation, rename and removal) and kills the process with SIGKILL just before step NY_KILL_AT,
// as a crash or a power cut would at that moment. With NY_KILL_COUNT set, the number of steps of a
// whole run is written to that file at its end.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long steps;

static int watchedPath(const char* path) {
    const char* folder = getenv("NY_KILL_FOLDER");
    if (!folder || !path) {
        return 0;
    }
    size_t n = strlen(folder);
    return strncmp(path, folder, n) == 0 &&
           (strstr(path + n, "prefs.sqlite3") || strstr(path + n, "vehiclesInfo.dat"));
}

static int watchedFd(int fd) {
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t len = readlink(link, path, sizeof path - 1);
    if (len <= 0) {
        return 0;
    }
    path[len] = '\0';
    return watchedPath(path);
}

static void step(void) {
    ++steps;
    const char* at = getenv("NY_KILL_AT");
    if (at && atol(at) == steps) {
        kill(getpid(), SIGKILL);
    }
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t n) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(write)(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(pwrite)(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(pwrite64)(fd, buf, n, at);
}

int fsync(int fd) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(fsync)(fd);
}

int fdatasync(int fd) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(fdatasync)(fd);
}

int ftruncate(int fd, off_t length) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    if (watchedFd(fd)) {
        step();
    }
    return REAL(ftruncate64)(fd, length);
}

int rename(const char* from, const char* to) {
    if (watchedPath(from) || watchedPath(to)) {
        step();
    }
    return REAL(rename)(from, to);
}

int unlink(const char* path) {
    if (watchedPath(path)) {
        step();
    }
    return REAL(unlink)(path);
}

__attribute__((destructor)) static void report(void) {
    const char* file = getenv("NY_KILL_COUNT");
    if (file) {
        FILE* out = fopen(file, "w");
        if (out) {
            fprintf(out, "%ld\n", steps);
            fclose(out);
        }
    }
}
