// Reading network interfaces for the reachability check.
#include "platform/devices/ReachabilityProbe.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace lh {

bool ReachabilityProbe::IsReachable(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        if ((i->ifa_flags & IFF_UP) == 0U || (i->ifa_flags & IFF_LOOPBACK) != 0U) continue;
        // Link-layer entries (AF_PACKET) name an interface but give it no address to talk from.
        if (i->ifa_addr == nullptr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

bool ReachabilityProbe::Probe() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    const bool reachable = IsReachable(list);
    freeifaddrs(list);
    return reachable;
}

}  // namespace lh
