// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/placeholder_root_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/store/store.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

PlaceholderRootView::PlaceholderRootView(Store &store, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(
        Ui::label(QStringLiteral("Kelvo"), Theme::largeTitle(), Theme::ink()), 0, Qt::AlignHCenter);
    QLabel *status = Ui::label(store.status(), Theme::body(), Theme::secondary());
    column->addWidget(status, 0, Qt::AlignHCenter);
    // The status line changes with the document, not with the clock: no per-second work.
    connect(&store, &Store::dataChanged, status,
        [status, &store] { Ui::setText(status, store.status()); });
}
