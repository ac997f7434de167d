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

// Removes the temporary files writeFileAtomically left beside `target` when the
// program died during a write: ".NAME.XXXXXX" for the target NAME. Only one
// copy of the program runs, so none of them is being written. Returns how many
// were removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& target);

} // namespace hanto::io
