// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The geometry of the notch panel's content, in device-independent pixels. The panel
// placement writes it before every showing and animates `reveal`; the views read it on
// every paint. Every assignment notifies, even of an unchanged value, so that a view
// observing the object always repaints.
class NotchLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(double safeTop READ safeTop WRITE setSafeTop NOTIFY safeTopChanged)
    Q_PROPERTY(double reveal READ reveal WRITE setReveal NOTIFY revealChanged)
    Q_PROPERTY(double stageHeight READ stageHeight WRITE setStageHeight NOTIFY stageHeightChanged)
    Q_PROPERTY(double bubbleWidth READ bubbleWidth WRITE setBubbleWidth NOTIFY bubbleWidthChanged)

public:
    explicit NotchLayout(QObject *parent = nullptr);

    double width() const { return m_width; }
    double safeTop() const { return m_safeTop; }
    double reveal() const { return m_reveal; }
    double stageHeight() const { return m_stageHeight; }
    double bubbleWidth() const { return m_bubbleWidth; }

    void setWidth(double value);
    void setSafeTop(double value);
    void setReveal(double value);
    void setStageHeight(double value);
    void setBubbleWidth(double value);

signals:
    void widthChanged();
    void safeTopChanged();
    void revealChanged();
    void stageHeightChanged();
    void bubbleWidthChanged();
    // Emitted after every assignment to any of the five values.
    void changed();

private:
    double m_width = 220;
    double m_safeTop = 32;
    double m_reveal = 1;
    double m_stageHeight = 212;
    double m_bubbleWidth = 300;
};
