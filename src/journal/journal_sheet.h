// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "ui/window/sheet.h"

class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QStackedLayout;
class JournalEntryRow;
class JournalPanelState;
class ShapeButton;

// The journal's sheet: the list of all entries, or one entry read-only with the way back
// and its deletion. Follows the page's presentation; closing it clears that.
class JournalSheet : public Sheet
{
    Q_OBJECT

public:
    explicit JournalSheet(JournalPanelState &state, QWidget *parent = nullptr);

    static constexpr int kWidth = 550;
    static constexpr int kHeight = 500;

private:
    QWidget *buildList();
    QWidget *buildEntry();
    void follow();
    void showList();
    void showEntry();
    void confirmDeletion();

    JournalPanelState &m_state;
    QStackedLayout *m_stack;
    QString m_identity;
    QWidget *m_listPage;
    QWidget *m_listRows;
    QLabel *m_empty;
    QList<JournalEntryRow *> m_rows;
    ShapeButton *m_listDone;
    QWidget *m_entryPage;
    QLabel *m_date;
    QPlainTextEdit *m_text;
    QLabel *m_error;
    ShapeButton *m_entryDone;
    ShapeButton *m_allEntries;
    ShapeButton *m_delete;
    QMessageBox *m_confirm = nullptr;
};
