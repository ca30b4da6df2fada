#pragma once

namespace pennrook::app {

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
