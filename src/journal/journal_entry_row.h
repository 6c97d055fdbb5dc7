// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

#include "model/journal/journal_entry.h"
#include "model/time/calendar.h"

// One saved entry as a plain button: a date tile and two lines of the text, line breaks
// turned into spaces. Clicking anywhere on it opens the entry.
class JournalEntryRow : public QAbstractButton
{
    Q_OBJECT

public:
    JournalEntryRow(const JournalEntry &entry, const Calendar &calendar, QWidget *parent = nullptr);

    // The text shown beside the tile.
    static QString preview(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int previewHeight(int width) const;

    QString m_preview;
    QString m_day;
    QString m_month;
};
