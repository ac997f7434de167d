// A preloaded stand-in for ioctl() that stamps every change of a serial
// line's modem control lines (DTR, RTS) with CLOCK_MONOTONIC, so that two
// keyers in separate processes are timed the same way at the same place: the
// call that changes the line.
//
// A Linux pseudo-terminal has no modem lines (TIOCMGET and friends answer
// ENOTTY); on such a descriptor this shim keeps the lines itself, so a keyer
// can key a pseudo-terminal as if it were a serial port. On a real port the
// real call is made and its result read back.
//
//   LD_PRELOAD=libhanto_modemline_shim.so HANTO_STAMP_FILE=/tmp/x.stamps keyer ...
//
// The stamp file is written through a shared mapping made when the library is
// loaded, so stamping an edge costs a few stores and no system call. Layout: a
// 64-byte header whose first 8 bytes count the entries, then entries of
// { int64 nanoseconds, int32 line bits (TIOCM_*), int32 descriptor }.
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Entry {
    std::int64_t ns;
    std::int32_t lines;
    std::int32_t fd;
};

constexpr std::size_t kHeader = 64;
constexpr std::size_t kCapacity = 1 << 16;
constexpr int kMaxFd = 4096;

using IoctlFn = int (*)(int, unsigned long, ...);

IoctlFn realIoctl()
{
    static IoctlFn fn = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
    return fn;
}

std::atomic<std::uint64_t>* count = nullptr;
Entry* entries = nullptr;

// The lines of each descriptor this shim has seen, -1 when unknown; and
// whether the shim keeps them itself (a pseudo-terminal).
std::atomic<int> lineState[kMaxFd];
std::atomic<bool> emulated[kMaxFd];

__attribute__((constructor)) void openStampFile()
{
    for (auto& s : lineState)
        s.store(-1);
    const char* path = std::getenv("HANTO_STAMP_FILE");
    if (!path || !*path)
        return;
    const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::size_t size = kHeader + kCapacity * sizeof(Entry);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        return;
    }
    void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return;
    // Every page touched now, not on the first edges.
    std::memset(map, 0, size);
    count = static_cast<std::atomic<std::uint64_t>*>(map);
    entries = reinterpret_cast<Entry*>(static_cast<char*>(map) + kHeader);
}

void stamp(int fd, int lines)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (!count)
        return;
    const std::uint64_t i = count->load(std::memory_order_relaxed);
    if (i >= kCapacity)
        return;
    entries[i] = {static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec, lines, fd};
    count->store(i + 1, std::memory_order_release);
}

bool isModemRequest(unsigned long request)
{
    return request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
}

int applyRequest(int lines, unsigned long request, int arg)
{
    switch (request) {
    case TIOCMSET: return arg;
    case TIOCMBIS: return lines | arg;
    case TIOCMBIC: return lines & ~arg;
    default: return lines;
    }
}

void noteLines(int fd, int lines)
{
    const int before = lineState[fd].exchange(lines);
    if (before != lines)
        stamp(fd, lines);
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (!isModemRequest(request) || fd < 0 || fd >= kMaxFd || !arg)
        return realIoctl()(fd, request, arg);
    int* bits = static_cast<int*>(arg);
    if (!emulated[fd]) {
        const int result = realIoctl()(fd, request, arg);
        if (result == 0) {
            int now = *bits;
            if (request == TIOCMGET || realIoctl()(fd, TIOCMGET, &now) == 0)
                noteLines(fd, now);
            return result;
        }
        // No modem lines here: a pseudo-terminal. From now on the shim keeps
        // them, starting as an opened port leaves them (DTR and RTS raised).
        if (errno != ENOTTY && errno != EINVAL)
            return result;
        emulated[fd] = true;
        int expected = -1;
        lineState[fd].compare_exchange_strong(expected, TIOCM_DTR | TIOCM_RTS);
    }
    const int lines = lineState[fd].load();
    if (request == TIOCMGET) {
        *bits = lines;
        return 0;
    }
    noteLines(fd, applyRequest(lines, request, *bits));
    return 0;
}

extern "C" int close(int fd)
{
    using CloseFn = int (*)(int);
    static CloseFn realClose = reinterpret_cast<CloseFn>(dlsym(RTLD_NEXT, "close"));
    if (fd >= 0 && fd < kMaxFd) {
        emulated[fd] = false;
        lineState[fd] = -1;
    }
    return realClose(fd);
}
