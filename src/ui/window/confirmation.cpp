// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/confirmation.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

#include "ui/theme/theme.h"

namespace Confirmation
{

namespace
{

void lookDestructive(QPushButton *button)
{
    QPalette p = button->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Button, Theme::destructive());
        p.setColor(group, QPalette::ButtonText, Qt::white);
    }
    button->setPalette(p);
}

// QMessageBox sizes itself from its text on every show and ignores a minimum width; a
// spacer across its grid is the width it keeps. Never wider than the screen holds.
void widen(QMessageBox *box, QWidget *parent)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 120 : kMinimumWidth;
    const int width = std::clamp(room, 0, kMinimumWidth);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

Box destructive(
    QWidget *parent, const QString &question, const QString &detail, const QString &action)
{
    Box made;
    made.box
        = new QMessageBox(QMessageBox::NoIcon, question, question, QMessageBox::NoButton, parent);
    made.box->setTextFormat(Qt::PlainText);
    if (!detail.isEmpty()) {
        made.box->setInformativeText(detail);
        // The box gives only its main text the format; the detail's label would guess.
        if (auto *label
            = made.box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    made.cancel = made.box->addButton(QMessageBox::Cancel);
    made.cancel->setText(QStringLiteral("Cancel"));
    // Styles that put icons on a box's buttons give Cancel a red stop sign: keeping
    // everything is no error.
    made.cancel->setIcon(QIcon());
    made.destroy = made.box->addButton(action, QMessageBox::DestructiveRole);
    made.destroy->setAutoDefault(false);
    lookDestructive(made.destroy);
    made.box->setDefaultButton(made.cancel);
    made.box->setEscapeButton(made.cancel);
    made.box->setAttribute(Qt::WA_DeleteOnClose);
    made.box->setWindowModality(Qt::WindowModal);
    widen(made.box, parent);
    return made;
}

} // namespace Confirmation
