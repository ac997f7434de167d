#include "log/LogStore.h"

#include "io/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hanto {
namespace {

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool fail(std::string* error, int err)
{
    if (error)
        *error = std::strerror(err);
    return false;
}

bool writeAt(int fd, const char* bytes, std::size_t size, off_t at)
{
    while (size > 0) {
        ssize_t n = ::pwrite(fd, bytes, size, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

// Writes records in runs of neighbours, one system call per run.
bool writeRecords(int fd, const LogStore::Writes& writes)
{
    std::string run;
    std::size_t first = 0;
    auto flush = [&]() {
        bool ok = run.empty() ||
                  writeAt(fd, run.data(), run.size(), static_cast<off_t>(first * kRecordSize));
        run.clear();
        return ok;
    };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto& [place, record] = writes[i];
        if (!run.empty() && place != first + run.size() / kRecordSize && !flush())
            return false;
        if (run.empty())
            first = place;
        run.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return flush();
}

} // namespace

LogStore::~LogStore() { detach(); }

std::filesystem::path LogStore::backupOf(const std::filesystem::path& log)
{
    std::filesystem::path backup = log;
    backup.replace_extension(".bak");
    return backup == log ? std::filesystem::path() : backup;
}

void LogStore::detach()
{
    closeFd(fd_);
    closeFd(backupFd_);
    records_ = 0;
    last_.clear();
    backupState_ = Backup::Unknown;
}

bool LogStore::attach(const std::filesystem::path& path, std::size_t records, std::string* error)
{
    detach();
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = errno ? errno : EINVAL;
        ::close(fd);
        return fail(error, err);
    }
    const off_t whole = static_cast<off_t>(records * kRecordSize);
    // A record torn by a crash is cut off, so the next QSO lands in its place.
    if (st.st_size > whole && (::ftruncate(fd, whole) != 0 || ::fdatasync(fd) != 0)) {
        int err = errno;
        ::close(fd);
        return fail(error, err);
    }
    fd_ = fd;
    path_ = path;
    backup_ = backupOf(path);
    records_ = records;
    backupState_ = Backup::Unknown;
    return true;
}

bool LogStore::replace(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    const std::filesystem::path backup = backupOf(path);
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    bool ok;
    Backup backupState = Backup::Unknown;
    if (existed) {
        // The file being replaced is the state before this change.
        ok = io::replaceFileKeepingOld(path, bytes, backup, error);
    } else {
        // Nothing came before a new file; its backup starts as a copy of it.
        ok = io::writeFileAtomically(path, bytes, error);
        if (ok && !backup.empty() && io::writeFileAtomically(backup, bytes, nullptr, false))
            backupState = Backup::SameAsLog;
    }
    if (!ok)
        return false;
    detach();
    // The name now holds a new file; the old descriptor points at the backup.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    fd_ = fd;
    path_ = path;
    backup_ = backup;
    records_ = bytes.size() / kRecordSize;
    backupState_ = backupState;
    return true;
}

void LogStore::openBackup()
{
    if (backupFd_ < 0)
        backupFd_ = ::open(backup_.c_str(), O_WRONLY | O_CLOEXEC);
}

void LogStore::catchUpBackup()
{
    if (backup_.empty())
        return;
    if (backupState_ == Backup::OneBehind) {
        openBackup();
        // Not flushed: the backup is a second copy, and waiting for it would
        // double the cost of every QSO.
        if (backupFd_ >= 0 && writeRecords(backupFd_, last_)) {
            backupState_ = Backup::SameAsLog;
            return;
        }
        backupState_ = Backup::Unknown;
    }
    if (backupState_ == Backup::Unknown) {
        closeFd(backupFd_);
        if (io::copyFileAtomically(path_, backup_))
            backupState_ = Backup::SameAsLog;
    }
}

bool LogStore::write(Writes writes, std::string* error)
{
    if (fd_ < 0)
        return fail(error, EBADF);
    if (writes.empty())
        return true;
    // In file order; of two writes to one place the later one counts.
    std::stable_sort(writes.begin(), writes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Writes ordered;
    ordered.reserve(writes.size());
    for (auto& w : writes) {
        if (!ordered.empty() && ordered.back().first == w.first)
            ordered.back() = std::move(w);
        else
            ordered.push_back(std::move(w));
    }
    // Records past the end must follow on without a gap.
    std::size_t end = records_;
    for (const auto& w : ordered) {
        if (w.first > end)
            return fail(error, EINVAL);
        if (w.first == end)
            ++end;
    }
    catchUpBackup();
    const bool ok = writeRecords(fd_, ordered) && ::fdatasync(fd_) == 0;
    if (!ok) {
        const int err = errno;
        // A partly written new record must not stay behind as a torn one.
        if (end > records_) {
            [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(records_ * kRecordSize));
        }
        // The log may hold part of this change now: the backup is behind it,
        // but it holds the state before it, and the change will come again.
        return fail(error, err);
    }
    records_ = end;
    last_ = std::move(ordered);
    backupState_ = Backup::OneBehind;
    return true;
}

} // namespace hanto
