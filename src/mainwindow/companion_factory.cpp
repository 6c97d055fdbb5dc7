#include "mainwindow/companion_factory.h"

#include <QWidget>

namespace CompanionFactory {

QWidget *make(const Scene &scene, QWidget *parent)
{
    // Until the animated companion is linked in, the frame stays empty.
    Q_UNUSED(scene);
    auto *frame = new QWidget(parent);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

} // namespace CompanionFactory
