// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/mac_focus_setup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/do_not_disturb/mac_focus.h"
#include "platform/platform_texts.h"
#include "platform/shortcut_samples.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/settings_section.h"
#include "ui/widgets/shape_button.h"

namespace
{

// Decodes a UTF-8 literal (the steps hold arrows and curly quotes) and runs it through
// `PlatformTexts::adapted`. Sentences built directly with QStringLiteral below skip that
// adaptation.
QString local(const char *text)
{
    return PlatformTexts::adapted(QString::fromUtf8(text));
}

} // namespace

// An empty `folder` falls back to `ShortcutSamples::folder()`, so the field, the finding sentences
// and `openFolder` all use the single path kept in `m_folder`. The widgets are built first and the
// connections last, so no lambda can run before the pointers it uses are set.
MacFocusSetup::MacFocusSetup(MacFocus &connection, OpenUrl openUrl, QString folder, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_openUrl(std::move(openUrl))
    , m_folder(folder.isEmpty() ? ShortcutSamples::folder() : std::move(folder))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::medium);

    // Starts from the connection's current status; from then on only `statusChanged` rewrites it.
    m_status = Ui::label(m_connection.status(), Theme::callout(), Theme::ink(), true);
    column->addWidget(m_status);

    // The disclosure starts unchecked with a right arrow, matching `m_steps`, which is hidden
    // below; the `toggled` handler keeps the arrow and the steps' visibility together.
    m_disclosure = new QToolButton;
    AccessibleControls::setDisclosure(m_disclosure);
    m_disclosure->setText(local("Connect macOS Focus"));
    m_disclosure->setCheckable(true);
    m_disclosure->setChecked(false);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setAutoRaise(true);
    column->addWidget(m_disclosure);

    m_steps = new QWidget;
    auto *steps = new QVBoxLayout(m_steps);
    steps->setContentsMargins(0, Theme::Space::small, 0, 0);
    steps->setSpacing(Theme::Space::compact);
    // Each sentence becomes its own wrapping caption label, adapted through `local`.
    for (const char *line : { "Create these two shortcuts once in Apple Shortcuts:",
             "1. Kelvo Focus On: Get Dates from Shortcut Input, then Set Focus → Do Not Disturb → "
             "On until Time. Use the date from the input as the time.",
             "2. Kelvo Focus Off: Set Focus → Do Not Disturb → Off.",
             "The end time lets macOS turn Focus off even if Kelvo closes. Ending a session early "
             "runs the Off shortcut. This controls Do Not Disturb; avoid starting a session if you "
             "want to keep another Focus active." })
        steps->addWidget(Ui::label(local(line), Theme::caption(), Theme::ink(), true));
    // Read-only and selectable, so the path can be copied into a file manager or a
    // terminal; a long path scrolls inside the field instead of widening the page.
    m_folderField = new QLineEdit(m_folder);
    m_folderField->setReadOnly(true);
    m_folderField->setFont(Theme::caption());
    m_folderField->setAccessibleName(QStringLiteral("Shortcuts folder"));
    Ui::setToolTip(m_folderField, m_folder);
    // Puts the cursor at the start, so a path longer than the field shows its beginning, not its
    // end.
    m_folderField->setCursorPosition(0);
    steps->addWidget(m_folderField);
    m_open = new QPushButton(local("Open Apple Shortcuts"));
    steps->addWidget(m_open, 0, Qt::AlignLeft);
    // Stays hidden until `openFolder` finds a problem to report.
    m_openProblem = Ui::label(QString(), Theme::caption(), Theme::warningText(), true);
    m_openProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_openProblem->setVisible(false);
    steps->addWidget(m_openProblem);
    m_steps->setVisible(false);
    column->addWidget(m_steps);

    m_check = Buttons::plain(QStringLiteral("Check connection"));
    column->addWidget(m_check, 0, Qt::AlignLeft);
    // Hidden until the first check reports. After that it stays visible and each later check
    // replaces its text.
    m_finding = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
    m_finding->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_finding->setVisible(false);
    column->addWidget(m_finding);

    m_section = new SettingsSection(local("macOS Focus"),
        QStringLiteral("Connect Focus for a calmer, distraction-free session."),
        QStringLiteral("moon.fill"), Theme::purple());
    m_section->contentLayout()->addWidget(content); // the status line wraps at full width
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_section);

    connect(m_disclosure, &QToolButton::toggled, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_steps->setVisible(open);
    });
    connect(m_open, &QPushButton::clicked, this, &MacFocusSetup::openFolder);
    // `m_checking` is set before `check()` is called, so a status emitted during that call is
    // still taken as the answer to this click.
    connect(m_check, &QAbstractButton::clicked, &m_connection, [this] {
        // The result is often the same sentence as before: show that a check ran.
        Ui::setText(m_status, QStringLiteral("Checking the connection…"));
        m_checking = true;
        m_connection.check();
    });
    // Every status change rewrites the status line. Only the first change after a click that also
    // carries `lastCheck()` writes the finding and clears `m_checking`; without a finding the flag
    // stays set for the next change.
    connect(&m_connection, &MacFocus::statusChanged, m_status, [this] {
        Ui::setText(m_status, m_connection.status());
        // The status alone often reads as before the check: say what was found, and where.
        if (!m_checking || !m_connection.lastCheck())
            return;
        m_checking = false;
        Ui::setText(m_finding, findingText(*m_connection.lastCheck(), m_folder));
        m_finding->setVisible(true);
    });
}

// The cases are tested in order: listing failed, both found, neither found, then exactly one. For
// example, `on` true and `off` false gives "Found <on shortcut>; <off shortcut> is missing from
// <folder>."
QString MacFocusSetup::findingText(const MacFocus::Finding &finding, const QString &folder)
{
    if (!finding.listed)
        return QStringLiteral("Couldn’t list the shortcuts in %1.").arg(folder);
    if (finding.on && finding.off)
        return QStringLiteral("Found both; switching works.");
    if (!finding.on && !finding.off)
        return QStringLiteral("No Focus shortcuts in %1.").arg(folder);
    // Reached only when exactly one of `on` and `off` is set, so `finding.on` alone decides which
    // name was found and which is missing.
    const QString &found = finding.on ? MacFocus::kOnShortcut : MacFocus::kOffShortcut;
    const QString &missing = finding.on ? MacFocus::kOffShortcut : MacFocus::kOnShortcut;
    return QStringLiteral("Found %1; %2 is missing from %3.").arg(found, missing, folder);
}

// Opening is tried only after the folder has been prepared. Each call rewrites and re-shows or
// hides the label, so a success after a failure clears the old sentence.
void MacFocusSetup::openFolder()
{
    QString problem;
    if (!ShortcutSamples::prepare(m_folder).ok())
        problem = QStringLiteral("Kelvo couldn’t create the shortcuts folder. Check that your "
                                 "home folder can be written to.");
    else if (!m_openUrl(QUrl::fromLocalFile(m_folder)).ok())
        problem = QStringLiteral("No file manager could open the folder. Copy its path above "
                                 "and open it yourself.");
    Ui::setText(m_openProblem, problem);
    m_openProblem->setVisible(!problem.isEmpty());
}
