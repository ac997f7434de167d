// What a DX cluster sends: the bytes go through the telnet stream in pieces
// (options refused, NUL bytes, line ends of every kind, over-long lines) and
// every line through the spot parser, whose spots must be ones the band map
// can take: a band of the log, a mode of the log, a plausible callsign.
//
// The first input byte chooses how the bytes are cut into reads.
#include "net/ClusterStream.h"
#include "net/SpotParser.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void checkSpot(std::string_view line)
{
    const auto spot = hanto::net::parseSpot(line);
    if (!spot)
        return;
    check(spot->band >= 0 && spot->band < 16);
    check(spot->mode >= 0 && spot->mode < 6);
    check(std::isfinite(spot->khz) && spot->khz > 0);
    check(hanto::net::spotBandOfKhz(spot->khz) == spot->band);
    check(hanto::net::isPlausibleCallsign(spot->call));
    check(spot->time.empty() || spot->time.size() == 4);
    check(spot->comment.size() <= line.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t cut = 1 + data[0] % 61;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // The parser alone, on the input as one line.
    checkSpot(bytes);

    hanto::net::ClusterStream stream;
    for (std::size_t at = 0; at < bytes.size(); at += cut) {
        stream.feed(bytes.substr(at, cut));
        while (stream.hasLine()) {
            const std::string line = stream.nextLine();
            check(line.size() <= hanto::net::ClusterStream::kMaxLine);
            checkSpot(line);
        }
        check(stream.partial().size() <= hanto::net::ClusterStream::kMaxLine);
        // Each option is answered at most once each way.
        check(stream.takeReplies().size() <= 3 * 512);
    }
    return 0;
}
