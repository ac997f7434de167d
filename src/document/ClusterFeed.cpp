/*
 * Connects the cluster client and the band map through two callbacks installed by the constructor
 * and cleared by the destructor. The callbacks hold references to the host, the cluster and the
 * band map, so all three must outlive the feed.
 */
#include "document/ClusterFeed.h"

#include "platform/Host.h"
#include "rig/BandMapWindow.h"

namespace hanto {

BandMapSpot bandMapSpot(const net::ClusterSpot& spot, std::int64_t receivedAt)
{
    BandMapSpot s;
    s.hz = spot.hz();
    s.band = spot.band;
    s.mode = spot.mode;
    s.call = spot.call;
    s.spotter = spot.spotter;
    s.comment = spot.comment;
    s.spottedAt = spot.time;
    s.receivedAt = receivedAt;
    return s;
}

ClusterFeed::ClusterFeed(Host& host, net::ClusterClient& cluster, BandMapWindow& bandMap)
    : cluster_(cluster), bandMap_(bandMap)
{
    // Each spot goes onto the map stamped with the host's clock at the moment of arrival.
    cluster_.onSpot = [&host, &bandMap](const net::ClusterSpot& spot) {
        bandMap.addSpot(bandMapSpot(spot, host.now()));
    };
    // Each entry added on the map is passed to the cluster with its frequency and call.
    bandMap_.onEntryAdded = [&cluster](double hz, const std::string& call) { cluster.spotFromConsole(hz, call); };
}

// Clearing both callbacks stops them from reaching the referenced objects after the feed is gone.
ClusterFeed::~ClusterFeed()
{
    cluster_.onSpot = nullptr;
    bandMap_.onEntryAdded = nullptr;
}

} // namespace hanto
