// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/symbol_view.h"

Sheet::Sheet(QWidget *parent, SheetFrame frame)
    : QDialog(parent)
    , m_column(new QVBoxLayout(this))
{
    // The background is filled from the palette's Window role, which puts the canvas colour behind
    // the sheet. Highlight carries the accent to selections inside it.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::canvas());
    p.setColor(QPalette::WindowText, Theme::ink());
    p.setColor(QPalette::Highlight, Theme::accent());
    setPalette(p);
    m_column->setContentsMargins(frame.margin, frame.margin, frame.margin, frame.margin);
    m_column->setSpacing(frame.spacing);
}

QLabel *Sheet::titleLabel(const QString &text)
{
    QFont font = Theme::title2();
    font.setWeight(QFont::Bold);
    return Ui::label(text, font, Theme::ink());
}

QHBoxLayout *Sheet::addHeader(QLabel *title, const QString &symbol, int symbolPixels)
{
    auto *header = new QHBoxLayout;
    if (!symbol.isEmpty()) {
        header->setSpacing(Theme::Space::small);
        // The symbol's frame leaves a fifth of its size around it.
        const int frame = symbolPixels + symbolPixels / 5;
        header->addWidget(new SymbolView(symbol, symbolPixels, Theme::ink(), QSize(frame, frame)));
    }
    header->addWidget(title);
    // The stretch keeps the title beside the symbol and pushes anything added to this row later to
    // its far end.
    header->addStretch(1);
    m_column->addLayout(header);
    return header;
}

void Sheet::setDefaultButton(QAbstractButton *button)
{
    // Only the pointer is stored; the sheet takes no ownership of the button.
    m_default = button;
}

void Sheet::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that modifier is masked off. Any other modifier,
    // such as Shift+Return, falls through to QDialog.
    if (enter && m_default && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Like a dialog's default push button: a disabled one swallows the key.
        if (m_default->isVisible() && m_default->isEnabled())
            m_default->click();
        // The key is consumed whether or not the button was clicked, so QDialog never handles
        // Return itself while a default button is set.
        return;
    }
    QDialog::keyPressEvent(event);
}
