// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFrame>

class QBoxLayout;
class QLabel;
class QVBoxLayout;
class SymbolView;

// The card that frames one group of settings: a round tinted badge, a bold title, a
// quieter subtitle and the caller's controls below them. Holds no state of its own.
class SettingsSection : public QFrame
{
    Q_OBJECT
public:
    SettingsSection(const QString &title, const QString &subtitle, const QString &icon,
        const QColor &color, QWidget *content = nullptr, QWidget *parent = nullptr);

    // The badge's symbol, which the badge draws.
    QString icon() const;
    // Where the controls go, under the heading (16 px below it). A widget added here
    // without an alignment takes the column's width, so its wrapped texts wrap there.
    QVBoxLayout *contentLayout() const { return m_content; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Whether the badge stands above the heading (a narrow page) instead of beside it.
    bool stacked() const;
    static constexpr int kMargin = 24;
    static constexpr int kNarrowMargin = 18;
    // Below this width for the controls beside the badge, the badge goes above them.
    static constexpr int kLeastColumn = 330;

    QBoxLayout *m_row;
    QVBoxLayout *m_column;
    SymbolView *m_badge;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_content;
};
