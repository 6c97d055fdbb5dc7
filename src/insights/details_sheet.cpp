// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/details_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "insights/core/insight_texts.h"
#include "platform/platform_texts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/sheet_size.h"

namespace
{

} // namespace

DetailsSheet::DetailsSheet(QWidget *parent)
    : Sheet(parent, { 28, 18 })
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Details"));
    setFixedSize(SheetSize::fitting(QSize(650, 560), parent));
    m_title = titleLabel(QString());
    QHBoxLayout *header = addHeader(m_title);
    m_done = Buttons::plain(QStringLiteral("Done"));
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);

    column()->addWidget(
        Ui::label(QStringLiteral("Completed priorities and confirmed wellbeing updates "
                                 "from Today. Previews, closed reminders and Later do "
                                 "not count."),
            Theme::callout(), Theme::secondary(), true));

    auto *content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(Theme::Space::medium);
    // The stretch stays the list's last item and keeps the rows packed at the top.
    m_list->addStretch(1);
    column()->addWidget(Scrolling::area(content), 1);
}

void DetailsSheet::setDays(int period, const QList<InsightDay> &days, const QStringList &dates)
{
    Ui::setText(m_title, InsightTexts::detailsTitle(period));
    // Rows are reused across calls; only the shortfall is built, so calling again with the same
    // number of days creates no widgets.
    while (m_rows.size() < days.size()) {
        Row row;
        row.frame = new TintedFrame(Theme::surface(), 15);
        auto *lines = new QVBoxLayout(row.frame);
        lines->setContentsMargins(
            Theme::Space::large, Theme::Space::large, Theme::Space::large, Theme::Space::large);
        lines->setSpacing(Theme::Space::compact);
        row.lines[0] = Ui::label(QString(), Theme::headline(), Theme::ink());
        row.lines[1] = Ui::label(QString(), Theme::callout(), Theme::ink(), true);
        row.lines[2] = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
        row.lines[3] = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
        for (QLabel *label : row.lines)
            lines->addWidget(label);
        // Inserting at count() - 1 places each new row just before the trailing stretch.
        m_list->insertWidget(m_list->count() - 1, row.frame);
        m_rows.append(row);
    }
    // Deleting a row's frame also deletes its labels and takes it out of the layout, so surplus
    // rows vanish when the period shrinks.
    while (m_rows.size() > days.size())
        delete m_rows.takeLast().frame;

    const QString inactive = PlatformTexts::adapted(QStringLiteral("Mac inactive: "));
    // Rows run newest first while `days` runs oldest first; with 7 days, row 0 shows index 6.
    for (qsizetype row = 0; row < days.size(); ++row) {
        // Today first.
        const qsizetype index = days.size() - 1 - row;
        const auto lines = InsightTexts::detailLines(days[index], inactive);
        // QStringList::value yields an empty string when `dates` is shorter than `days`, so that
        // row's date line is left blank.
        Ui::setText(m_rows[row].lines[0], dates.value(index));
        for (int i = 0; i < 3; ++i)
            Ui::setText(m_rows[row].lines[size_t(i + 1)], lines[size_t(i)]);
    }
}
