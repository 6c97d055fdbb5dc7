// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// A plain text field as tall as its text, wrapped lines included, from `fewest` to
// `most` lines (and never below `leastHeight` pixels); a longer text scrolls.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    GrowingTextEdit(int fewest, int most, int leastHeight, QWidget *parent = nullptr);

    // The lines the text takes at the current width, counted up to one past `most`.
    int lineCount() const;
    // At most `maximum` characters (0: no limit): a paste is cut to the room left, and
    // typing past it gives way at the end.
    void setMaximumLength(qsizetype maximum);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void fit();
    void keepWithinMaximum();
    qsizetype length() const;

    int m_fewest;
    int m_most;
    int m_leastHeight;
    qsizetype m_maximum = 0;
};
