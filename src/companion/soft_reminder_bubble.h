#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CapsuleButton;
class SymbolButton;
class QShortcut;

// The speech bubble of a visit: the message with a close button, a hairline, and one
// or two capsule buttons, on a warm off-white body whose tail points back at the
// companion. It knows nothing of the store: it shows the texts it is given and runs the
// actions it is given. Its width comes from the caller; its height from the content.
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
    // The message is longer than the bubble shows: it ends in "…", the tooltip holds it all.
    bool messageCut() const;
    bool showsLater() const { return m_showsLater; }

    // The height the content needs at the given width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void followCut(bool cut);

    QString m_message;
    bool m_showsLater;
    double m_opacity = 1;
    Action m_onOkay;
    Action m_onLater;
    Action m_onClose;
    SymbolButton *m_close;
    CapsuleButton *m_okay;
    CapsuleButton *m_later;
    QShortcut *m_escape;
};

// The message text as the bubble sets it: wrapped to the width with 4 of extra line
// spacing; `height` is what it takes (0 for an empty text), `draw` shows the lines that
// fit the area whole.
namespace BubbleText
{
QFont font();
double height(const QString &text, double width);
// The text is higher than the bubble's cap at this width.
bool cut(const QString &text, double width);
void draw(QPainter &painter, const QString &text, const QRectF &area);
} // namespace BubbleText
