// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/socket_diagnostics.h"

namespace
{

// Owns one descriptor and closes it on destruction; -1 means none. With copying deleted, a
// descriptor is closed exactly once.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Both ends of one loopback connection, as each side sees its own end.
struct Connection {
    TcpEnd client;
    TcpEnd server;
};

// Returns the raw address bytes in network order and the port in host order. Any family other than
// AF_INET is read as IPv6, so it suits only addresses of those two families.
TcpEnd endOf(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        return { QByteArray(reinterpret_cast<const char *>(&v4.sin_addr), 4), ntohs(v4.sin_port) };
    }
    const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
    return { QByteArray(reinterpret_cast<const char *>(&v6.sin6_addr), 16), ntohs(v6.sin6_port) };
}

// getsockname gives this side's own end, which is the other side's remote end.
TcpEnd localEnd(int fd)
{
    sockaddr_storage address {};
    socklen_t size = sizeof(address);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size), 0);
    return endOf(address);
}

// A listener on the family's loopback address and a connection to it, held open for the
// test; nothing when the system has no such loopback (IPv6 turned off).
class Loopback
{
public:
    // Each failing step returns early and leaves connection() empty. The address keeps port 0, so
    // the kernel picks a free port on bind.
    explicit Loopback(int family)
        : m_listener(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0))
        , m_client(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_storage address {};
        socklen_t size = 0;
        if (family == AF_INET) {
            auto &v4 = reinterpret_cast<sockaddr_in &>(address);
            v4.sin_family = AF_INET;
            v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof(v4);
        } else {
            auto &v6 = reinterpret_cast<sockaddr_in6 &>(address);
            v6.sin6_family = AF_INET6;
            v6.sin6_addr = in6addr_loopback;
            size = sizeof(v6);
        }
        if (m_listener.get() < 0 || m_client.get() < 0
            || ::bind(m_listener.get(), reinterpret_cast<sockaddr *>(&address), size) != 0
            || ::listen(m_listener.get(), 1) != 0)
            return;
        // getsockname both reads the buffer size from and writes the real length to this variable,
        // which then serves as the connect length.
        socklen_t bound = sizeof(address);
        ::getsockname(m_listener.get(), reinterpret_cast<sockaddr *>(&address), &bound);
        // A backlog of 1 lets the kernel complete this one connection before accept takes it.
        if (::connect(m_client.get(), reinterpret_cast<sockaddr *>(&address), bound) != 0)
            return;
        // Fd can be neither copied nor moved, so the accepted socket is made only here, once there
        // is something to accept, and held through a pointer.
        m_accepted
            = std::make_unique<Fd>(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (m_accepted->get() < 0)
            return;
        // The server's end is the accepted socket's local address and port, the same pair the
        // client sees as its remote end.
        m_connection = Connection { localEnd(m_client.get()), localEnd(m_accepted->get()) };
    }

    const std::optional<Connection> &connection() const { return m_connection; }

private:
    Fd m_listener;
    Fd m_client;
    std::unique_ptr<Fd> m_accepted;
    std::optional<Connection> m_connection;
};

// Builds the 16-byte IPv4-mapped IPv6 form: ten zero bytes, two 0xff bytes, then the four IPv4
// bytes.
QByteArray mapped(const QByteArray &v4)
{
    return QByteArray(10, '\0') + QByteArray(2, '\xff') + v4;
}

} // namespace

// Each side of a connection is looked up by its own end first; a port nobody holds, or the
// ends the wrong way round for the side asked, is no socket.
TEST(SocketDiagnostics, TellsTheOwnerOfOneSocketByItsEnds)
{
    for (const int family : { AF_INET, AF_INET6 }) {
        const Loopback loopback(family);
        if (!loopback.connection()) {
            // Only IPv6 may be missing; that family is then passed over.
            ASSERT_EQ(family, AF_INET6) << "IPv4 loopback is always there";
            continue;
        }
        const Connection &c = *loopback.connection();
        TcpEnd elsewhere = c.client;
        // Flipping the port's lowest bit gives a neighbouring port, for example 40001 becomes
        // 40000, which this case expects no socket to hold.
        elsewhere.port = quint16(c.client.port ^ 1);
        // Both ends were opened by this process, so their owner is the effective user id.
        const std::optional<uint> me = uint(::geteuid());
        struct Case {
            const char *what;
            TcpEnd local;
            TcpEnd remote;
            std::optional<uint> owner;
        };
        // Three bytes are neither 4 nor 16, so that address fits no family and finds no socket.
        std::vector<Case> cases {
            { "the connecting end", c.client, c.server, me },
            { "the accepted end", c.server, c.client, me },
            { "a port nobody holds", elsewhere, c.server, std::nullopt },
            { "an address of no size", TcpEnd { QByteArray("\x7f\x00\x01"), c.client.port },
                c.server, std::nullopt },
        };
        // IPv4 ends asked in the mapped IPv6 form must still find the same socket, whether one end
        // is mapped or both are.
        if (family == AF_INET) {
            const TcpEnd mappedClient { mapped(c.client.address), c.client.port };
            const TcpEnd mappedServer { mapped(c.server.address), c.server.port };
            cases.push_back({ "the connecting end asked as IPv6", mappedClient, c.server, me });
            cases.push_back({ "both ends asked as IPv6", mappedClient, mappedServer, me });
        }
        for (const Case &k : cases) {
            const SocketDiagnostics::Owner owner = SocketDiagnostics::tcpOwner(k.local, k.remote);
            // GTEST_SKIP returns from the whole test, so no later case or family runs once the
            // system gives no answer.
            if (!owner.answered)
                GTEST_SKIP() << "this system has no socket diagnostics";
            EXPECT_EQ(owner.uid, k.owner) << k.what << (family == AF_INET ? " (IPv4)" : " (IPv6)");
        }
    }
}
