#include "google/core/loopback_peer.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <unistd.h>

#include <array>
#include <cstring>

namespace LoopbackPeers
{

namespace
{

// "0100007F:C3A1" (IPv4) or 32 hex digits and a port (IPv6): the address is the kernel's
// bytes, printed one 32-bit word at a time in this machine's byte order.
std::optional<std::pair<QHostAddress, quint16>> endpoint(QByteArrayView text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    bool ok = false;
    const uint port = text.sliced(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xffff)
        return std::nullopt;
    std::array<quint8, 16> bytes {};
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
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A closed connection waiting out its time ("06") is listed as root's.
        if (fields.size() < 8 || fields.at(3) == "06")
            continue;
        const auto local = endpoint(fields.at(1));
        const auto remote = endpoint(fields.at(2));
        if (!local || !remote || local->second != peer.port || remote->second != peer.listenerPort
            || !same(local->first, peer.address) || !same(remote->first, peer.listener))
            continue;
        bool ok = false;
        const uint uid = fields.at(7).toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

std::optional<uint> owner(const LoopbackPeer &peer)
{
    for (const char *path : { "/proc/net/tcp", "/proc/net/tcp6" }) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<uint> found = ownerIn(file.readAll(), peer))
            return found;
    }
    return std::nullopt;
}

uint thisUser()
{
    return uint(::geteuid());
}

} // namespace LoopbackPeers
