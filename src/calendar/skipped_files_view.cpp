// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/skipped_files_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "calendar/core/calendar_page_rules.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

SkippedFilesView::SkippedFilesView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // Indented under the calendar's toggle.
    layout->setContentsMargins(Theme::Space::roomy, 0, 0, 0);
    layout->setSpacing(Theme::Space::tiny);
    auto *row = new QHBoxLayout;
    m_summary = Ui::label({}, Theme::caption(), Theme::warningText(), true);
    m_disclosure = new QPushButton(QStringLiteral("Show files"));
    m_disclosure->setFlat(true);
    m_disclosure->setFont(Theme::caption());
    Theme::setForeground(m_disclosure, Theme::accent());
    row->addWidget(m_summary, 1);
    row->addWidget(m_disclosure);
    layout->addLayout(row);
    m_list = Ui::label({}, Theme::caption(), Theme::secondary(), true);
    m_list->setTextFormat(Qt::PlainText);
    // Reachable and readable from the keyboard, like the button that opens it.
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_list->hide();
    layout->addWidget(m_list);
    connect(m_disclosure, &QPushButton::clicked, this, [this] { showList(m_list->isHidden()); });
    hide();
}

void SkippedFilesView::setFiles(const QList<SkippedFile> &files)
{
    if (files == m_files)
        return;
    m_files = files;
    setVisible(!files.isEmpty());
    Ui::setText(m_summary, CalendarPageRules::skippedSummary(files));
    // The first lines only: a label of thousands of lines holds the window as it lays
    // them out. The folder itself lists the rest.
    QStringList lines;
    for (const SkippedFile &file : files.first(std::min(files.size(), kListedFiles)))
        lines.append(CalendarPageRules::skippedLine(file));
    if (files.size() > kListedFiles)
        lines.append(QStringLiteral("… and %L1 more").arg(files.size() - kListedFiles));
    Ui::setText(m_list, lines.join(u'\n'));
    if (files.isEmpty())
        showList(false);
}

void SkippedFilesView::showList(bool shown)
{
    m_list->setVisible(shown);
    m_disclosure->setText(shown ? QStringLiteral("Hide files") : QStringLiteral("Show files"));
}
