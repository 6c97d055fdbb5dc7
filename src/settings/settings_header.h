// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLayout;

// The Settings page's header: its title and line on the leading side, and on the
// trailing side a tilted note beside the thinking companion. 115 px high.
class SettingsHeader : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsHeader(QWidget *parent = nullptr);
    static QString noteText();
    // The title alone: the note and picture give way to a narrow page.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLayout *m_titles = nullptr;
    QWidget *m_art = nullptr;
};

// The note (190 px wide, turned by −5°) and the 145 × 115 picture beside it.
class SettingsHeaderArt : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsHeaderArt(QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 190 + 8 + 145, 115 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
