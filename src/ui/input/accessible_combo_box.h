// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A combo box as a screen reader reads it everywhere: the name is its label (its
// accessible name, else the label whose buddy it is) and the value is the current
// choice. Qt's own interface names a combo box after its current text on Linux, so
// "Hero" or "16:00" is read with nothing saying what they choose.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(QComboBox *box);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    QStringList actionNames() const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

private:
    QComboBox *box() const;
};
