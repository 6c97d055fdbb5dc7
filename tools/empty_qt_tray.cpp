// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for tools/measure_cost.sh: a Qt Widgets program that does nothing
// but keep a tray icon and wake once a second, as any background companion must at least.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap symbol(22, 22);
    symbol.fill(QColor(40, 40, 40));
    QSystemTrayIcon tray { QIcon(symbol) };
    tray.show();
    qint64 ticks = 0;
    QTimer second;
    QObject::connect(&second, &QTimer::timeout, [&ticks] { ++ticks; });
    second.start(1000);
    return QApplication::exec();
}
