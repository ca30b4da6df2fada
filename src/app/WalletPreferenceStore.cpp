/*
 * Loads and saves the wallet pages' four choices, each under its own preference key. Loading falls
 * back choice by choice, so one unusable value leaves the other three intact; storing compares two
 * snapshots field by field.
 */
#include "app/WalletPreferenceStore.h"

#include "platform/UserDefaults.h"

namespace pennrook::app {

using model::cards::CardStackStyle;
using model::cards::WalletDisplay;
using model::cards::WalletPreferences;
using model::cards::WalletSort;

WalletPreferences loadWalletPreferences(const platform::UserDefaults& d)
{
    WalletPreferences p;
    p.statsHidden = d.boolValue(WalletPreferenceKeys::statsHidden, false);
    // A text the conversion does not know gives none, and value_or() supplies the default: compact
    // here, mostUsed and stack below.
    p.style = model::cards::stackStyleFromRaw(d.stringValue(WalletPreferenceKeys::style, QString()))
                  .value_or(CardStackStyle::compact);
    p.sort = model::cards::sortFromRaw(d.stringValue(WalletPreferenceKeys::sort, QString())).value_or(WalletSort::mostUsed);
    p.display = model::cards::displayFromRaw(d.stringValue(WalletPreferenceKeys::display, QString()))
                    .value_or(WalletDisplay::stack);
    return p;
}

void storeWalletPreferences(platform::UserDefaults& d, const WalletPreferences& before, const WalletPreferences& after)
{
    // The comparison is with `before`, not with the stored value: when only the style differs, one
    // key is written.
    if (after.statsHidden != before.statsHidden) d.setBool(WalletPreferenceKeys::statsHidden, after.statsHidden);
    if (after.style != before.style) d.setString(WalletPreferenceKeys::style, model::cards::stackStyleRawValue(after.style));
    if (after.sort != before.sort) d.setString(WalletPreferenceKeys::sort, model::cards::walletRawValue(after.sort));
    if (after.display != before.display)
        d.setString(WalletPreferenceKeys::display, model::cards::walletRawValue(after.display));
}

}  // namespace pennrook::app
