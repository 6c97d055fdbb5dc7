// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_panel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/store/store_view.h"
#include "journal/core/journal_panel_state.h"
#include "journal/journal_date_popover.h"
#include "journal/journal_dates.h"
#include "journal/journal_sheet.h"
#include "journal/journal_supporting_cards.h"
#include "journal/journal_writing_card.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"
#include "ui/window/view_state.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

ShapeButton *dayButton(const QString &symbol, const QString &name)
{
    // Gives the previous-day and next-day arrows a shared fixed size and a look fainter than the
    // date button's.
    auto *button = new ShapeButton(QString());
    button->setSymbol(symbol);
    button->setFont(Theme::title3());
    button->setLook({ .foreground = Theme::secondary(),
        .fill = Theme::withAlpha(Theme::ink(), 0.035),
        .radius = Theme::Radius::panel });
    button->setPadding(0, 0);
    button->setFixedSize(42, 44);
    button->setAccessibleName(name);
    return button;
}

} // namespace

QWidget *createJournalPage(PageContext &context)
{
    return new JournalPanel(context);
}

// Builds the page from the store and the window's sheet presenter. The other constructor takes
// these directly, and its `sheets` may be null.
JournalPanel::JournalPanel(PageContext &context, QWidget *parent)
    : PageView(parent)
    , m_state(std::make_unique<JournalPanelState>(
          context.store.journal, context.store.view.clockNow(), context.store.view.calendar()))
    , m_sheets(&context.sheets)
{
    build();
}

JournalPanel::JournalPanel(JournalBook &book, Instant today, const Calendar &calendar,
    SheetPresenter *sheets, QWidget *parent)
    : PageView(parent)
    , m_state(std::make_unique<JournalPanelState>(book, today, calendar))
    , m_sheets(sheets)
{
    build();
}

void JournalPanel::build()
{
    auto *page = new QVBoxLayout(this);
    // The side-by-side minimum must not keep the page from narrowing into the stacked one.
    page->setSizeConstraint(QLayout::SetNoConstraint);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(Theme::Space::pageTop);

    // arrange() switches this row between side by side and stacked.
    m_header = new QBoxLayout(QBoxLayout::LeftToRight);
    m_header->setSpacing(
        Theme::Space::pageTop); // the day row takes it too: 26 between the date and its arrows
    auto *titles = new QVBoxLayout;
    m_titles = titles;
    titles->setSpacing(Theme::Space::small);
    titles->addWidget(Ui::label(
        u"Journal"_s, Theme::rounded(Theme::TextSize::pageTitle, QFont::Bold), Theme::ink()));
    titles->addWidget(
        Ui::label(u"A little room for your thoughts."_s, Theme::title2(), Theme::secondary()));
    m_header->addLayout(titles, 1);
    auto *day = new QHBoxLayout;
    m_day = day;
    m_date = new ShapeButton(QString());
    m_date->setSymbol(u"calendar"_s);
    m_date->setFont(Theme::font(Theme::TextSize::control));
    m_date->setLook({ .foreground = Theme::ink(),
        .fill = Theme::withAlpha(Theme::ink(), 0.035),
        .radius = Theme::Radius::inset });
    m_date->setPadding(Theme::Space::comfortable, Theme::Space::comfortable);
    day->addWidget(m_date);
    m_previous = dayButton(u"chevron.left"_s, u"Previous journal day"_s);
    m_next = dayButton(u"chevron.right"_s, u"Next journal day"_s);
    day->addWidget(m_previous);
    day->addWidget(m_next);
    m_header->addLayout(day);
    page->addLayout(m_header);

    // Both cards hold a reference to the state, which the destructor keeps alive until they are
    // gone.
    m_writing = new JournalWritingCard(*m_state);
    m_supporting = new JournalSupportingCards(*m_state);
    m_content = new QBoxLayout(QBoxLayout::LeftToRight);
    m_content->setSpacing(kGap);
    m_content->addWidget(m_writing, 1, Qt::AlignTop);
    m_content->addWidget(m_supporting, 0, Qt::AlignTop);
    page->addLayout(m_content);
    page->addStretch(1);

    m_popover = new JournalDatePopover(this);
    JournalDraft &draft = m_state->draft();
    // With the state as the connection's context, the connection ends when the state is destroyed.
    connect(m_date, &QAbstractButton::clicked, m_state.get(), &JournalPanelState::toggleDatePicker);
    connect(m_previous, &QAbstractButton::clicked, m_state.get(), [this] { m_state->stepDay(-1); });
    connect(m_next, &QAbstractButton::clicked, m_state.get(), [this] { m_state->stepDay(1); });
    // A date that has no start in the calendar is ignored, leaving the shown day as it was.
    connect(m_popover, &JournalDatePopover::chosen, m_state.get(), [this](QDate date) {
        if (const auto start = JournalDates::startOf(date, m_state->draft().calendar()))
            m_state->chooseDate(*start);
    });
    connect(
        m_popover, &JournalDatePopover::closed, m_state.get(), &JournalPanelState::closeDatePicker);
    // The date button's text and the popover's visibility both follow the draft.
    connect(&draft, &JournalDraft::changed, this, &JournalPanel::draftChanged);
    connect(m_state.get(), &JournalPanelState::presentationChanged, this,
        &JournalPanel::presentationChanged);
    // Sets the initial layout, then fills in the date button and the popover's state from the
    // draft.
    arrange(width());
    draftChanged();
}

