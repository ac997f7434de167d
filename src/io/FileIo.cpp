/*
 * Reads whole files and replaces files through POSIX calls. Each write goes to a temporary named
 * "." plus the target name plus "." and six mkostemp characters, created beside the target and
 * renamed over it. Leftovers matching that name are deleted before each write.
 * replaceFileKeepingOld also keeps the replaced file under another name through keepAs, which
 * hard-links it or falls back to copyFileAtomically. Failures return false, with strerror text in
 * the optional error string.
 */
#include "io/FileIo.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hanto::io {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop continues from where it stopped.
        // EINTR retries, and any other error returns false with errno left for the caller.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void syncDirectory(const std::filesystem::path& dir)
{
    // An empty path stands for the current directory, since a bare file name has an empty
    // parent_path.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t limit)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // The reservation is capped by limit. A size of 0 still reads until EOF.
    if (st.st_size > 0)
        data.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit));
    char buf[65536];
    while (data.size() < limit) {
        // With a limit of 100000, the reads ask for 65536 and then 34464 bytes and stop. Longer
        // files are cut at limit without error.
        std::size_t want = std::min(sizeof buf, limit - data.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

namespace {

constexpr std::size_t kTemporarySuffix = 6;   // the XXXXXX of mkostemp

bool isTemporaryOf(const std::string& name, const std::string& targetName)
{
    const std::string prefix = "." + targetName + ".";
    // For the target "log.txt", the prefix is ".log.txt." (9 characters), so a match has exactly
    // 15 characters whose last six are letters or digits.
    if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix))
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

std::size_t removeStaleTemporaries(const std::filesystem::path& target)
{
    std::filesystem::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    const std::string targetName = target.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    // An error from the directory itself ends the scan. Errors on one entry only skip that entry.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) ||
            !isTemporaryOf(it->path().filename().string(), targetName))
            continue;
        if (std::filesystem::remove(it->path(), fileError))
            ++removed;
    }
    return removed;
}

namespace {

std::string temporaryPattern(const std::filesystem::path& target)
{
    std::filesystem::path dir = target.parent_path();
    return (dir.empty() ? std::filesystem::path(".") : dir).string() + "/." +
           target.filename().string() + ".XXXXXX";
}

// Writes `bytes` into a fresh temporary file beside `target` with the
// target's permissions; its name is left in `pattern`. False with errno set.
bool writeTemporary(const std::filesystem::path& target, std::string_view bytes, bool syncToDisk,
                    std::string& pattern)
{
    pattern = temporaryPattern(target);
    // mkostemp replaces the XXXXXX in place, so pattern ends up holding the real temporary name
    // used by the rename and unlink callers.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Keep the permissions of the file being replaced, or the usual ones for a new file.
    struct stat st {};
    mode_t mode = 0644;
    // If stat fails (no target yet), 0644 is kept. The mask keeps all permission bits, including
    // set-id and sticky bits.
    if (::stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    bool ok = writeAll(fd, bytes) && (!syncToDisk || ::fsync(fd) == 0);
    // errno is saved before close, which could overwrite it. A close error counts only when
    // everything before it succeeded.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        errno = err;
    }
    return ok;
}

bool failWith(std::string* error, int err)
{
    if (error)
        *error = std::strerror(err);
    return false;
}

// Puts the current `from` under the name `to` in one step: a hard link made
// under a temporary name and renamed over `to`. File systems without links get
// a copy instead.
bool keepAs(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error)
{
    removeStaleTemporaries(to);
    std::string pattern = temporaryPattern(to);
    // mkostemp only picks an unused name here. The file is closed and unlinked, because link
    // refuses to create a name that already exists.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return failWith(error, errno);
    ::close(fd);
    ::unlink(pattern.c_str());
    if (::link(from.c_str(), pattern.c_str()) == 0) {
        // rename replaces `to` in one step, leaving `from` and `to` as two names of the same file.
        if (::rename(pattern.c_str(), to.c_str()) == 0)
            return true;
        int err = errno;
        ::unlink(pattern.c_str());
        return failWith(error, err);
    }
    // Any failure of link, not only the lack of links, falls back to a copy.
    return copyFileAtomically(from, to, error);
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error, bool syncToDisk)
{
    removeStaleTemporaries(target);
    std::string pattern;
    if (!writeTemporary(target, bytes, syncToDisk, pattern))
        return failWith(error, errno);
    // The temporary lies in the target's directory, so rename replaces the target within one file
    // system.
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        return failWith(error, err);
    }
    if (syncToDisk)
        syncDirectory(target.parent_path());
    return true;
}

bool replaceFileKeepingOld(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& keepOldAs, std::string* error)
{
    removeStaleTemporaries(target);
    std::string pattern;
    if (!writeTemporary(target, bytes, true, pattern))
        return failWith(error, errno);
    struct stat st {};
    // keepAs runs only when the target exists as a regular file, and only after the new bytes were
    // fsynced in writeTemporary.
    if (!keepOldAs.empty() && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        !keepAs(target, keepOldAs, error)) {
        ::unlink(pattern.c_str());
        return false;
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        return failWith(error, err);
    }
    // This path always fsyncs the file, so the directory entry is flushed too.
    syncDirectory(target.parent_path());
    return true;
}

bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failWith(error, errno);
    removeStaleTemporaries(to);
    std::string pattern = temporaryPattern(to);
    int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return failWith(error, err);
    }
    struct stat st {};
    if (::fstat(in, &st) == 0)
        ::fchmod(out, st.st_mode & 07777);
    bool ok = true;
    // The kernel copies without the bytes passing through here; where it
    // cannot (another file system), plain reads and writes do.
    for (;;) {
        // With null offsets, copy_file_range advances both file positions. It is called with at
        // most 1 << 30 bytes at a time, until it returns 0 at end of file.
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        // These errors mean the kernel cannot copy between these files. The fallback reads from
        // the current positions, so it continues after any part the kernel already copied.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            ok = false;
            break;
        }
        char buf[65536];
        for (;;) {
            ssize_t r = ::read(in, buf, sizeof buf);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                ok = r == 0;
                break;
            }
            if (!writeAll(out, std::string_view(buf, static_cast<std::size_t>(r)))) {
                ok = false;
                break;
            }
        }
        // After the fallback has run, the copy is over either way.
        break;
    }
    // errno is taken before the closes, so a successful close cannot replace the reason of an
    // earlier failure.
    int err = errno;
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(pattern.c_str(), to.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        return failWith(error, err);
    }
    return true;
}

} // namespace hanto::io
