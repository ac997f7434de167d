// The client's handling of what arrives from the network: the bytes go through
// a socket pair into the client's socket (line framing, partial lines, the
// line limit), each line is split and dispatched, and the QSO-related lines
// reach a main frame with a small log (record line parse, edit lookups,
// wanted multipliers, spots).
//
// The first input byte chooses how the bytes are cut into writes, so lines
// also arrive split across reads.
#include "app/MainFrame.h"
#include "platform/ConsoleHost.h"
#include "document/CHantoDoc.h"
#include "log/CQso.h"
#include "net/NetWords.h"
#include "text/Words.h"
#include "net/NetworkClient.h"
#include "platform/Settings.h"

#include <cstdint>
#include <ostream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace hanto;

struct World {
    std::ostream nowhere{nullptr};
    ConsoleHost host{nowhere};
    Settings settings;
    // Below a file, so no folder can be made there even as root: saves and
    // logs fail at once instead of writing (and syncing) for every input.
    AppPaths paths{"/dev/null/hanto-fuzz"};
    CHantoDoc doc{host, settings, paths};
    CMainFrame frame{host, settings, paths};
    net::NetworkClient client{host, settings, paths, frame, &frame};

    World()
    {
        frame.createWindows();
        frame.setDocument(&doc);
        frame.attachNetwork(&client, nullptr);
    }
};

World& world()
{
    static World w;
    return w;
}

void seed(CHantoDoc& doc)
{
    doc.clearLog();
    for (int i = 0; i < 3; ++i)
        doc.appendQso(std::make_unique<CQso>(1131085800 + i, i == 1 ? "JA1ABC/1" : "JA1ABC", 599, "10M", 599, "13M",
                                             "13", 1, "", 0, 1 + i, 0, 2, 1, 0, "OP", "memo"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    World& w = world();
    seed(w.doc);
    const std::size_t cut = 1 + data[0] % 97;
    ++data;
    --size;

    // Splitting on its own, as every received line is.
    (void)text::splitWords(std::string_view(reinterpret_cast<const char*>(data), size));

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    w.client.socket().adopt(pair[0]);
    std::size_t at = 0;
    while (at < size || w.client.socket().handle() != -1) {
        if (at < size) {
            const std::size_t n = std::min(cut, size - at);
            if (::send(pair[1], data + at, n, MSG_NOSIGNAL) != static_cast<long>(n))
                break;
            at += n;
            if (at == size)
                ::shutdown(pair[1], SHUT_WR);
        }
        // Everything written so far is taken, one line per readiness as the
        // event loop would deliver it.
        for (int i = 0; i < 4096 && w.client.socket().handle() != -1; ++i) {
            char probe;
            if (::recv(w.client.socket().handle(), &probe, 1, MSG_PEEK | MSG_DONTWAIT) < 0)
                break;
            w.client.socket().onFdReady(w.client.socket().handle(), true, false);
        }
        w.frame.processEvents();
        if (at >= size && w.client.socket().handle() != -1) {
            w.client.disconnect();
            break;
        }
    }
    w.client.disconnect();
    ::close(pair[1]);
    w.frame.processEvents();
    return 0;
}
