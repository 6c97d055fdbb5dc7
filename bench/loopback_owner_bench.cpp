// SPDX-License-Identifier: GPL-3.0-or-later
// Telling who owns a connection to the sign-in listener while another user holds many
// loopback sockets open: the kernel asked about the one socket, against the whole of
// /proc/net/tcp read for it. Run by hand (it opens twice the count in descriptors, and as
// many loopback ports): ./build/bench/loopback_owner_bench
#include <QHostAddress>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "google/core/loopback_peer.h"

namespace
{

std::vector<int> g_held;

// `count` loopback sockets, half of them connecting ends and half accepted ends, held
// open until the next call; the last connection's peer as the listener would see it.
std::optional<LoopbackPeer> holdSockets(int count)
{
    for (const int fd : g_held)
        ::close(fd);
    g_held.clear();
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), size) != 0
        || ::listen(listener, SOMAXCONN) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return std::nullopt;
    g_held.push_back(listener);
    std::optional<LoopbackPeer> last;
    for (int i = 0; i + 1 < count; i += 2) {
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (client < 0
            || ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            return std::nullopt;
        g_held.push_back(client);
        const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0)
            return std::nullopt;
        g_held.push_back(accepted);
        sockaddr_in peer {};
        socklen_t peerSize = sizeof(peer);
        ::getpeername(accepted, reinterpret_cast<sockaddr *>(&peer), &peerSize);
        last = LoopbackPeer { .address = QHostAddress(ntohl(peer.sin_addr.s_addr)),
            .port = ntohs(peer.sin_port),
            .listener = QHostAddress(QHostAddress::LocalHost),
            .listenerPort = ntohs(address.sin_port) };
    }
    return last;
}

template <typename Lookup> void measure(benchmark::State &state, Lookup lookup)
{
    const std::optional<LoopbackPeer> peer = holdSockets(int(state.range(0)));
    if (!peer) {
        state.SkipWithError("could not open the sockets");
        return;
    }
    if (lookup(*peer) != LoopbackPeers::thisUser()) {
        state.SkipWithError("the connection's owner was not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup(*peer));
    state.counters["sockets"] = double(state.range(0));
}

void BM_OwnerOfOneSocket(benchmark::State &state)
{
    measure(state, LoopbackPeers::owner);
}
BENCHMARK(BM_OwnerOfOneSocket)->Arg(100)->Arg(19000)->Unit(benchmark::kMicrosecond);

void BM_OwnerFromTheWholeTable(benchmark::State &state)
{
    measure(state, LoopbackPeers::ownerFromTables);
}
BENCHMARK(BM_OwnerFromTheWholeTable)->Arg(100)->Arg(19000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
