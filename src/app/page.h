#pragma once

// The pages of the main window, in sidebar order. The store publishes the one shown.
enum class Page {
    today,
    reminders,
    focus,
    character,
    calendar,
    journal,
    insights,
    settings,
};