// m_state, held by unique_ptr, is destroyed after this body runs. The sheet, whose parent is the
// window rather than this page, and the direct child widgets are deleted first.
JournalPanel::~JournalPanel()
{
    // Every view follows the state: they go before it does.
    delete m_sheet;
    // Direct children are deleted here, while the state still exists.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void JournalPanel::refresh()
{
    // Hands the store's new document to the state, which rebuilds its entries only when needed.
    m_state->documentChanged();
}

QSize JournalPanel::minimumSizeHint() const
{
    // Reports only the stacked minimum width, so a narrow window can switch the page to its
    // stacked layout.
    return { kStackedMinimum, PageView::minimumSizeHint().height() };
}

bool JournalPanel::sideBySide() const
{
    return m_content->direction() == QBoxLayout::LeftToRight;
}

void JournalPanel::showEvent(QShowEvent *event)
{
    PageView::showEvent(event);
    // Looks for the scroll area whose viewport is an ancestor of the page. The search happens
    // once, and the viewport's resizes are watched from then on.
    for (QWidget *up = parentWidget(); up && !m_viewport; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up->parentWidget());
            area && area->viewport() == up) {
            m_viewport = up;
            up->installEventFilter(this);
        }
    }
    // Again once the page is laid out in the window.
    fitEditor();
    // Fits the editor again on the next turn of the event loop, once the window has laid the page
    // out.
    QTimer::singleShot(0, this, &JournalPanel::fitEditor);
    // The state hears of the first showing only, which loads the shown day.
    if (!m_loaded) {
        m_loaded = true;
        m_state->shown();
    }
}

void JournalPanel::resizeEvent(QResizeEvent *event)
{
    PageView::resizeEvent(event);
    arrange(width());
    fitEditor();
}

bool JournalPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fitEditor();
    return PageView::eventFilter(watched, event);
}

void JournalPanel::fitEditor()
{
    // Runs only once a scroll viewport has been found and while the page is visible.
    if (!m_viewport || !isVisible())
        return;
    auto *area = qobject_cast<QScrollArea *>(m_viewport->parentWidget());
    QWidget *content = area ? area->widget() : nullptr;
    if (!content || !content->isAncestorOf(this))
        return;
    // Measured by the card's wanted height, which follows a new editor height at once,
    // where its laid-out height waits for the next layout pass.
    const int cardHeight = m_writing->hasHeightForWidth()
        ? m_writing->heightForWidth(m_writing->width())
        : m_writing->sizeHint().height();
    // The card's bottom is measured in the scroll content's coordinates.
    const int cardBottom = m_writing->mapTo(content, QPoint()).y() + cardHeight;
    // How far the card's bottom, plus the page's bottom space, runs past the viewport. For
    // example, a viewport of 800, a card bottom of 700 and a bottom space of 40 give −60, so the
    // editor grows by 60.
    const int over = cardBottom + Theme::Space::pageBottom - m_viewport->height();
    m_writing->setEditorHeight(m_writing->editorHeight() - over);
}

void JournalPanel::arrange(int width)
{
    // Only the width takes part: side by side when both fit, else stacked.
    const bool fits = width >= kWritingMinimum + kGap + kColumnWidth;
    // The date and its arrows go under the title when the row has no room for them.
    const int headerRow
        = m_titles->sizeHint().width() + m_header->spacing() + m_day->sizeHint().width();
    // The header row needs the title block, the spacing and the day row side by side; anything
    // narrower stacks them.
    m_header->setDirection(width >= headerRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const auto direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The width limits below are applied only when the content's direction changes; m_arranged
    // makes sure the first call always applies them.
    if (m_arranged && m_content->direction() == direction)
        return;
    m_arranged = true;
    m_content->setDirection(direction);
    if (fits) {
        // Side by side, the supporting column has a fixed width and the writing card a minimum.
        // Stacked, both limits are lifted.
        m_supporting->setFixedWidth(kColumnWidth);
        m_writing->setMinimumWidth(kWritingMinimum);
    } else {
        m_supporting->setMinimumWidth(0);
        m_supporting->setMaximumWidth(QWIDGETSIZE_MAX);
        m_writing->setMinimumWidth(0);
    }
    // Stacked cards lose their top alignment, so each one fills the full width.
    m_content->setAlignment(m_writing, fits ? Qt::AlignTop : Qt::Alignment {});
    m_content->setAlignment(m_supporting, fits ? Qt::AlignTop : Qt::Alignment {});
}

void JournalPanel::draftChanged()
{
    const JournalDraft &draft = m_state->draft();
    const QString day = JournalDates::complete(draft.day(), draft.calendar());
    // A new date changes the button's width, which can change whether the header fits on one row.
    if (m_date->text() != day) {
        m_date->setText(day);
        m_date->setAccessibleName(day);
        arrange(width());
    }
    // The popover follows the draft's date picker flag both ways. It opens on the shown day, taken
    // as a date in the calendar's zone.
    if (draft.pickingDate() && !m_popover->isVisible())
        m_popover->open(JournalDates::date(draft.day(), draft.calendar()), m_date);
    else if (!draft.pickingDate() && m_popover->isVisible())
        m_popover->hide();
}

void JournalPanel::presentationChanged()
{
    // Only one sheet exists at a time; a change of presentation while one is open is left to that
    // sheet.
    if (m_state->presentation() && !m_sheet) {
        m_sheet = new JournalSheet(*m_state, window());
        // The pointer is cleared when the sheet is destroyed, so the next presentation builds a
        // new one.
        connect(m_sheet, &QObject::destroyed, this, [this] { m_sheet = nullptr; });
        if (m_sheets) {
            m_sheets->present(m_sheet);
        } else {
            // Without a presenter, the sheet is window-modal and deletes itself when closed.
            m_sheet->setAttribute(Qt::WA_DeleteOnClose);
            m_sheet->setWindowModality(Qt::WindowModal);
            m_sheet->open();
        }
    }
}
