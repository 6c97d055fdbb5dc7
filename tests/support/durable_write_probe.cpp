// Writes one file through DurableFile and exits, so a test can watch the system calls
// of a single save under strace: durable_write_probe PATH BYTES
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdio>

#include "platform/durable_file.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: durable_write_probe PATH BYTES\n");
        return 2;
    }
    const QByteArray bytes(QByteArray(argv[2]).toInt(), 'k');
    if (const Result<void> written = DurableFile::write(QString::fromLocal8Bit(argv[1]), bytes);
        !written.ok()) {
        std::fprintf(stderr, "%s\n", written.failure().reason.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
