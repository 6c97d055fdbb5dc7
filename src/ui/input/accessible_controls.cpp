// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/accessible_controls.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "ui/input/accessible_combo_box.h"
#include "ui/widgets/menu_button.h"

namespace
{

// Dynamic property names that the setters below write on a button and the interfaces read back. An
// unset property reads as an invalid QVariant, which state() and setExpanded use to tell never
// marked apart from marked false.
constexpr char kRole[] = "kelvoAccessibleRole";
constexpr char kSelectable[] = "kelvoAccessibleSelectable";
constexpr char kSelected[] = "kelvoAccessibleSelected";
constexpr char kSelectionValue[] = "kelvoAccessibleSelectionValue";
constexpr char kDisclosure[] = "kelvoAccessibleDisclosure";
constexpr char kExpanded[] = "kelvoAccessibleExpanded";

// Drops each '&' that has a character after it and keeps that character: "&Save" reads "Save",
// "Fish && Chips" reads "Fish & Chips", and a lone trailing '&' stays.
QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" is a literal ampersand, "&x" marks a mnemonic
        plain.append(text.at(i));
    }
    return plain;
}

class AccessibleButton : public QAccessibleWidget
{
public:
    explicit AccessibleButton(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(object()); }

    // A role set through setRole wins; otherwise a checkable button reads as a check box and any
    // other as a push button.
    QAccessible::Role role() const override
    {
        const QVariant chosen = button()->property(kRole);
        if (chosen.isValid())
            return QAccessible::Role(chosen.toInt());
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    // With setSelectionValue, the value is the selection in words, read from state() so it always
    // agrees with the reported state.
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = withoutMnemonic(button()->text());
        if (t == QAccessible::Value && button()->property(kSelectionValue).toBool())
            text = AccessibleControls::selectionValue(state().selected);
        return text;
    }

    // A kSelected value from setSelected takes precedence over kSelectable, which mirrors the
    // checked state; with neither, the button is not selectable.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isDown())
            s.pressed = true;
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        const QVariant selected = button()->property(kSelected);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        } else if (button()->property(kSelectable).toBool()) {
            s.selectable = true;
            s.selected = button()->isChecked();
        }
        return s;
    }

    // Toggle comes first only for a checkable button not marked selectable, so a selectable row's
    // default action is press; a disabled button offers only the inherited actions.
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            // The first name is the default action.
            if (button()->isCheckable() && !button()->property(kSelectable).toBool())
                names << toggleAction();
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (!widget()->isEnabled())
            return;
        // A click, never a bare toggle: the owners save on `clicked`.
        if (name == pressAction() || name == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

    // Both actions are bound to Space, the key that clicks a focused button.
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction() || name == toggleAction())
            return { QStringLiteral("Space") };
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// A button that shows or hides what follows it: expanded or collapsed, not checked.
class AccessibleDisclosure : public AccessibleButton
{
public:
    using AccessibleButton::AccessibleButton;

    // Ignores any role from setRole: a disclosure always reads as a push button.
    QAccessible::Role role() const override { return QAccessible::Button; }

    // Clears checked so a checkable disclosure never reads as a check box; its checked state is
    // reported as expanded instead.
    QAccessible::State state() const override
    {
        QAccessible::State s = AccessibleButton::state();
        s.checkable = false;
        s.checked = false;
        s.expandable = true;
        s.expanded = expanded(button());
        s.collapsed = !s.expanded;
        return s;
    }

    // Offers press only, never toggle, even when checkable; press still goes through the inherited
    // doAction, which clicks.
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    static bool expanded(const QAbstractButton *button)
    {
        return button->isCheckable() ? button->isChecked() : button->property(kExpanded).toBool();
    }
};

