// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one file through DurableFile and exits, so a test can watch the system calls
// of a single save under strace: durable_write_probe PATH BYTES [kept], "kept" for a save
// that keeps what it displaces (`Options::keptDisplaced`).
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/durable_file.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "kept") == 0)) {
        std::fprintf(stderr, "usage: durable_write_probe PATH BYTES [kept]\n");
        return 2;
    }
    const QByteArray bytes(QByteArray(argv[2]).toInt(), 'k');
    DurableFile::Options options;
    std::vector<HeldFile> displaced;
    std::vector<QString> kept;
    if (argc == 4) {
        options.displaced = &displaced;
        options.keptDisplaced = &kept;
    }
    if (const Result<void> written
        = DurableFile::write(QString::fromLocal8Bit(argv[1]), bytes, options);
        !written.ok()) {
        std::fprintf(stderr, "%s\n", written.failure().reason.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
