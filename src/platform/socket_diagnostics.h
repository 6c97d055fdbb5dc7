// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// One end of a TCP connection: an IPv4 address (4 bytes) or an IPv6 one (16), in network
// byte order, and the port.
struct TcpEnd {
    QByteArray address;
    quint16 port = 0;
};

// The kernel's socket diagnostics (NETLINK_SOCK_DIAG), asked about one socket by its ends:
// the cost does not grow with the sockets other users hold, as a walk of /proc/net/tcp does.
namespace SocketDiagnostics
{

struct Owner {
    // False when the kernel could not be asked (no socket diagnostics in this system).
    bool answered = false;
    // The user owning the socket; nothing when no such socket is open, or it is closing.
    std::optional<uint> uid;
};

// The owner of the TCP socket whose own end is `local` and whose peer is `remote`; an
// IPv4-mapped IPv6 address is the IPv4 one. Blocks for the kernel's answer.
Owner tcpOwner(const TcpEnd &local, const TcpEnd &remote);

} // namespace SocketDiagnostics
