// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A sheet's inset from its edges and the space between the rows of its column.
struct SheetFrame {
    int margin = 28;
    int spacing = 18;
};

// The frame every sheet shares: the canvas behind it, one column inset from its edges,
// a header of an optional symbol and the title, and a default button that Return and
// Enter press when the field with the focus leaves them unused.
class Sheet : public QDialog
{
    Q_OBJECT
public:
    explicit Sheet(QWidget *parent = nullptr, SheetFrame frame = {});

    QVBoxLayout *column() const { return m_column; }

    // Adds the header row to the column: `symbol` (none when empty) at `symbolPixels`,
    // then `title`, then a stretch; the sheet adds its own buttons after that.
    QHBoxLayout *addHeader(QLabel *title, const QString &symbol = {}, int symbolPixels = 22);
    // The title of the sheet's header in the sheets' title font.
    static QLabel *titleLabel(const QString &text);

    // Pressed by Return and Enter that reach the sheet, while it is enabled; a stock
    // dialog does this only for a QPushButton.
    void setDefaultButton(QAbstractButton *button);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_column;
    QAbstractButton *m_default = nullptr;
};
