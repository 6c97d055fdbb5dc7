#pragma once

#include <QWidget>

// One line of outside text (a server's sentence, a character's name), always plain text,
// elided at the end to the width it is given, never widening its container. The tooltip
// and the accessible name hold as much as a title shows; direction overrides in it are
// followed nowhere.
class ElidedLine : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLine(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The text as drawn at the current width.
    QString shownText() const;
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_shown; // without format characters, cut to a length that lays out at once
    QColor m_color;
};
