/*
 * Runs each name lookup with getaddrinfo on a detached thread and hands the answer back through a
 * Lookup that the thread and the resolver share. The thread stores the result under the mutex,
 * sets done and writes one byte to the pipe, so the read end the caller watches becomes readable;
 * take() then moves the result out once. Cancelling only drops the resolver's reference: the
 * thread keeps its own, so the Lookup and its pipe live until the thread ends.
 */
#include "net/HostResolver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <thread>
#include <unistd.h>

namespace hanto::net {

// Whichever of the thread and the resolver lets go last destroys it, closing both pipe ends; done
// and result are touched only under the mutex.
struct HostResolver::Lookup {
    std::mutex mutex;
    bool done = false;
    Resolution result;
    int pipe[2] = {-1, -1};

    ~Lookup()
    {
        for (int fd : pipe)
            if (fd >= 0)
                ::close(fd);
    }
};

HostResolver::~HostResolver() { cancel(); }

bool HostResolver::start(const std::string& host, int port)
{
    cancel();
    auto lookup = std::make_shared<Lookup>();
    // A non-blocking write end means the thread's single write never stalls it.
    if (::pipe2(lookup->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    try {
        // The host and the port text are captured by value, so the thread does not depend on the
        // caller's strings.
        std::thread([lookup, host, service = std::to_string(port)] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            hints.ai_flags = AI_ADDRCONFIG;
            addrinfo* found = nullptr;
            const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            Resolution result;
            if (rc != 0) {
                result.failure = failureOfResolver(rc);
            } else {
                for (addrinfo* a = found; a; a = a->ai_next) {
                    // Entries too long for sockaddr_storage are skipped so the memcpy stays in
                    // bounds.
                    if (a->ai_addrlen > sizeof(sockaddr_storage))
                        continue;
                    ResolvedAddress r;
                    std::memcpy(&r.address, a->ai_addr, a->ai_addrlen);
                    r.length = a->ai_addrlen;
                    result.addresses.push_back(r);
                }
                ::freeaddrinfo(found);
                // Success with no usable address reads as HostNotFound.
                if (result.addresses.empty())
                    result.failure = NetError::HostNotFound;
            }
            std::lock_guard lock(lookup->mutex);
            lookup->result = std::move(result);
            lookup->done = true;
            const char one = 1;
            (void)!::write(lookup->pipe[1], &one, 1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be started: the new Lookup is destroyed here and closes its pipe, and
        // lookup_ stays empty because cancel() already ran.
        return false;
    }
    lookup_ = std::move(lookup);
    return true;
}

int HostResolver::fd() const { return lookup_ ? lookup_->pipe[0] : -1; }

std::optional<Resolution> HostResolver::take()
{
    if (!lookup_)
        return std::nullopt;
    std::unique_lock lock(lookup_->mutex);
    if (!lookup_->done)
        return std::nullopt;
    Resolution result = std::move(lookup_->result);
    lock.unlock();
    // Resetting makes fd() -1 and running() false, so the answer is handed out only once.
    lookup_.reset();
    return result;
}

void HostResolver::cancel() { lookup_.reset(); }

} // namespace hanto::net
