// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The superpowers section's own state: the superpower shown in the portrait and
// highlighted in the list, and whether the portrait plays.
class SuperpowerViewState : public QObject
{
    Q_OBJECT

public:
    explicit SuperpowerViewState(QString selection, QObject *parent = nullptr)
        : QObject(parent)
        , m_selection(std::move(selection))
    {
    }

    const QString &selection() const { return m_selection; }
    bool playing() const { return m_playing; }

    void setSelection(const QString &selection)
    {
        if (selection == m_selection)
            return;
        m_selection = selection;
        emit selectionChanged();
    }
    void setPlaying(bool playing)
    {
        if (playing == m_playing)
            return;
        m_playing = playing;
        emit playingChanged();
    }

signals:
    void selectionChanged();
    void playingChanged();

private:
    QString m_selection;
    bool m_playing = true;
};
