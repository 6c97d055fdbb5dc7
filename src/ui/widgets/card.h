// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QRect>

#include "ui/theme/theme.h"

class QVBoxLayout;

// The soft shadow under a card: `color` blurred over `blur` px and moved `offset` px
// down. A widget cannot paint outside itself, so the shadow is painted on the card's
// parent, under the card, in the parent's paint event (after its background, before its
// own drawing). Owned by the card; follows its parent, geometry and visibility.
class CardShadow : public QObject
{
    Q_OBJECT
public:
    struct Look {
        QColor color;
        int blur = 8;
        int offset = 3;
        qreal radius = Theme::Radius::card; // the card's corners
    };
    CardShadow(QWidget *card, const Look &look);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the shadow may draw on the parent, in the parent's coordinates.
    QRect area() const;
    void hostOn(QWidget *parent);
    void paint(QWidget *host);

    QWidget *m_card;
    Look m_look;
    QPointer<QWidget> m_host;
    QRect m_painted; // the area last shown, to clear when the card moves
};

// The shared card: content inset 22 px, full width of its container, `surface` fill in a
// rounded rectangle of radius 18 with a 1 px `outline` border at 0.65, over a shadow of
// `ink` at 0.025 blurred 8 px and moved 3 px down.
class Card : public QFrame
{
    Q_OBJECT
public:
    explicit Card(QWidget *content = nullptr, QWidget *parent = nullptr);

    // Where the card's content goes (spacing 0; callers set their own).
    QVBoxLayout *contentLayout() const { return m_layout; }

    static constexpr int kInset = Theme::Space::cardInset;
    static constexpr qreal kRadius = Theme::Radius::card;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
};
