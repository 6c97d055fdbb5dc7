// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QWidget>

// Small drawing pieces of the Reminders page and the reminder editor. They hold no
// reminder data; the page and the editor set their texts and states.

// A short plain text on a rounded fill (a reminder's category, a group's kind). It paints
// its fill itself: a style sheet per badge would give every row its own style-sheet style
// and rule cache.
class BadgeLabel : public QLabel
{
    Q_OBJECT
public:
    BadgeLabel(const QFont &font, QMargins padding, qreal radius, QWidget *parent = nullptr);

    // Sets the text's colour (and the fill behind it), repainting only on a change.
    void setColors(const QColor &text, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::transparent;
    qreal m_radius;
};

// A small symbol, then one line of text elided to the width it is given, both in one
// colour (a row's schedule): one painted widget in place of a symbol, a label and their
// layout.
class SymbolLine : public QWidget
{
    Q_OBJECT
public:
    SymbolLine(const QString &symbol, int pixels, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_pixels;
    QColor m_color;
    QString m_text;
};

// Today's summary ring: a track and an arc from the top, stroked with a sweep from cyan
// to the accent, 108 px square by default.
class SummaryRing : public QWidget
{
    Q_OBJECT
public:
    explicit SummaryRing(QWidget *parent = nullptr);

    void setFraction(double fraction);
    QSize sizeHint() const override { return { 108, 108 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0;
};

// One round weekday button of the editor: a letter on a filled circle, white when
// selected, faint otherwise.
// The weekday buttons' colours on the sheet's `ground`: a chosen day is a black letter on
// a white circle; another a white letter at 0.55 on white at 0.07, the letter deepened only
// as far as 4.5:1 against its circle needs (white cannot reach it on a light sheet). A
// chosen circle has a rim at 3:1, so it shows on a light sheet.
namespace DayLooks
{
QColor circle(bool selected, const QColor &ground);
QColor letter(bool selected, const QColor &ground);
QColor rim(const QColor &ground);
} // namespace DayLooks

class DayButton : public QAbstractButton
{
    Q_OBJECT
public:
    DayButton(const QString &letter, const QString &name, QWidget *parent = nullptr);

    void setSelected(bool selected);
    QSize sizeHint() const override { return { 44, 44 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    bool m_selected = false;
};

// A quick-add tile: a symbol over a title, both in the tile's colour, on that colour at
// 0.09 in a rounded rectangle of radius 15, 76 px high.
class QuickButton : public QAbstractButton
{
    Q_OBJECT
public:
    QuickButton(const QString &title, const QString &symbol, const QColor &color,
        QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 70, 76 }; }
    QSize minimumSizeHint() const override { return { 50, 76 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_symbol;
    QColor m_color;
    bool m_hover = false;
};

// A small filled circle (summary lines, upcoming entries).
class Dot : public QWidget
{
    Q_OBJECT
public:
    Dot(const QColor &color, int side, QWidget *parent = nullptr);
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// A label with "−" and "+" beside it, stepping a whole number within a range. It shows
// the value it is given as it is (also outside the range) and reports a step only when
// the user clicks: nothing is clamped or written by showing a value.
class Stepper : public QWidget
{
    Q_OBJECT
public:
    // `subject` names what it changes ("interval"): the buttons read "Decrease interval"
    // and "Increase interval".
    Stepper(qint64 minimum, qint64 maximum, const QString &subject, QWidget *parent = nullptr);

    void setValue(qint64 value, const QString &label);
    qint64 value() const { return m_value; }

signals:
    void stepRequested(qint64 value);

private:
    // The value one step up or down, kept within the range.
    qint64 stepped(int direction) const;

    qint64 m_minimum;
    qint64 m_maximum;
    qint64 m_value = 0;
    class QLabel *m_label;
    QAbstractButton *m_down;
    QAbstractButton *m_up;
};
