#pragma once
// Blocking helpers on a connected socket, for threads that may wait.
#include <cstddef>
#include <optional>
#include <string>

namespace hanto::net {

// Reads one byte at a time up to and including a line feed, or until size - 1
// bytes are stored, or the peer closes. Nothing when no byte came or the last
// receive failed; a line cut short by the peer closing comes back as it is.
std::optional<std::string> readLine(int fd, std::size_t size);
// True when every byte went out.
bool sendAll(int fd, const char* data, std::size_t length);
inline bool sendAll(int fd, const std::string& data) { return sendAll(fd, data.data(), data.size()); }
// Shuts sending down, reads until the peer closes (at most `waitMs`), closes.
void closeGracefully(int fd, int waitMs = 1000);

} // namespace hanto::net
