// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QWidget>

class QPainter;

// The companion's still illustrations and their speech notes, drawn with QPainter so the
// compositions can rotate and overlap their pictures. Pictures are PNG resources found by
// name; a missing picture leaves its frame empty and nothing else moves.
namespace DashboardArt
{

inline constexpr const char *kThinking = "KelvoDashboardThinking";
inline constexpr const char *kLeaning = "KelvoDashboardLeaning";
inline constexpr const char *kApproving = "KelvoDashboardApproving";

// The image of `name` ("<name>.png" among the resources), or a null image.
QImage image(const QString &name);

// Draws `name` fitted into `frame` keeping its aspect ratio; false when it has none.
bool drawArt(QPainter &painter, const QRectF &frame, const QString &name);
// Lets go of the decoded pictures; they are decoded again when next drawn.
void release();

// The note's tail in its own frame (origin zero): from (0,0) a quadratic curve to the
// bottom-right corner with its control point at the bottom middle, back up to 0.7 × width.
QPainterPath triangleNoteTail(const QRectF &rect);

// Pale yellow note: 16 px medium rounded text, centred, padded 18/14, tail included.
QColor noteColor();
qreal noteHeight(const QString &text, qreal width); // without the tail's overhang
// The width that shows each of the text's own lines unbroken, within the bounds.
qreal noteWidth(const QString &text, qreal minimum, qreal maximum);
void drawNote(QPainter &painter, const QRectF &rect, const QString &text);

// The two orange strokes in their 6 × 45 frame whose top-left is `topLeft`.
void drawAccentMarks(QPainter &painter, QPointF topLeft);
inline constexpr QSizeF kAccentMarksSize { 6, 45 };

} // namespace DashboardArt

// One illustration by image name; its accessible name is `description` when the image
// exists, empty otherwise.
class KelvoDashboardArt : public QWidget
{
    Q_OBJECT
public:
    KelvoDashboardArt(const QString &name, const QString &description, QWidget *parent = nullptr);
    bool hasImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_description;
};

// The speech note as a widget: fills the width it is given and grows to show every line.
class CompanionNote : public QWidget
{
    Q_OBJECT
public:
    explicit CompanionNote(const QString &text, QWidget *parent = nullptr);
    void setText(const QString &text);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// The two orange strokes; never read by assistive technologies.
class CharacterAccentMarks : public QWidget
{
    Q_OBJECT
public:
    explicit CharacterAccentMarks(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
