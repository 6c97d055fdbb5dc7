// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/time/instant.h"
#include "ui/window/page_context.h"

class QDialog;
class QWidget;
struct Reminder;

// What the window builds from a page's folder besides the page: declared here, below
// the pages, and defined in the folder that owns each (as the page table's factories
// are), so the window includes no page's header.
namespace WindowParts
{

// The reminder editor sheet on `reminder` over `window`, window-modal and not blocking;
// a save goes to the store, and the sheet deletes itself when closed (reminders/).
QDialog *openReminderEditor(QWidget *window, PageStore store, const Reminder &reminder);

// The day's priorities sheet for the day of `day` over `parent`, window-modal and not
// blocking; it tells today from another day by the store's clock, a save goes to the
// store, and the sheet deletes itself when closed (today/).
QDialog *openPriorityEditor(QWidget *parent, PageStore store, Instant day);

// The first-run screen the window shows until onboarding is complete (settings/).
QWidget *createOnboarding(PageStore store, const PageServices &services);

} // namespace WindowParts
