#pragma once
// This machine's IPv4 address as the other stations see it in the status lines.
#include <string>

namespace hanto {

// The first IPv4 address the host name resolves to (dotted); "127.0.0.1" when
// the name does not resolve.
std::string localIpv4Address();

} // namespace hanto
