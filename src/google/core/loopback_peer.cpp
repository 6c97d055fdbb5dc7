// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/loopback_peer.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/socket_diagnostics.h"

namespace LoopbackPeers
{

namespace
{

// "0100007F:C3A1" (IPv4) or 32 hex digits and a port (IPv6): the address is the kernel's
// bytes, printed one 32-bit word at a time in this machine's byte order.
std::optional<std::pair<QHostAddress, quint16>> endpoint(QByteArrayView text)
{
    // The colon at 8 marks IPv4 and at 32 IPv6, as in "0100007F:C3A1"; anything else, the table's
    // header line included, is none.
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    bool ok = false;
    // The port is hex: "C3A1" is 50081.
    const uint port = text.sliced(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xffff)
        return std::nullopt;
    std::array<quint8, 16> bytes {};
    // Each 8-digit word is read as a number and copied in this machine's byte order, giving back
    // the kernel's bytes: on a little-endian machine "0100007F" becomes 7F 00 00 01, that is
    // 127.0.0.1.
    for (qsizetype word = 0; word * 8 < colon; ++word) {
        const quint32 value = text.sliced(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes.data() + word * 4, &value, 4);
    }
    if (colon == 8)
        return std::pair { QHostAddress(qFromBigEndian<quint32>(bytes.data())), quint16(port) };
    return std::pair { QHostAddress(bytes.data()), quint16(port) };
}

// IPv4 (an IPv4-mapped IPv6 address too) as its 4 bytes, else the 16 of IPv6.
TcpEnd tcpEnd(const QHostAddress &address, quint16 port)
{
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4) {
        std::array<quint8, 4> bytes {};
        qToBigEndian(ipv4, bytes.data());
        return { QByteArray(reinterpret_cast<const char *>(bytes.data()), bytes.size()), port };
    }
    // An address of neither protocol gives empty bytes and only the port.
    if (address.protocol() != QHostAddress::IPv6Protocol)
        return { {}, port };
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    return { QByteArray(reinterpret_cast<const char *>(ipv6.c), sizeof(ipv6.c)), port };
}

bool same(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

std::optional<uint> ownerIn(QByteArrayView table, const LoopbackPeer &peer)
{
    // Columns: sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid
    const QByteArray whole = table.toByteArray();
    for (const QByteArray &line : whole.split('\n')) {
        // simplified() collapses the padding between columns so a plain split by spaces yields the
        // fields, with the user id at index 7.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A closed connection waiting out its time ("06") is listed as root's.
        if (fields.size() < 8 || fields.at(3) == "06")
            continue;
        const auto local = endpoint(fields.at(1));
        const auto remote = endpoint(fields.at(2));
        // The row wanted is the peer's own socket: the peer as its local end and the listener as
        // its remote end, not the listener's accepted side.
        if (!local || !remote || local->second != peer.port || remote->second != peer.listenerPort
            || !same(local->first, peer.address) || !same(remote->first, peer.listener))
            continue;
        bool ok = false;
        // A uid that does not read as a number moves on to the next row instead of ending the
        // search.
        const uint uid = fields.at(7).toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> ownerFromTables(const LoopbackPeer &peer)
{
    // tcp is read before tcp6; an unreadable file is skipped and the first match wins.
    for (const char *path : { "/proc/net/tcp", "/proc/net/tcp6" }) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<uint> found = ownerIn(file.readAll(), peer))
            return found;
    }
    return std::nullopt;
}

std::optional<uint> owner(const LoopbackPeer &peer)
{
    const SocketDiagnostics::Owner answer = SocketDiagnostics::tcpOwner(
        tcpEnd(peer.address, peer.port), tcpEnd(peer.listener, peer.listenerPort));
    // Once the diagnostics answer, their uid is returned as it is and the tables are not read.
    if (answer.answered)
        return answer.uid;
    return ownerFromTables(peer);
}

uint thisUser()
{
    // The effective user id, the one the peer's owner is compared with.
    return uint(::geteuid());
}

} // namespace LoopbackPeers
