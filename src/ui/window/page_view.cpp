// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/page_view.h"

#include <QVBoxLayout>

#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/symbol_view.h"

// A fixed empty state that needs no store, so it has no refresh of its own.
ComingSoonPage::ComingSoonPage(
    const QString &title, const QString &detail, const QString &icon, QWidget *parent)
    : PageView(parent)
{
    // The shared empty state: symbol, title, detail; centred, inset 50.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(
        Theme::Space::sheet, Theme::Space::sheet, Theme::Space::sheet, Theme::Space::sheet);
    column->setSpacing(Theme::Space::large);
    // Centres the column's content horizontally.
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(
        new SymbolView(icon, 30, Theme::accent(), QSize(40, 40)), 0, Qt::AlignHCenter);
    // The symbol and the title are centred as widgets. The detail label is added without an
    // alignment, so it spans the column and centres its own text.
    column->addWidget(Ui::label(title, Theme::title2(), Theme::ink()), 0, Qt::AlignHCenter);
    auto *line = Ui::label(detail, Theme::body(), Theme::secondary(), true);
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    // A screen reader names the page by its title.
    setAccessibleName(title);
}

// The one detail sentence shared by every page that is not built yet.
QString ComingSoonPage::detailText()
{
    return QStringLiteral("This page is coming soon.");
}
