// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A small capsule chip: symbol and text in `accent`, 11 px semibold, on `accent` at 0.09.
class Pill : public QWidget
{
    Q_OBJECT
public:
    explicit Pill(const QString &label, const QString &icon = QStringLiteral("sparkle"),
        QWidget *parent = nullptr);

    QString icon() const { return m_icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_icon;
};
