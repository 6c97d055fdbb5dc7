// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/shell_dialogs.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "platform/bundle.h"
#include "ui/window/confirmation.h"

namespace ShellDialogs
{

namespace
{
constexpr int kBoxIconSide = 64;

void giveKelvoIcon(QMessageBox &box)
{
    const QPixmap icon = kelvoIcon(kBoxIconSide);
    if (!icon.isNull())
        box.setIconPixmap(icon);
}
} // namespace

QPixmap kelvoIcon(int side)
{
    const QString path = Bundle::path(QStringLiteral("KelvoIcon"), QStringLiteral("png"));
    if (path.isEmpty())
        return {};
    return QIcon(path).pixmap(side, side);
}

QMessageBox *openAbout(QWidget *parent, const QString &version)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("About Kelvo"));
    box->setText(QStringLiteral("Kelvo %1\nYour everyday companion.").arg(version));
    box->setStandardButtons(QMessageBox::Ok);
    giveKelvoIcon(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

QuitAnswer confirmQuitUnsaved(const QString &sentence)
{
    const Confirmation::Box confirm = Confirmation::destructive(
        nullptr, QStringLiteral("Kelvo"), {}, QStringLiteral("Quit Anyway"));
    // Asked while quitting, outside any window: modal on its own and ours to delete.
    std::unique_ptr<QMessageBox> box(confirm.box);
    // The fault may be gone by now (space freed): the save can be tried again from here.
    QPushButton *retry = box->addButton(QStringLiteral("Try again"), QMessageBox::AcceptRole);
    retry->setAutoDefault(false);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowModality(Qt::ApplicationModal);
    box->setText(sentence);
    giveKelvoIcon(*box);
    box->exec();
    if (box->clickedButton() == confirm.destroy)
        return QuitAnswer::quitAnyway;
    if (box->clickedButton() == retry)
        return QuitAnswer::tryAgain;
    return QuitAnswer::cancel;
}

} // namespace ShellDialogs
