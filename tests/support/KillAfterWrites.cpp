// Preloaded into a process under test: lets the first N file-changing calls through,
// then kills the process with SIGKILL at the next one, as a crash or kill -9 would
// at exactly that instant. N comes from ORLITH_KILL_AFTER_WRITES.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Calls still allowed before the kill. -1 means no limit, both before configuration and when the
// variable is unset.
std::atomic<long> Remaining{-1};
// Set by the first counted call, so the environment is read only once.
std::atomic<bool> Configured{false};

void CountOne() {
    if (!Configured.exchange(true)) {
        const char* limit = std::getenv("ORLITH_KILL_AFTER_WRITES");
        // A value that is not a number reads as 0 through atol, so the very first call kills.
        Remaining = limit ? std::atol(limit) : -1;
    }
    if (Remaining.load() < 0) return;
    // fetch_sub returns the value before the decrement. With N = 2, the first two calls see 2 and
    // 1 and pass, and the third sees 0 and kills, so the kill comes at call N + 1.
    if (Remaining.fetch_sub(1) == 0) ::kill(::getpid(), SIGKILL);
}

template <typename Function>
Function Next(const char* name) {
    // RTLD_NEXT finds the next definition of name after this library, the one each wrapper below
    // forwards to.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
    // Each wrapper looks up its real function once, on its first call, and keeps it in a
    // function-local static.
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    CountOne();
    return real(fd, buffer, count);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    CountOne();
    return real(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    CountOne();
    return real(fd, buffer, count, offset);
}

int rename(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    CountOne();
    return real(from, to);
}

int unlink(const char* path) {
    static const auto real = Next<int (*)(const char*)>("unlink");
    CountOne();
    return real(path);
}

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    CountOne();
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Next<int (*)(int)>("fdatasync");
    CountOne();
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    static const auto real = Next<int (*)(int, off_t)>("ftruncate");
    CountOne();
    return real(fd, length);
}

}  // extern "C"