// Marks both expanded and collapsed as changed, because every change turns one on and the other
// off.
void announceExpansion(QAbstractButton *button)
{
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

// A tool button with an instant popup: press and show-menu open its menu without
// blocking (the stock action runs a nested event loop, or nothing), and the menu is its
// one child in the tree. The button builds its menu on first use: only reaching the child
// or opening it does.
class AccessibleMenuButton : public AccessibleButton
{
public:
    explicit AccessibleMenuButton(MenuButton *button)
        : AccessibleButton(button)
    {
    }

    MenuButton *menuButton() const { return static_cast<MenuButton *>(object()); }

    QAccessible::Role role() const override { return QAccessible::ButtonMenu; }

    // Expanded follows whether the menu is open right now.
    QAccessible::State state() const override
    {
        QAccessible::State s = AccessibleButton::state();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = menuButton()->isMenuOpen();
        s.collapsed = !s.expanded;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << showMenuAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (!widget()->isEnabled())
            return;
        // Pops the menu below the button's bottom-left corner, in global coordinates, and returns
        // without waiting for a choice.
        if (name == showMenuAction() || name == pressAction()) {
            QWidget *w = widget();
            menuButton()->menu()->popup(w->mapToGlobal(QPoint(0, w->height())));
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(menuButton()->menu()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Its menu is the one menu parented to it; asking must not build it.
        QObject *candidate = child ? child->object() : nullptr;
        return qobject_cast<QMenu *>(candidate) && candidate->parent() == object() ? 0 : -1;
    }
};

// True for names such as "QComboBox": a 'Q' followed by an uppercase letter; a name of one
// character or less never counts.
bool isQtClass(const QString &className)
{
    return className.size() > 1 && className.at(0) == QLatin1Char('Q') && className.at(1).isUpper();
}

// Catches classes outside Qt that derive from Qt's own buttons, so they keep Qt's interface; a
// QToolButton counts as stock unless it is a MenuButton.
bool isStockButton(QObject *object)
{
    return qobject_cast<QPushButton *>(object) || qobject_cast<QCheckBox *>(object)
        || qobject_cast<QRadioButton *>(object)
        || (qobject_cast<QToolButton *>(object) && !qobject_cast<MenuButton *>(object));
}

// Called with each class name of the object's hierarchy, most derived first: the first
// class outside Qt that is a plain QAbstractButton gets the kit's interface, and every
// combo box the kit's reading of a picker.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Checked before the Qt-class test below, which would turn QComboBox away. A class deriving
    // from QComboBox gets nothing under its own name and is matched when the walk reaches
    // "QComboBox".
    if (className == QLatin1String("QComboBox"))
        if (auto *box = qobject_cast<QComboBox *>(object))
            return new AccessibleComboBox(box);
    // A disclosure wins over every other case, Qt classes included, since the property is set on
    // any QAbstractButton, a QPushButton among them.
    if (object && object->property(kDisclosure).toBool())
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return new AccessibleDisclosure(button);
    // Returning null for Qt's own classes and for non-widgets lets Qt's built-in interfaces serve
    // them.
    if (!object || !object->isWidgetType() || isQtClass(className))
        return nullptr;
    if (auto *menuButton = qobject_cast<MenuButton *>(object))
        return new AccessibleMenuButton(menuButton);
    auto *button = qobject_cast<QAbstractButton *>(object);
    // Non-buttons and subclasses of stock buttons also fall back to Qt.
    if (!button || isStockButton(object))
        return nullptr;
    return new AccessibleButton(button);
}

} // namespace

namespace AccessibleControls
{

void install()
{
    // A function-local static runs the lambda once however many controls call install(), and C++
    // makes that first initialisation thread-safe.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setRole(QAbstractButton *button, QAccessible::Role role)
{
    button->setProperty(kRole, int(role));
}

void setSelectable(QAbstractButton *button)
{
    button->setProperty(kSelectable, true);
}

void setSelectionValue(QAbstractButton *button)
{
    setSelectable(button);
    button->setProperty(kSelectionValue, true);
}

QString selectionValue(bool selected)
{
    return selected ? QStringLiteral("Selected") : QStringLiteral("Not selected");
}

void setSelected(QAbstractButton *button, bool selected)
{
    // Returns early when the value is unchanged, so repeated calls send no event; the first call
    // always sets and announces, since the property was still invalid.
    const QVariant before = button->property(kSelected);
    if (before.isValid() && before.toBool() == selected)
        return;
    button->setProperty(kSelected, selected);
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void setDisclosure(QAbstractButton *button)
{
    install();
    button->setProperty(kDisclosure, true);
    // Announces on every toggle, so a checkable disclosure needs no setExpanded call; install()
    // runs first so the factory is present when the interface is built.
    QObject::connect(
        button, &QAbstractButton::toggled, button, [button] { announceExpansion(button); });
}

void setExpanded(QAbstractButton *button, bool expanded)
{
    // Skips only when a value was set before and matches, so a first call announces even when it
    // passes false, which an unset property already reads as.
    if (button->property(kExpanded).toBool() == expanded && button->property(kExpanded).isValid())
        return;
    button->setProperty(kExpanded, expanded);
    announceExpansion(button);
}

void closeOnChoice(QMenu *menu)
{
    QObject::connect(menu, &QMenu::triggered, menu, [menu] {
        // Climbs parent widgets while they are menus, closing each in turn, and stops at the first
        // non-menu.
        for (QWidget *open = menu; qobject_cast<QMenu *>(open); open = open->parentWidget())
            open->close();
    });
}

} // namespace AccessibleControls
