/*
 * Builds a networked test station in a temporary program folder and drives several stations
 * together. The constructor prepares the folder and settings and assembles the station with the
 * fake keyer, rig and clock setter. It then caches pointers to the parts the assembly owns, which
 * start, startServer and connectTo act through.
 */
#include "NetStation.h"

#include <cstdlib>
#include <ctime>

namespace hanto::test {

NetStation::NetStation(std::string_view ini, const std::filesystem::path& shippedData)
{
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    std::filesystem::copy(shippedData, dir / "dat", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "system");
    dir.write("Hanto.ini", ini);
    settings.open(dir / "Hanto.ini");
    StationParts parts;
    parts.keyer = &keyer;
    parts.rig = &rig;
    parts.clockSetter = &clock;
    assembly = std::make_unique<StationAssembly>(host, settings, AppPaths(dir.path()), parts);
    doc = &assembly->document();
    frame = &assembly->frame();
    client = assembly->client();
    server = assembly->server();
}

NetStation::~NetStation() { assembly.reset(); }

void NetStation::start()
{
    frame->createWindows();
    frame->setDocument(doc);
    frame->send(ContestReady{});
    process();
}

int NetStation::startServer()
{
    server->start(0);
    return server->port();
}

void NetStation::connectTo(int port)
{
    settings.setString("Network", "Address", "127.0.0.1");
    settings.setInt("Network", "Port", port);
    frame->connectNetwork();
}

bool runStations(const std::vector<NetStation*>& stations, const std::function<bool()>& done, int timeoutMs)
{
    std::vector<PollHost*> hosts;
    for (NetStation* s : stations)
        hosts.push_back(&s->host);
    // After each poll round every station handles its queued events, so messages read from one
    // socket are processed before the next round.
    return PollHost::runUntil(hosts, done, timeoutMs, [&stations] {
        for (NetStation* s : stations)
            s->process();
    });
}

} // namespace hanto::test
