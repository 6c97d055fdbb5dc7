// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

// A flat capsule with a centred title, the bubble's acknowledge and later buttons.
class CapsuleButton : public QAbstractButton
{
    Q_OBJECT

public:
    CapsuleButton(const QString &title, QColor fill, QColor titleColour, const QFont &font,
        QWidget *parent = nullptr);

    // The whole button is drawn at this opacity (the bubble fades in).
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_titleColour;
    double m_opacity = 1;
};

// A named symbol centred in the button, without chrome.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT

public:
    SymbolButton(const QString &symbol, int pixels, QColor colour, QWidget *parent = nullptr);
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_pixels;
    QColor m_colour;
    double m_opacity = 1;
};
