#pragma once
// The writers take the log's QSOs in log order, as the document holds them.
#include "log/CQso.h"

#include <memory>
#include <span>

namespace hanto {

using QsoSpan = std::span<const std::unique_ptr<CQso>>;

} // namespace hanto
