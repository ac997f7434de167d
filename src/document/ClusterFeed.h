#pragma once
// Joins the DX cluster link to the band map: every spot the cluster sends is
// placed on the map, and a station the operator marks with Ctrl+N is spotted
// to the cluster when the operator chose so.
#include "net/ClusterClient.h"
#include "rig/BandMapSpots.h"

namespace hanto {

class BandMapWindow;
class Host;

BandMapSpot bandMapSpot(const net::ClusterSpot& spot, std::int64_t receivedAt);

class ClusterFeed {
public:
    ClusterFeed(Host& host, net::ClusterClient& cluster, BandMapWindow& bandMap);
    ~ClusterFeed();
    ClusterFeed(const ClusterFeed&) = delete;
    ClusterFeed& operator=(const ClusterFeed&) = delete;

private:
    net::ClusterClient& cluster_;
    BandMapWindow& bandMap_;
};

} // namespace hanto
