// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/card.h"

class QLabel;
class JournalEditor;
class JournalPanelState;
class MenuButton;
class ShapeButton;

// The writing card: heading and prompt menu, the editor with its placeholder and
// counter, undo and redo, the saved or unsaved status and "Save entry".
class JournalWritingCard : public Card
{
    Q_OBJECT

public:
    explicit JournalWritingCard(JournalPanelState &state, QWidget *parent = nullptr);

    static QString savedText();
    // While the shown day's text differs from its saved entry.
    static QString unsavedText();

    // The editor's box: 385 high, less on a short window so that "Save entry" stays in
    // view (1366 × 768 with a panel), never below kLeastEditorHeight.
    static constexpr int kEditorHeight = 385;
    static constexpr int kLeastEditorHeight = 200;
    int editorHeight() const;
    void setEditorHeight(int height);

private:
    void userEdited();
    void draftChanged();

    JournalPanelState &m_state;
    QWidget *m_box;
    JournalEditor *m_editor;
    QLabel *m_counter;
    QLabel *m_status;
    ShapeButton *m_undo;
    ShapeButton *m_redo;
    ShapeButton *m_save;
    MenuButton *m_prompts;
    // The draft's text that the editor shows; compared instead of reading the editor back.
    QString m_shown;
};
