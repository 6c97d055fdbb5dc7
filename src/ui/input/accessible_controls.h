// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

class QAbstractButton;
class QMenu;

// Accessibility for the kit's own controls. Qt's stock button interface toggles a
// checkable button without emitting `clicked` (so a switch flips on screen and saves
// nothing) and its show-menu action does nothing for an instant-popup tool button. Every
// custom button here is served by an interface whose press, toggle and show-menu actions
// act exactly as a click does, and whose checked or selected state is a state, not a text.
// Every combo box is named by its label and reports its choice as its value.
namespace AccessibleControls
{

// Registers the factory once; the kit's controls call it from their constructors, before
// any interface for them can exist.
void install();

// The role a custom button reports (default: a push button, or a check box when
// checkable).
void setRole(QAbstractButton *button, QAccessible::Role role);

// Reports the button's checked state as "selected" too (page rows, chosen days).
void setSelectable(QAbstractButton *button);

// As `setSelectable`, and reads the selection as the value "Selected" or "Not selected"
// too, for screen readers that announce a value rather than a state (the editor's days).
void setSelectionValue(QAbstractButton *button);
QString selectionValue(bool selected);

// Marks a button that is not checkable as selected or not (filter tabs, length chips),
// and tells a listening screen reader when that changes.
void setSelected(QAbstractButton *button, bool selected);

// Reads `button` as a disclosure, a button that shows or hides what follows it: a push
// button, expandable, expanded while it is checked (or, for one that is not checkable, as
// `setExpanded` last said), never a check box. Call before anything asks for its interface.
void setDisclosure(QAbstractButton *button);
// For a disclosure that is not checkable: whether what it shows is open. A listening
// screen reader is told when that changes.
void setExpanded(QAbstractButton *button, bool expanded);

// Closes `menu`, and the menus it opened from, whenever one of its entries is chosen. A
// click closes a menu by itself; an entry pressed through its accessible action only
// triggers, and the menu would stay open over the window.
void closeOnChoice(QMenu *menu);

} // namespace AccessibleControls
