#pragma once

#include <QFrame>

class QVBoxLayout;

// The shared card: content inset 22 px, full width of its container, `surface` fill in a
// rounded rectangle of radius 18 with a 1 px `outline` border at 0.65.
class Card : public QFrame
{
    Q_OBJECT
public:
    explicit Card(QWidget *content = nullptr, QWidget *parent = nullptr);

    // Where the card's content goes (spacing 0; callers set their own).
    QVBoxLayout *contentLayout() const { return m_layout; }

    static constexpr int kInset = 22;
    static constexpr qreal kRadius = 18;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
};
