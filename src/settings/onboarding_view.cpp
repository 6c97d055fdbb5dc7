// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/onboarding_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/store/store_view.h"
#include "app/store/user_settings.h"
#include "companion/companion_factory.h"
#include "model/character/kelvo_message.h"
#include "platform/platform_texts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"
#include "ui/window/window_parts.h"

namespace
{

// The preview's fixed width; `refresh` also measures the preview's height at this width.
constexpr int kPreviewWidth = 540;

// Above and below the text of a step's buttons.
constexpr int kStepButtonPaddingY = 9;

// A step's main action: the house's prominent button at the step's size.
ShapeButton *stepAction(const QString &text)
{
    ShapeButton *button = Buttons::prominent(text);
    button->setFont(Theme::font(Theme::TextSize::title3, QFont::DemiBold));
    button->setPadding(Theme::Space::cardInset, kStepButtonPaddingY);
    return button;
}

} // namespace

// The canvas palette fills the background. The column runs header, stretch, companion, steps,
// stretch, footer inside a scroll area; the equal stretches centre the block in a tall window. The
// closing `refresh` sets the counter, page, picker and preview before the first show.
OnboardingView::OnboardingView(
    StoreView &store, UserSettings &settings, const PageServices &services, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_settings(settings)
    , m_ui(new OnboardingState(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::canvas());
    p.setColor(QPalette::WindowText, Theme::ink());
    setPalette(p);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(
        Theme::Space::gutter, Theme::Space::gutter, Theme::Space::gutter, Theme::Space::gutter);
    column->setSpacing(Theme::Space::wide);
    column->addLayout(buildHeader());
    column->addStretch(1);
    column->addSpacing(Theme::Space::medium);

    // The companion always plays the water message scene, at a fixed 200×170.
    CompanionFactory::Scene scene;
    scene.kind = KelvoMessage::water;
    QWidget *companion
        = CompanionFactory::make(scene, services.clock, services.reduceMotion, services.frames);
    companion->setFixedSize(200, 170);
    column->addWidget(companion, 0, Qt::AlignHCenter);

    // Page 0 is the welcome and page 1 the language choice; `refresh` maps `m_ui->step` onto these
    // indices.
    m_steps = new QStackedWidget;
    m_steps->addWidget(buildWelcome());
    m_steps->addWidget(buildLanguage());
    column->addWidget(m_steps);

    column->addSpacing(Theme::Space::medium);
    column->addStretch(1);
    m_footer = Ui::label(PlatformTexts::adapted(QStringLiteral("Your reminders stay on your Mac.")),
        Theme::caption(), Theme::secondary());
    m_footer->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_footer);
    // A window narrower or lower than the screen scrolls both ways.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Scrolling::area(content, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded));

    // Step changes come from this view's own buttons, so they refresh at once, whether or not the
    // view is visible.
    connect(m_ui, &OnboardingState::changed, this, &OnboardingView::refresh);
    // Off screen it waits: showing it again brings it up to date.
    connect(&m_store, &StoreView::changed, this, [this] {
        if (isVisible())
            refresh();
    });
    refresh();
}

QHBoxLayout *OnboardingView::buildHeader()
{
    auto *header = new QHBoxLayout;
    QFont brandFont = Theme::title2();
    brandFont.setWeight(QFont::Bold);
    header->addWidget(Ui::label(QStringLiteral("Kelvo"), brandFont, Theme::ink()));
    header->addStretch();
    m_counter = Ui::label(QString(), Theme::body(), Theme::secondary());
    header->addWidget(m_counter);
    return header;
}

QWidget *OnboardingView::buildWelcome()
{
    auto *welcome = new QWidget;
    auto *welcomeColumn = new QVBoxLayout(welcome);
    welcomeColumn->setContentsMargins(0, 0, 0, 0);
    welcomeColumn->setSpacing(Theme::Space::wide);
    QFont large = Theme::largeTitle();
    large.setWeight(QFont::Bold);
    auto *title = Ui::label(QStringLiteral("A little care. Every day."), large, Theme::ink());
    title->setAlignment(Qt::AlignHCenter);
    welcomeColumn->addWidget(title);
    auto *meet = Ui::label(
        QStringLiteral(
            "Meet Kelvo, your friendly companion for small reminders and better breaks."),
        Theme::body(), Theme::secondary(), true);
    meet->setAlignment(Qt::AlignHCenter);
    welcomeColumn->addWidget(meet);
    m_getStarted = stepAction(QStringLiteral("Get started"));
    // Only moves the screen's own state to step 1; nothing is written to settings.
    connect(m_getStarted, &QAbstractButton::clicked, this, [this] { m_ui->setStep(1); });
    welcomeColumn->addWidget(m_getStarted, 0, Qt::AlignHCenter);
    welcomeColumn->addStretch();
    return welcome;
}

