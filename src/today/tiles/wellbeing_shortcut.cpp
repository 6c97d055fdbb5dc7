// SPDX-License-Identifier: GPL-3.0-or-later
#include "today/tiles/wellbeing_shortcut.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/store/store_view.h"
#include "today/core/today_rules.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"
#include "ui/window/view_state.h"

// Builds a tinted button whose layout holds a badge, a small sliders symbol, the title and a
// status line. The status is read from the store's reminders for `id` once, when the tile is
// built.
QWidget *wellbeingShortcut(StoreView &view, ViewState &ui, const QString &title,
    const QString &icon, const QColor &color, const QString &id)
{
    auto *tile = new ShapeButton(QString());
    tile->setLook(
        { Theme::ink(), Theme::withAlpha(color, 0.09), Theme::withAlpha(color, 0.1), 1, 16 });
    tile->setAccessibleName(QStringLiteral("Edit ") + title + QStringLiteral(" reminder"));
    tile->setMinimumHeight(128);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(
        Theme::Space::medium, Theme::Space::medium, Theme::Space::medium, Theme::Space::medium);
    column->setSpacing(Theme::Space::medium);
    auto *top = new QHBoxLayout;
    auto *badge = new SymbolView(icon, 23, color, QSize(40, 40));
    badge->setBackground(Theme::withAlpha(color, 0.12));
    top->addWidget(badge);
    top->addStretch();
    top->addWidget(new SymbolView(
        QStringLiteral("slider.horizontal.3"), 10, Theme::secondary(), QSize(14, 14)));
    column->addLayout(top);
    auto *name
        = Ui::label(title, Theme::font(Theme::TextSize::control, QFont::DemiBold), Qt::white);
    // The labels let mouse events through, so a click on any text still reaches the tile's button.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(name);
    auto *status = Ui::label(TodayRules::shortcutStatus(view.data().reminders, id),
        Theme::subheadline(), Theme::secondary(), true);
    // A fixed height with top alignment keeps tiles equally tall whether the wrapped status takes
    // one line or two.
    status->setFixedHeight(28);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(status);
    // `view` and `ui` are captured by reference, so both must outlive the tile; `id` is copied. On
    // click, the first reminder whose built-in id matches is copied into the view state's editing
    // slot and published. If none matches, the Reminders page opens instead.
    QObject::connect(tile, &QAbstractButton::clicked, tile, [&view, &ui, id] {
        for (const Reminder &reminder : view.data().reminders)
            if (reminder.builtInID == id) {
                ui.editing = reminder;
                ui.publish();
                return;
            }
        view.setPage(Page::reminders);
    });
    return tile;
}
