#pragma once
// The binary log file kept in step with the log, one change at a time, and its
// backup kept one change behind.
//
// A new QSO costs one write of its 256-byte record at the end of the file and
// one flush to disk, whatever the size of the log; an edited record is written
// over its old place the same way. Changes that move records (a delete, a
// sort, an insert in the middle) write the whole file anew through a
// temporary file, so a crash leaves either the old or the new file.
//
// The backup (".bak" beside the log) always holds the log as it was before the
// last change, so one mistake, or one bad record from the network, can be had
// back by opening it. It is kept one change behind the log: before a change
// goes to the log, the change before it is applied to the backup. A whole
// rewrite keeps the replaced file itself as the backup (a link, no copy); the
// first small change after that, or after opening, copies the log once.
// Chosen over an undo journal because the backup stays an ordinary log file
// that any copy of the program opens, and because the backup's writes need no
// flush of their own: a new QSO still costs one flush. Should the program die
// in the middle of a change, the backup holds the state before the last
// change or, if it died between the two files, the log's own state; never a
// mix.
#include "log/BinaryLog.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hanto {

class LogStore {
public:
    // Records by their place in the file: 0 is the header, n the n-th QSO. A
    // place at the end of the file (or past records written in the same
    // change) extends it.
    using Writes = std::vector<std::pair<std::size_t, Record>>;

    LogStore() = default;
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    // The backup's name for a log: its extension replaced by "bak". Empty for
    // a log that is itself named ".bak".
    static std::filesystem::path backupOf(const std::filesystem::path& log);

    // Takes on an existing log file of which the first `records` records
    // (header included) are whole; whatever follows them (a record torn by a
    // crash) is cut off. The backup is left as it is: it holds the state
    // before the last change of the session that wrote the file.
    bool attach(const std::filesystem::path& path, std::size_t records, std::string* error);
    // Writes the whole file anew (`bytes` is header and records). An existing
    // file becomes the backup; a new file's backup is a copy of it.
    bool replace(const std::filesystem::path& path, std::string_view bytes, std::string* error);
    // One change made of record writes, flushed to disk before it returns.
    // On failure the file keeps its old length.
    bool write(Writes writes, std::string* error);
    void detach();

    bool attached() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Whole records in the file, header included.
    std::size_t records() const { return records_; }

private:
    void catchUpBackup();
    void openBackup();

    std::filesystem::path path_;
    std::filesystem::path backup_;
    int fd_ = -1;
    int backupFd_ = -1;
    std::size_t records_ = 0;
    // What brings the backup to the log's present state, which it must hold
    // before the next change goes to the log: nothing (it holds it already),
    // the last change (`last_`), or a copy of the log.
    enum class Backup { SameAsLog, OneBehind, Unknown } backupState_ = Backup::Unknown;
    Writes last_;
};

} // namespace hanto
