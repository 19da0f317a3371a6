// Guessing whether the internet can be reached, from the machine's network interfaces.
#pragma once

struct ifaddrs;

namespace lh {

// The desktop's reachability check. It can't know whether the internet answers without asking it, so it
// counts the machine as online when any interface other than loopback is up and has an IPv4 or IPv6
// address: good enough to keep the game's offline behaviour honest without network traffic.
class ReachabilityProbe {
  public:
    // True when the list (as getifaddrs gives it) holds an up, non-loopback interface with an address.
    static bool IsReachable(const ifaddrs* interfaces);
    // Reads the machine's interfaces now; false when they can't be read.
    bool Probe() const;
};

}  // namespace lh