QWidget *OnboardingView::buildLanguage()
{
    auto *language = new QWidget;
    auto *languageColumn = new QVBoxLayout(language);
    languageColumn->setContentsMargins(0, 0, 0, 0);
    languageColumn->setSpacing(Theme::Space::wide);
    QFont titleFont = Theme::title();
    titleFont.setWeight(QFont::Bold);
    auto *choose = Ui::label(QStringLiteral("Choose Kelvo’s language"), titleFont, Theme::ink());
    choose->setAlignment(Qt::AlignHCenter);
    languageColumn->addWidget(choose);
    auto *pickerRow = new QHBoxLayout;
    pickerRow->addStretch();
    auto *pickerLabel
        = Ui::label(QStringLiteral("Preferred language"), Theme::body(), Theme::ink());
    pickerRow->addWidget(pickerLabel);
    m_picker = new QComboBox;
    m_picker->setAccessibleName(QStringLiteral("Preferred language"));
    pickerLabel->setBuddy(m_picker);
    // Each item carries the language's integer value as data; the `activated` handler and the
    // `findData` call in `refresh` both key on it.
    for (AppLanguage option : AppLanguages::available)
        m_picker->addItem(::title(option), int(option));
    // Sizes the picker so the label's hint width, 8 and the picker add up to 340. For example, a
    // 130 px label leaves a 202 px picker.
    m_picker->setFixedWidth(340 - pickerLabel->sizeHint().width() - 8);
    // `activated` fires only on a user's choice, not on `setCurrentIndex`, so the syncing in
    // `refresh` never writes the language back to settings.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        m_settings.setLanguage(AppLanguage(m_picker->itemData(index).toInt()));
    });
    pickerRow->addWidget(m_picker);
    pickerRow->addStretch();
    languageColumn->addLayout(pickerRow);
    m_preview = Ui::label(QString(), Theme::title3(), Theme::ink(), true);
    m_preview->setAlignment(Qt::AlignHCenter);
    // Its lines are centred, so the full 540 looks the same as a narrower box; a fixed
    // width lets its height follow the text (a window narrower than that scrolls).
    m_preview->setFixedWidth(kPreviewWidth);
    languageColumn->addWidget(m_preview, 0, Qt::AlignHCenter);
    auto *anytime = Ui::label(QStringLiteral("You can change this anytime in Settings."),
        Theme::caption(), Theme::secondary());
    anytime->setAlignment(Qt::AlignHCenter);
    languageColumn->addWidget(anytime);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Built by hand with the step actions' title3 size and padding, so it matches their height. It
    // uses a surface fill and an outline where they use the prominent look.
    m_back = new ShapeButton(QStringLiteral("Back"));
    m_back->setFont(Theme::title3());
    m_back->setPadding(Theme::Space::cardInset, kStepButtonPaddingY);
    constexpr qreal kBackRadius = 9;
    m_back->setLook({ .foreground = Theme::ink(),
        .fill = Theme::surface(),
        .stroke = Theme::withAlpha(Theme::outline(), 0.9),
        .radius = kBackRadius });
    // Back only changes the step; a language already picked stays stored in settings.
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_ui->setStep(0); });
    buttons->addWidget(m_back);
    m_next = stepAction(QStringLiteral("Next"));
    // Next leaves the step alone; finishing onboarding is handed to `UserSettings`.
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_settings.finishOnboarding(); });
    buttons->addWidget(m_next);
    buttons->addStretch();
    languageColumn->addLayout(buttons);
    languageColumn->addStretch();
    return language;
}

// Catches up on store changes that were skipped while the view was hidden.
void OnboardingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

QString OnboardingView::counterText() const
{
    // Step 0 reads "1 of 2" and step 1 reads "2 of 2".
    return QString::number(m_ui->step + 1) + QStringLiteral(" of 2");
}

void OnboardingView::refresh()
{
    Ui::setText(m_counter, counterText());
    // Any step other than 0 shows the language page, so a step value beyond 1 still lands on a
    // page that exists.
    m_steps->setCurrentIndex(m_ui->step == 0 ? 0 : 1);
    const AppLanguage language = m_settings.language();
    // The picker follows the stored language. A language missing from the list gives −1 and leaves
    // the picker's current entry alone; the index is set only when it differs.
    const int index = m_picker->findData(int(language));
    if (index >= 0 && m_picker->currentIndex() != index)
        m_picker->setCurrentIndex(index);
    // The preview shows the preview message in the stored language, so a pick changes the sample
    // right after settings store it.
    Ui::setText(m_preview, text(language, KelvoMessage::preview));
    // A wrapped label asks for a single line at least; the preview takes every line it needs.
    m_preview->setMinimumHeight(m_preview->heightForWidth(kPreviewWidth));
}

// Creates the page without a parent, giving it the store's view and settings and the shared page
// services.
QWidget *WindowParts::createOnboarding(PageStore store, const PageServices &services)
{
    return new OnboardingView(store.view, store.settings, services);
}
