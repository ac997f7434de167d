#pragma once
// Looks a host name up on a thread of its own, so a slow or dead name server
// never holds up the GUI thread. The answer is announced through a pipe whose
// read end the caller watches with the same descriptor watch the sockets use.
// A lookup given up (a new one, cancel, destruction) is left to finish on its
// thread and forgotten: the resolver cannot be interrupted, and waiting for it
// would block the caller.
#include "net/NetErrors.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>

namespace hanto::net {

struct ResolvedAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
};

struct Resolution {
    NetFailure failure;   // failed() when nothing was found
    std::vector<ResolvedAddress> addresses;
};

class HostResolver {
public:
    HostResolver() = default;
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // Starts a lookup of host and port (IPv4 and IPv6, TCP); false when no
    // thread or pipe could be had. An earlier lookup is given up.
    bool start(const std::string& host, int port);
    // Readable once the answer is there; -1 with no lookup running.
    int fd() const;
    // The answer, once; nothing while the lookup still runs.
    std::optional<Resolution> take();
    void cancel();
    bool running() const { return lookup_ != nullptr; }

private:
    struct Lookup;
    std::shared_ptr<Lookup> lookup_;
};

} // namespace hanto::net
