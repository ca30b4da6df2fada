#pragma once

#include "model/cards/WalletOrder.h"

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::app {

// The wallet pages' remembered choices in the preferences, one key each for all card pages. A
// stored text that names no case, or a value of another type, reads as the default.
struct WalletPreferenceKeys {
    static inline const QString statsHidden = QStringLiteral("cards.statsHidden");
    static inline const QString style = QStringLiteral("cards.stackStyle");
    static inline const QString sort = QStringLiteral("mac.walletSort");
    static inline const QString display = QStringLiteral("mac.walletDisplay");
};

model::cards::WalletPreferences loadWalletPreferences(const platform::UserDefaults& defaults);
// Writes the choices that `after` changed from `before`, and only those: every card page holds its
// own copy, so a page never writes back what another page chose meanwhile.
void storeWalletPreferences(platform::UserDefaults& defaults, const model::cards::WalletPreferences& before,
                            const model::cards::WalletPreferences& after);

}  // namespace pennrook::app
