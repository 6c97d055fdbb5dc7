// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A plain-style button that draws its own shape: optional leading symbol and a text,
// padded, on a filled and/or stroked rounded rectangle or capsule. Covers the pages'
// capsule chips, "Done", "Start focus" and similar custom buttons.
class ShapeButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ShapeButton(const QString &text, QWidget *parent = nullptr);

    struct Look {
        QColor foreground;
        QColor fill = Qt::transparent;
        QColor stroke = Qt::transparent;
        qreal strokeWidth = 1;
        qreal radius = -1; // < 0: capsule

        bool operator==(const Look &) const = default;
    };

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // What it wears while disabled; without one, its look with the text faded.
    void setDisabledLook(const Look &look);
    void setSymbol(const QString &symbol); // drawn before the text
    QString symbol() const { return m_symbol; }
    void setPadding(int horizontal, int vertical);
    // Trailing symbol drawn after the text (e.g. a menu chevron); empty for none.
    void setTrailingSymbol(const QString &symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Look m_look;
    std::optional<Look> m_disabledLook;
    QString m_symbol;
    QString m_trailing;
    int m_padH = 12;
    int m_padV = 6;
    bool m_hover = false;
};
