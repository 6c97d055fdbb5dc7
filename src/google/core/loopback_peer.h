// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QHostAddress>

#include <functional>
#include <optional>

// A connection to the sign-in listener, seen from the listener's side: the peer's
// address and port, and the listener's.
struct LoopbackPeer {
    QHostAddress address;
    quint16 port = 0;
    QHostAddress listener;
    quint16 listenerPort = 0;
};

// Who owns the connecting end of a loopback connection: every local user can reach
// the listener, and the browser's command line, which any of them can read, names its
// port and state.
namespace LoopbackPeers
{

// The user id owning the peer's socket; nothing when it cannot be told. Called off the
// window's thread.
using Owner = std::function<std::optional<uint>(const LoopbackPeer &)>;

// The owner as one table in the form of /proc/net/tcp or /proc/net/tcp6 lists it: the
// row whose local end is the peer and whose remote end is the listener.
std::optional<uint> ownerIn(QByteArrayView table, const LoopbackPeer &peer);

// The owner as the system lists it now (/proc/net/tcp, then /proc/net/tcp6): every
// socket of every user is read to find one.
std::optional<uint> ownerFromTables(const LoopbackPeer &peer);

// The owner as the kernel tells it for the one socket (its socket diagnostics); from the
// tables only in a system without them. Blocks for the kernel's answer.
std::optional<uint> owner(const LoopbackPeer &peer);

// The user this process runs as.
uint thisUser();

} // namespace LoopbackPeers
