// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/card.h"

class CharacterLibrary;
class ElidedLine;
class QComboBox;
class QPushButton;

// The library's own card: choose the companion character among the built-in one and the
// installed ones, refresh the library from the service, and read its status line. The
// only control that starts a sync; no page places it.
class CharacterLibraryPicker : public Card
{
    Q_OBJECT

public:
    explicit CharacterLibraryPicker(CharacterLibrary &library, QWidget *parent = nullptr);

private:
    void showLibrary();

    CharacterLibrary &m_library;
    QComboBox *m_companion;
    QPushButton *m_refresh;
    ElidedLine *m_status;
};
