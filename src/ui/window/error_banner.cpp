// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/error_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/store/store_view.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"

ErrorBanner::ErrorBanner(StoreView &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    // The row holds the warning symbol, then the sentence with stretch 1 so that it takes all the
    // spare width, then the buttons at their natural size.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(
        Theme::Space::medium, Theme::Space::compact, Theme::Space::medium, Theme::Space::compact);
    row->setSpacing(Theme::Space::small);
    row->addWidget(new SymbolView(
        QStringLiteral("exclamationmark.triangle"), 13, Theme::ink(), QSize(16, 16)));
    m_text = Ui::label(QString(), Theme::callout(), Theme::ink(), true);
    // The sentence may name where a file was kept: the user can copy it.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_text, 1);
    // Both buttons are built the same way: callout font, accent text on a translucent surface fill
    // with a translucent outline, centred vertically in the row.
    const auto addButton = [row](const QString &title) {
        auto *button = new ShapeButton(title);
        button->setFont(Theme::callout());
        button->setLook({ .foreground = Theme::accent(),
            .fill = Theme::withAlpha(Theme::surface(), 0.8),
            .stroke = Theme::withAlpha(Theme::outline(), 0.8),
            .radius = Theme::Radius::control });
        button->setPadding(Theme::Space::compact, Theme::Space::tiny);
        row->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    m_retry = addButton(QStringLiteral("Try again"));
    // Clicking does not hide the banner itself; the banner changes only when refresh reads the
    // store again.
    connect(m_retry, &QAbstractButton::clicked, this, [this] { m_store.retrySave(); });
    auto *dismiss = addButton(QStringLiteral("Dismiss"));
    connect(dismiss, &QAbstractButton::clicked, this, [this] { m_store.setError(std::nullopt); });
    // The first refresh runs before the banner is ever shown, so a store with no error leaves it
    // hidden from the start.
    refresh();
}

void ErrorBanner::refresh()
{
    const auto error = m_store.error();
    // With no error the whole banner hides and the label gets an empty string. Try again is shown
    // only while the store reports a failed save, so an error of any other kind offers only
    // Dismiss.
    setVisible(error.has_value());
    Ui::setText(m_text, error.value_or(QString()));
    m_retry->setVisible(m_store.saveFailed());
}

void ErrorBanner::paintEvent(QPaintEvent *)
{
    // Orange at 0.13 in a rounded rectangle of radius 12.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(Theme::orange(), 0.13));
    // The fill covers the whole widget, so the row's content margins are the inset from the band's
    // edge.
    painter.drawRoundedRect(QRectF(rect()), Theme::Radius::box, Theme::Radius::box);
}
