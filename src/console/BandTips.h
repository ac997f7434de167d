#pragma once
// The band plan text the console shows beside its fields.
#include <string>

namespace hanto {

// UTF-8 text for band code 0..15; rows "mode\trange" separated by line feeds.
std::string bandTipText(int band);

} // namespace hanto
