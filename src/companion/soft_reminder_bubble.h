// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

#include "companion/companion_geometry.h"

class CapsuleButton;
class SymbolButton;
class QShortcut;
class QWheelEvent;

// The speech bubble of a visit: the message with a close button, a hairline, and one
// or two capsule buttons, on a warm off-white body whose tail points back at the
// companion. It knows nothing of the store: it shows the texts it is given and runs the
// actions it is given. Its width comes from the caller; its height from the content, up
// to the caller's limit, past which the message scrolls under the wheel. The panel never
// takes the keyboard, so nothing here needs the focus to be read.
class SoftReminderBubble : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit SoftReminderBubble(const QString &message,
        const QString &laterTitle = QStringLiteral("Later"), bool showsLater = true,
        Action onOkay = {}, Action onLater = {}, Action onClose = {}, QWidget *parent = nullptr);

    static QColor green();
    static QColor fillColour();
    static QColor laterColour();
    static QColor messageColour();

    void setMessage(const QString &message);
    void setLaterTitle(const QString &title);
    void setShowsLater(bool shows);
    void setActions(Action onOkay, Action onLater, Action onClose);

    // The bubble and its buttons are drawn at this opacity (it fades in with the stage).
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

    QString message() const { return m_message; }

    // The most the bubble may take (the screen's room below it); 0: no limit.
    void setHeightLimit(int limit);
    // The message is taller than the bubble shows it: the wheel scrolls it.
    bool messageScrolls() const;
    // How far the message is scrolled, and how far it can be.
    double scrollOffset() const { return m_scroll; }
    double scrollRange() const;

    // The height the content needs at the given width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Measures {
        double text = 0; // the whole message's height
        double shown = 0; // what the bubble shows of it
        CompanionGeometry::BubbleLayout layout;
    };
    Measures measure(int width) const;
    void relayout();

    QString m_message;
    // The last message height measured, for the width it was wrapped to.
    struct Wrapped {
        QString message;
        int width = -1;
        double height = 0;
    };
    mutable Wrapped m_wrapped;
    // The buttons' title height: their font is set once, and the panel measures every
    // second.
    double m_titleHeight;
    bool m_showsLater;
    double m_opacity = 1;
    int m_heightLimit = 0;
    double m_scroll = 0;
    Action m_onOkay;
    Action m_onLater;
    Action m_onClose;
    SymbolButton *m_close;
    CapsuleButton *m_okay;
    CapsuleButton *m_later;
    QShortcut *m_escape;
};

// The message text as the bubble sets it: wrapped to the width with 4 of extra line
// spacing; `height` is what it takes (0 for an empty text), `draw` shows it in the area
// scrolled up by `offset`, clipped to the area.
namespace BubbleText
{
QFont font();
double height(const QString &text, double width);
void draw(QPainter &painter, const QString &text, const QRectF &area, double offset = 0);
} // namespace BubbleText
