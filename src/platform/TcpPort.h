#pragma once
// A TCP connection behind the SerialPort interface, for radios reached over the
// network (Hamlib's rigctld). "host:port"; a missing port gives `defaultPort`.
#include "platform/SerialPort.h"

namespace hanto {

// Splits "host:port" ("[::1]:4532" for IPv6); false when the port is not a
// number in 1..65535.
bool splitHostPort(std::string_view text, int defaultPort, std::string& host, int& port);

// Connects within `timeout`; nullptr and the reason on failure.
std::unique_ptr<SerialPort> openTcpPort(const std::string& hostPort, int defaultPort,
                                        std::chrono::milliseconds timeout, std::string& error);

} // namespace hanto
