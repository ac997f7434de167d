#pragma once
// Whole-file reads and crash-safe writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hanto::io {

// The whole file, or nothing when it cannot be read (missing, a directory,
// no permission). `limit` bounds the bytes taken.
std::optional<std::string> readWholeFile(const std::filesystem::path& path,
                                         std::size_t limit = std::string::npos);

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and
// renames it over `target`, so a crash or a full disk never leaves a half-written
// file where a good one was. On failure the target is untouched, the temporary
// file is removed, and `error` (if given) holds the system's reason.
// Stale temporary files of earlier writes of `target` (left by a crash in the
// middle of a save) are removed first.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr, bool syncToDisk = true);

// As writeFileAtomically, and the file being replaced is kept as `keepOldAs`
// (a backup) at the last moment, once the new bytes are safely on disk: the
// old file's name is linked there, or, where the file system has no links, it
// is copied there through a temporary file. A failure before that point leaves
// both files as they were. When `target` does not exist yet, `keepOldAs` is
// left alone.
bool replaceFileKeepingOld(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& keepOldAs, std::string* error = nullptr);

// Copies the file `from` over `to` through a temporary file beside `to`, so
// `to` is always either the old or the whole new copy. Not flushed to disk.
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error = nullptr);

// Flushes a folder's entries (names made, renamed or removed) to disk.
void syncDirectory(const std::filesystem::path& dir);

// Removes the temporary files writeFileAtomically left beside `target` when the
// program died during a write: ".NAME.XXXXXX" for the target NAME. Only one
// copy of the program runs, so none of them is being written. Returns how many
// were removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& target);

} // namespace hanto::io
