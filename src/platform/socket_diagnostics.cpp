// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/socket_diagnostics.h"

#include <QDeadlineTimer>
#include <QtEndian>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace SocketDiagnostics
{

namespace
{

// The kernel answers within the request's own system call; this only bounds a lost reply.
constexpr int kAnswerMs = 1000;

constexpr std::array<quint8, 12> kMappedPrefix { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };

// IPv4 as its 4 bytes, an IPv4-mapped IPv6 address too; else nothing.
std::optional<QByteArray> asIPv4(const QByteArray &address)
{
    if (address.size() == 4)
        return address;
    if (address.size() == 16
        && std::memcmp(address.constData(), kMappedPrefix.data(), kMappedPrefix.size()) == 0)
        return address.sliced(12);
    return std::nullopt;
}

// IPv6 as its 16 bytes; IPv4 as its IPv4-mapped form.
QByteArray asIPv6(const QByteArray &address)
{
    if (address.size() == 16)
        return address;
    return QByteArray(reinterpret_cast<const char *>(kMappedPrefix.data()), kMappedPrefix.size())
        + address;
}

class Socket
{
public:
    Socket()
        : m_fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG))
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

struct Request {
    nlmsghdr header;
    inet_diag_req_v2 body;
};

// Whether the reply is about the socket asked for. An IPv6 socket talking IPv4 is told in
// the IPv4-mapped form, whichever family was asked.
bool sameSocket(const inet_diag_msg &found, const inet_diag_sockid &asked, const QByteArray &local,
    const QByteArray &remote)
{
    const bool v6 = found.idiag_family == AF_INET6;
    const QByteArray src = v6 ? asIPv6(local) : local;
    const QByteArray dst = v6 ? asIPv6(remote) : remote;
    if ((!v6 && (src.size() != 4 || dst.size() != 4))
        || (found.idiag_family != AF_INET && found.idiag_family != AF_INET6))
        return false;
    return found.id.idiag_sport == asked.idiag_sport && found.id.idiag_dport == asked.idiag_dport
        && std::memcmp(found.id.idiag_src, src.constData(), size_t(src.size())) == 0
        && std::memcmp(found.id.idiag_dst, dst.constData(), size_t(dst.size())) == 0;
}

} // namespace

Owner tcpOwner(const TcpEnd &local, const TcpEnd &remote)
{
    const auto validSize = [](const QByteArray &a) { return a.size() == 4 || a.size() == 16; };
    if (!validSize(local.address) || !validSize(remote.address))
        return { .answered = true, .uid = std::nullopt };
    // Both IPv4, however written, are asked as IPv4: the kernel looks a mapped pair up
    // there too, and tells it in the socket's own family.
    const std::optional<QByteArray> localV4 = asIPv4(local.address);
    const std::optional<QByteArray> remoteV4 = asIPv4(remote.address);
    const bool v6 = !localV4 || !remoteV4;
    const QByteArray localAddress = v6 ? asIPv6(local.address) : *localV4;
    const QByteArray remoteAddress = v6 ? asIPv6(remote.address) : *remoteV4;

    Socket socket;
    if (socket.fd() < 0)
        return {};

    Request request {};
    request.header.nlmsg_len = sizeof(Request);
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // No dump: the kernel looks the one socket up by its ends.
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.header.nlmsg_seq = 1;
    request.body.sdiag_family = v6 ? AF_INET6 : AF_INET;
    request.body.sdiag_protocol = IPPROTO_TCP;
    request.body.idiag_states = ~0u;
    request.body.id.idiag_sport = qToBigEndian(local.port);
    request.body.id.idiag_dport = qToBigEndian(remote.port);
    std::memcpy(request.body.id.idiag_src, localAddress.constData(), size_t(localAddress.size()));
    std::memcpy(request.body.id.idiag_dst, remoteAddress.constData(), size_t(remoteAddress.size()));
    request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    // Connected to the kernel, the socket takes no message from anyone else.
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr *>(&kernel), sizeof(kernel)) != 0)
        return {};
    ssize_t sent = -1;
    do
        sent = ::send(socket.fd(), &request, sizeof(request), 0);
    while (sent < 0 && errno == EINTR);
    if (sent != ssize_t(sizeof(request)))
        return {};

    // Anything not from the kernel, or about another socket, is no answer: an owner is only
    // what the kernel says.
    std::array<char, 8192> buffer {};
    const QDeadlineTimer deadline(kAnswerMs);
    for (;;) {
        pollfd wait { .fd = socket.fd(), .events = POLLIN, .revents = 0 };
        const int ready = ::poll(&wait, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return { .answered = true, .uid = std::nullopt };
        sockaddr_nl from {};
        socklen_t fromSize = sizeof(from);
        const ssize_t received = ::recvfrom(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
            reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (received < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (received <= 0)
            return { .answered = true, .uid = std::nullopt };
        if (from.nl_pid != 0)
            continue;
        // Copied out of the buffer, which holds the messages back to back, 4-byte aligned.
        for (size_t offset = 0; offset + sizeof(nlmsghdr) <= size_t(received);) {
            nlmsghdr message {};
            std::memcpy(&message, buffer.data() + offset, sizeof(message));
            if (message.nlmsg_len < sizeof(nlmsghdr)
                || offset + message.nlmsg_len > size_t(received))
                break;
            const size_t next = offset + NLMSG_ALIGN(message.nlmsg_len);
            if (message.nlmsg_seq != request.header.nlmsg_seq) {
                offset = next;
                continue;
            }
            // The one reply to the one request: an error, or a socket other than the one
            // asked about, says nothing.
            if (message.nlmsg_type != SOCK_DIAG_BY_FAMILY
                || message.nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return { .answered = true, .uid = std::nullopt };
            inet_diag_msg found {};
            std::memcpy(&found, buffer.data() + offset + NLMSG_HDRLEN, sizeof(found));
            if (!sameSocket(found, request.body.id, localAddress, remoteAddress))
                return { .answered = true, .uid = std::nullopt };
            // A closing socket waiting out its time is listed as root's.
            if (found.idiag_state == TCP_TIME_WAIT)
                return { .answered = true, .uid = std::nullopt };
            return { .answered = true, .uid = uint(found.idiag_uid) };
        }
    }
}

} // namespace SocketDiagnostics
