// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSysInfo>

#include <gtest/gtest.h>

#include "google/core/loopback_peer.h"

namespace
{

// Rows as the kernel lists them on a little-endian machine: 127.0.0.1 is 0100007F.
constexpr char kTable[]
    = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
      "timeout inode\n"
      "   0: 0100007F:A411 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1001 "
      "       0 4242 1 0000000000000000 20 4 30 10 -1\n"
      "   1: 0100007F:1F90 0100007F:A411 01 00000000:00000000 00:00000000 00000000  1000 "
      "       0 4243 1 0000000000000000 20 4 30 10 -1\n"
      "   2: 0100007F:A412 0100007F:1F90 06 00000000:00000000 03:00000ED4 00000000     0 "
      "       0 0 3 0000000000000000\n"
      "   3: 0000000000000000FFFF00000100007F:A413 0000000000000000FFFF00000100007F:1F90 01 "
      "00000000:00000000 00:00000000 00000000  1002        0 4244 1 0000000000000000\n"
      "   4: 0200007F:A414 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1003 "
      "       0 4245 1 0000000000000000\n";

} // namespace

TEST(LoopbackPeers, TheOwnerIsTheRowWhoseLocalEndIsThePeer)
{
    // The address columns are hex of the in-memory bytes, so on a big-endian machine the same
    // table would mean different addresses.
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the table is written as a little-endian kernel prints it";
    const QHostAddress loopback(QHostAddress::LocalHost);
    struct Case {
        const char *what;
        QHostAddress address;
        quint16 port;
        std::optional<uint> owner;
    };
    const Case cases[] = {
        { "the peer's end, not the listener's", loopback, 0xA411, 1001 },
        { "closed and waiting out its time, listed as root's", loopback, 0xA412, std::nullopt },
        { "an IPv6 socket reaching the IPv4 listener", loopback, 0xA413, 1002 },
        { "another loopback address", QHostAddress(QStringLiteral("127.0.0.2")), 0xA414, 1003 },
        { "the same port from another address", loopback, 0xA414, std::nullopt },
        { "no such connection", loopback, 0xA415, std::nullopt },
    };
    for (const Case &c : cases) {
        const LoopbackPeer peer {
            .address = c.address, .port = c.port, .listener = loopback, .listenerPort = 0x1F90
        };
        EXPECT_EQ(LoopbackPeers::ownerIn(kTable, peer), c.owner) << c.what;
    }
    const LoopbackPeer otherListener {
        .address = loopback, .port = 0xA411, .listener = loopback, .listenerPort = 0x1F91
    };
    // The remote end must also match the listener's port: 0x1F91 finds nothing even though the
    // peer's port appears in the table.
    EXPECT_EQ(LoopbackPeers::ownerIn(kTable, otherListener), std::nullopt);
    // Lines that do not parse are skipped, and the result is no owner rather than an error.
    EXPECT_EQ(LoopbackPeers::ownerIn("garbage\n1: zz:zz yy:yy 01 x x x 5\n",
                  { .address = loopback, .port = 1, .listener = loopback, .listenerPort = 2 }),
        std::nullopt);
}
