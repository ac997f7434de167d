/*
 * Resolves this host's own name to its first IPv4 address, with loopback text whenever a step
 * fails.
 */
#include "platform/LocalAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hanto {

std::string localIpv4Address()
{
    char name[256] = {};
    // Passing one byte less than the zeroed buffer keeps the name terminated even if gethostname
    // truncates it.
    if (::gethostname(name, sizeof name - 1) != 0)
        return "127.0.0.1";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return "127.0.0.1";
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const char* ok = ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return ok ? std::string(text) : std::string("127.0.0.1");
}

} // namespace hanto
