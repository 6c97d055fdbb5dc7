/*
 * Message boxes for the shell: an About box and a quit confirmation, each showing the Kelvo icon
 * from the bundle when the image can be found.
 */
#include "app/shell/shell_dialogs.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/bundle.h"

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
    // No path gives a null pixmap, and the box then keeps its default icon.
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
    // open() returns at once. The box deletes itself when dismissed, so the returned pointer is
    // only good until then.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

bool confirmQuitUnsaved(const QString &sentence)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvo"), sentence);
    giveKelvoIcon(box);
    QPushButton *quit = box.addButton(QStringLiteral("Quit Anyway"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    // exec() blocks until the box is dismissed; anything other than Quit Anyway, Escape included,
    // returns false.
    box.exec();
    return box.clickedButton() == quit;
}

} // namespace ShellDialogs
