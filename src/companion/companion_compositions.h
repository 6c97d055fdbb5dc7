// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The finished illustrated compositions of the main window. They hold no state and read
// nothing; the two that overlay other content let clicks pass through.

// Note above the thinking companion, at the bottom of the sidebar: 235 px high, 195 wide.
class SidebarCompanion : public QWidget
{
    Q_OBJECT
public:
    static QString defaultNote();
    explicit SidebarCompanion(const QString &note = defaultNote(), QWidget *parent = nullptr);
    QString note() const { return m_note; }
    static QString artDescription();
    QSize sizeHint() const override { return { 195, kFullHeight }; }

    // Its height with the whole picture; in a shorter one the picture is drawn smaller
    // under the whole note, then left out, down to `smallestHeight`, the note alone.
    static constexpr int kFullHeight = 235;
    int smallestHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_note;
};

// Note beside the leaning companion, laid over the progress card's top trailing corner:
// 360 × 180 px.
class ProgressCardCompanion : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressCardCompanion(QWidget *parent = nullptr);
    static QString noteText();
    static QString artDescription();
    // The note's width: each of its three lines unbroken, as far as the row allows.
    static qreal noteWidth();
    QSize sizeHint() const override { return { 360, 180 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A gradient card with a quote and the approving companion, 230 px high.
class CompanionInspiration : public QWidget
{
    Q_OBJECT
public:
    explicit CompanionInspiration(const QString &quote, QWidget *parent = nullptr);
    void setQuote(const QString &quote);
    static QString artDescription();
    QSize sizeHint() const override { return { 360, 230 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_quote;
};
