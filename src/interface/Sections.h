#pragma once

namespace pennrook::app {

// The pages of the administration console; none on the model means the personal pages are shown.
enum class AdminPage { overview, users, downloads, retention, revenue, transactions, alerts, settings, feedback, testers, errors };

// The sections of the settings window.
enum class SettingsSection {
    account,
    security,
    partner,
    categories,
    cardList,
    dataTransfer,
    autoPrices,
    widgets,
    appearance,
    currency,
    language,
    notifications,
    about,
};

}  // namespace pennrook::app
