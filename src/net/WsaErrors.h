#pragma once
// The operator sees socket failures in the program's own words, which are keyed
// by the Winsock error numbers the program has always shown. POSIX errno values
// and resolver failures are mapped onto those numbers first.
#include <string>

namespace hanto::net {

inline constexpr int kWouldBlock = 10035;

// The text of a Winsock error number; "未知のWSAエラー(%d)" for others.
std::string wsaErrorText(int code);
// The Winsock number of a POSIX errno value (the errno itself when none fits).
int wsaCodeOfErrno(int error);
// The Winsock number of a getaddrinfo() failure.
int wsaCodeOfResolver(int error);
// The text of the calling thread's errno.
std::string lastErrorText();

} // namespace hanto::net
