#pragma once

#include "locale/AppLanguage.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/document/KeptResults.h"
#include "model/calendar/Clock.h"
#include "model/assets/HistoryPeriod.h"
#include "model/assets/PriceTexts.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::currency {
struct FxRates;
}

// What the assets page shows about the holdings, derived afresh from the document at each drawing:
// one item per asset and per debit line (wallets count as cash), the category totals, the grand
// total and how many holdings follow market prices. Nothing of it is stored. Pure; any thread.
namespace pennrook::model::categories {
struct CategoryLooks;
}  // namespace pennrook::model::categories

namespace pennrook::model::assets {

// One row of the assets page: an asset, or a debit line counted as cash.
struct AssetItem {
    QString id;  // the asset's id, or "debit-" and the line's id
    QString name;
    QString category;  // "cash" for a debit line
    double value = 0;  // base currency; a debit line's balance, possibly negative
    QString detail;    // one line of secondary text
    std::optional<Asset> asset;
    std::optional<QString> lineID;
    bool operator==(const AssetItem&) const = default;
};

struct AssetFigures {
    struct Category {
        QString key;
        double value = 0;
        int count = 0;
        bool operator==(const Category&) const = default;
    };

    QList<AssetItem> items;       // assets in document order, then debit lines in document order
    QList<Category> categories;   // largest total first
    double total = 0;             // every item, negative balances lowering it
    int autoPriced = 0;           // assets valued from market prices
    bool operator==(const AssetFigures&) const = default;
};

// What the detail lines are written with.
struct AssetFigureWords {
    PricingWords words;
    pennrook::currency::MoneyDisplay display;
};

// The wallets' balances of the last figures, kept for the next ones: a wallet whose line (its
// history compares at once while it is shared) and rates are as they were is not summed again. The
// assets page's is kept in the account's `KeptResultsOwner` (main thread): it outlives the page, so
// that a page made after a change elsewhere in the document reads the balances instead of summing
// every wallet's history again.
class WalletBalanceMemo {
public:
    double balance(const CreditLine& line, const pennrook::currency::FxRates& rates);
    // Forgets the wallets not asked for since the last call.
    void settle() { m_balances.settle(); }
    // Whether any balance is kept.
    bool holds() const { return m_balances.holds(); }

private:
    pennrook::currency::FxRates m_rates;
    KeptPerItem<QString, CreditLine, double> m_balances;
};

// With a memo, the wallets' balances are taken from it where they did not change.
AssetFigures assetFigures(const AppData* document, const pennrook::currency::FxRates& rates, const AssetFigureWords& words,
                          const calendar::Clock& clock = calendar::Clock::system(), WalletBalanceMemo* memo = nullptr);

// A debit line as a cash item, valued at today's rates.
AssetItem debitCardItem(const CreditLine& line, const pennrook::currency::FxRates& rates, locale::AppLanguage language,
                        WalletBalanceMemo* memo = nullptr);

// The items of one category, largest first; equal values keep their order among the items.
QList<AssetItem> categoryItems(const AssetFigures& figures, const QString& key);
// The same, pointing into `figures` (for as long as it stands unchanged): nothing is copied.
QList<const AssetItem*> categoryItemsIn(const AssetFigures& figures, const QString& key);

// Past periods' category totals, kept while the document's history is the very list they were
// worked out from (a redraw after a change elsewhere goes over the history no more).
struct PastPeriodKey {
    QString key;
    SameList<QList<AssetCategorySnapshot>> history;
    bool operator==(const PastPeriodKey&) const = default;
};
using PastPeriodValues = KeptResults<PastPeriodKey, std::optional<QList<std::pair<QString, double>>>>;

// The category totals of a period ("yyyy-MM" or "yyyy"): the live figures for the current period,
// else each owner's latest recorded day in it; nothing without a document or a recorded day.
// `kept`, when given, keeps the past periods' totals.
std::optional<QList<std::pair<QString, double>>> categoryValues(const AssetFigures& figures, const AppData* document,
                                                                const QString& key, const QString& currentKey,
                                                                PastPeriodValues* kept = nullptr);

// The summary of one month or year: its total over every category whatever the sign, the total of
// the period before when snapshots give one, and the categories above zero that divide the total
// in the share bar, in the order of the period's values.
struct AssetPeriodSummary {
    double total = 0;
    std::optional<QString> previousKey;
    std::optional<double> previousTotal;
    QList<std::pair<QString, double>> shares;
    double sharesTotal = 0;
    // The change against the period before; none without a previous total above zero, where a
    // percentage would mean nothing.
    std::optional<double> change() const;
    bool operator==(const AssetPeriodSummary&) const = default;
};
AssetPeriodSummary assetPeriodSummary(const AssetFigures& figures, const AppData* document, const QString& key,
                                      HistoryPeriod period, const QString& currentKey, PastPeriodValues* kept = nullptr);

// "+Rp1,000 (+5.0%)" with the amount and the bracketed percentage each in its own direction
// isolate; no sign when nothing changed.
QString assetPeriodChangeText(double change, double previousTotal, const pennrook::currency::MoneyDisplay& display);

// The line under a hand-valued asset's name: the first non-empty line of its notes, trimmed of
// spaces and tabs, else its category's label.
QString assetNoteLine(const Asset& asset, locale::AppLanguage language, const categories::CategoryLooks& looks);
// The line under an open hand-valued card: when it was updated, and that its value is typed.
QString assetManualNote(const Asset& asset, const calendar::Clock& clock = calendar::Clock::system());

}  // namespace pennrook::model::assets
