#pragma once

namespace hanto {

// How a file's QSOs join the log: open (the log was emptied first), append, or
// merge (QSOs already in the log are skipped).
enum class LoadMode { Open = 0, Append = 1, Merge = 2 };

} // namespace hanto
