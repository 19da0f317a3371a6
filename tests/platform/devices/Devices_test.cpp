// The device stand-in: focus and pause order, opening addresses, which addresses the desktop refuses,
// and reading reachability from network interfaces.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/devices/HeadlessUrlOpener.h"
#include "platform/devices/ReachabilityProbe.h"
#include "platform/devices/SystemUrlOpener.h"

namespace lh {

namespace {
// Notes the application events it gets, in order.
class FocusListener : public Component {
    LH_COMPONENT(FocusListener, Component)
  public:
    std::vector<std::string> heard;
    void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};
LH_DEFINE_COMPONENT(FocusListener)
}  // namespace

TEST(DevicesTest, LosingFocusSendsFocusThenPauseToLiveComponents) {
    Log log;
    World world{log};
    auto& devices = world.AddService<Devices>(log);
    auto* listener = world.CreateObject("Game")->AddComponent<FocusListener>();
    auto* asleep = world.CreateObject("Hidden")->AddComponent<FocusListener>();
    asleep->GameObject().SetActive(false);
    devices.SetApplicationFocus(world, false);
    EXPECT_FALSE(devices.HasFocus());
    devices.SetApplicationFocus(world, true);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
    EXPECT_TRUE(asleep->heard.empty());
}

TEST(DevicesTest, ReachabilityIsWhatWasLastSet) {
    Log log;
    Devices devices(log);
    EXPECT_TRUE(devices.IsInternetReachable());
    devices.SetInternetReachable(false);
    EXPECT_FALSE(devices.IsInternetReachable());
}

TEST(DevicesTest, HeadlessOpenerWritesTheAddressToTheLog) {
    Log log;
    log.SetCapture(true);
    Devices devices(log);
    EXPECT_TRUE(devices.OpenUrl("https://example.com/lanhouse"));
    EXPECT_TRUE(log.CapturedContains("open url: https://example.com/lanhouse"));
    auto* opener = dynamic_cast<HeadlessUrlOpener*>(&devices.Opener());
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->Opened(), (std::vector<std::string>{"https://example.com/lanhouse"}));
}

TEST(DevicesTest, ServiceMadeWithoutALogWritesToItsWorldsLog) {
    Log log;
    log.SetCapture(true);
    World world{log};
    auto& devices = world.AddService<Devices>();
    world.Step(0.1);
    EXPECT_TRUE(devices.OpenUrl("https://example.com/store"));
    EXPECT_TRUE(log.CapturedContains("open url: https://example.com/store"));
}

TEST(SystemUrlOpenerTest, OpensOnlyWellFormedWebAddresses) {
    struct Case {
        std::string url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"http://example.com/privacy?lang=pt#top", true},
        {"HTTPS://Example.com/Store", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"ftp://example.com", false},
        {"/home/player/file.html", false},
        {"--help", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--version", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(SystemUrlOpener::IsOpenable(c.url, why), c.openable) << c.url.substr(0, 60);
        EXPECT_EQ(why.empty(), c.openable) << c.url.substr(0, 60);
    }
}

TEST(SystemUrlOpenerTest, RefusedAddressIsAnErrorLineAndNothingStarts) {
    Log log;
    log.SetCapture(true);
    log.SetMuted(true);
    SystemUrlOpener opener;
    EXPECT_FALSE(opener.Open("file:///etc/passwd", log));
    EXPECT_TRUE(log.CapturedContains("open url refused (only http and https addresses are opened)"));
}

class ReachabilityProbeTest : public ::testing::Test {
  protected:
    // Adds one interface entry to the fake list, linked after the previous one.
    void Add(const char* name, unsigned flags, int family) {
        auto node = std::make_unique<Node>();
        node->entry.ifa_name = const_cast<char*>(name);
        node->entry.ifa_flags = flags;
        if (family == AF_INET) {
            node->v4.sin_family = AF_INET;
            inet_pton(AF_INET, "192.168.0.10", &node->v4.sin_addr);
            node->entry.ifa_addr = reinterpret_cast<sockaddr*>(&node->v4);
        } else if (family != AF_UNSPEC) {
            node->v6.sin6_family = static_cast<sa_family_t>(family);
            node->entry.ifa_addr = reinterpret_cast<sockaddr*>(&node->v6);
        }
        if (!nodes.empty()) nodes.back()->entry.ifa_next = &node->entry;
        nodes.push_back(std::move(node));
    }
    const ifaddrs* List() const { return nodes.empty() ? nullptr : &nodes.front()->entry; }

    struct Node {
        ifaddrs entry{};
        sockaddr_in v4{};
        sockaddr_in6 v6{};
    };
    std::vector<std::unique_ptr<Node>> nodes;
};

TEST_F(ReachabilityProbeTest, LoopbackDownOrAddresslessInterfacesDontCount) {
    EXPECT_FALSE(ReachabilityProbe::IsReachable(nullptr));
    Add("lo", IFF_UP | IFF_LOOPBACK, AF_INET);
    Add("eth0", 0, AF_INET);          // down
    Add("wlan0", IFF_UP, AF_UNSPEC);  // up, no address
    Add("wlan0", IFF_UP, AF_PACKET);  // the link-layer entry
    EXPECT_FALSE(ReachabilityProbe::IsReachable(List()));
}

TEST_F(ReachabilityProbeTest, AnUpInterfaceWithAnIpAddressCounts) {
    for (int family : {AF_INET, AF_INET6}) {
        nodes.clear();
        Add("lo", IFF_UP | IFF_LOOPBACK, AF_INET);
        Add("eth0", IFF_UP | IFF_RUNNING, family);
        EXPECT_TRUE(ReachabilityProbe::IsReachable(List())) << family;
    }
}

TEST_F(ReachabilityProbeTest, ProbingThisMachineJudgesItsOwnInterfaceList) {
    // The answer depends on the machine, so it is held to the list the machine gives right now (and
    // the sanitizer build sees the list read and freed).
    ifaddrs* list = nullptr;
    ASSERT_EQ(::getifaddrs(&list), 0);
    const bool expected = ReachabilityProbe::IsReachable(list);
    ::freeifaddrs(list);
    EXPECT_EQ(ReachabilityProbe().Probe(), expected);
}

}  // namespace lh
