// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class JournalEntryRow;
class JournalPanelState;
class ShapeButton;

// The column beside the writing card: the prompt of the moment and the latest entries.
class JournalSupportingCards : public QWidget
{
    Q_OBJECT

public:
    explicit JournalSupportingCards(JournalPanelState &state, QWidget *parent = nullptr);

private:
    void showPrompt();
    void showEntries();

    JournalPanelState &m_state;
    QLabel *m_prompt;
    ShapeButton *m_next;
    ShapeButton *m_use;
    ShapeButton *m_viewAll;
    QLabel *m_empty;
    QVBoxLayout *m_rowsLayout;
    QList<JournalEntryRow *> m_rows;
};
