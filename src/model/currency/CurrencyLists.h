#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/assets/PriceRecords.h"
#include "model/document/KeptResults.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}
namespace pennrook::platform {
class UserDefaults;
}

// Which currencies the application offers and shows, and the wallets' balances per currency.
namespace pennrook::model::currency {

// What the lists depend on besides the document: the display currency as money text uses it (the
// chosen one when a rate for it is known, else "IDR") and the chosen one as stored; the callers
// hold the current values.
struct DisplayCodes {
    QString display;  // upper case
    QString setting;  // as the user chose it, any letter case
};

// The currencies the document and the display settings use: card and entry currencies, the main
// currency, the display setting; without "IDR", without repeats, ascending.
QStringList currenciesInUse(const std::optional<AppData>& document, const QString& displaySetting);

// The codes offered by pickers: the display currency first, then the currencies in use, the own
// rates' codes (sorted), the added codes as stored, and "IDR" when a card is held in IDR; each
// text once (exact comparison, so "eur" and "EUR" are two).
QStringList availableCurrencyCodes(const std::optional<AppData>& document, const DisplayCodes& codes,
                                   const QStringList& added);
// The display currency, the currencies in use, then a fixed list of suggestions.
QStringList suggestedCurrencyCodes(const std::optional<AppData>& document, const DisplayCodes& codes);
// Whether the user works with more than one currency: the document's or the display settings', or
// one the user added to their list besides the display currency (IDR added with USD shown offers
// the rupiah where an amount is typed).
bool usesMultipleCurrencies(const std::optional<AppData>& document, const DisplayCodes& codes, const QStringList& added = {});

// `currenciesInUse` and `availableCurrencyCodes` for a page that asks on every change of the
// document: the entries' currencies, which take a walk over all of them, are gathered once for each
// version of the entries and kept while it stands (an edit of a card leaves it as it was); the
// rest is read on each ask. Kept in the account's `KeptResultsOwner`; one thread.
class KeptCurrencyLists {
public:
    QStringList inUse(const std::optional<AppData>& document, const QString& displaySetting);
    QStringList available(const std::optional<AppData>& document, const DisplayCodes& codes, const QStringList& added);
    // How many times the entries were walked.
    int walks() const { return m_entryCodes.builds(); }

private:
    KeptResults<SameList<QList<SpendingEntry>>, QStringList> m_entryCodes{1};
};

// The codes the user added by hand, per local account ("signed-out" when nobody is signed in),
// stored joined by "," without any change of case or order.
QString addedCurrencyCodesKey(const QString& accountKeyOrSignedOut);
QStringList loadAddedCurrencyCodes(const platform::UserDefaults& defaults, const QString& accountKeyOrSignedOut);
void saveAddedCurrencyCodes(platform::UserDefaults& defaults, const QString& accountKeyOrSignedOut, const QStringList& codes);

// The balance of a wallet line in the base currency: its limit kept in its own currency valued at
// today's rate, less its spending at today's rate (the plain limit and sum without a rate).
double walletLineBalance(const CreditLine& line, const pennrook::currency::FxRates& rates);
// The balances of the lines kept without a currency or in the rates' main currency, added up.
double mainCurrencyWalletTotal(const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates);
// One row per line kept in another currency: its code, its balance in that currency and in IDR.
QList<assets::CurrencyTotal> foreignWalletTotals(const QList<CreditLine>& lines,
                                                       const pennrook::currency::FxRates& rates);

// The safety copy of the document written before an exact-currency switch: a backup archive named
// "before-<CODE>-<time with '-' for ':'>.json" in `folder` (created owner-only), written atomically
// and owner-only. False when the code is not three upper-case letters of the currency table (it
// becomes part of the file name), or when anything cannot be written. Backups are never deleted.
bool writeCurrencySwitchBackup(const AppData& document, const QString& code, const QString& folder,
                               const QDateTime& now = QDateTime::currentDateTimeUtc());
// The file name of such a backup, or nothing for a code that cannot be part of one.
std::optional<QString> currencySwitchBackupName(const QString& code, const QDateTime& now);

}  // namespace pennrook::model::currency
