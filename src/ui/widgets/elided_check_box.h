// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A check box named by outside text (a calendar's title): the name is elided to the width
// the box is given and never asks for more than a line of it; a screen reader and the
// tooltip have as much as a title shows.
class ElidedCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit ElidedCheckBox(QWidget *parent = nullptr);

    void setFullText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_given;
    QString m_full; // without format characters, cut to a length that lays out at once
    QString m_shown; // as it fits the box's width
};
