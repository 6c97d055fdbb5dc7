// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

AccessibleComboBox::AccessibleComboBox(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QComboBox *AccessibleComboBox::box() const
{
    return static_cast<QComboBox *>(object());
}

QAccessible::State AccessibleComboBox::state() const
{
    // Expanded follows whether the item view is shown, so it tracks the popup itself rather than a
    // stored flag.
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = true;
    s.expandable = true;
    s.expanded = box()->view()->isVisible();
    s.collapsed = !s.expanded;
    s.editable = box()->isEditable();
    return s;
}

QString AccessibleComboBox::text(QAccessible::Text t) const
{
    // An editable box reports what is typed in its line edit, which can differ from the current
    // item's text.
    if (t == QAccessible::Value)
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    // The widget's accessible name, else its buddy label's text without the mnemonic.
    return QAccessibleWidget::text(t);
}

int AccessibleComboBox::childCount() const
{
    // Child 0 is always the item view; an editable box adds its line edit as child 1, and child()
    // and indexOfChild() keep the same numbering.
    return box()->isEditable() ? 2 : 1;
}

QAccessibleInterface *AccessibleComboBox::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (child->object() == box()->view())
        return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit())
        return 1;
    return -1;
}

QStringList AccessibleComboBox::actionNames() const
{
    return { showMenuAction(), pressAction() };
}

void AccessibleComboBox::doAction(const QString &name)
{
    // Both actions toggle the popup, opening it when hidden and closing it when shown; any other
    // name does nothing.
    if (name != showMenuAction() && name != pressAction())
        return;
    if (box()->view()->isVisible())
        box()->hidePopup();
    else
        box()->showPopup();
}

// No key binding is reported for any action.
QStringList AccessibleComboBox::keyBindingsForAction(const QString &) const
{
    return {};
}
