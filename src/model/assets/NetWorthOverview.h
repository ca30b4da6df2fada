#pragma once

#include "model/document/AppDataFwd.h"
#include "model/assets/HistoryPeriod.h"
#include "model/categories/CategoryStyle.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {

struct CreditLineFigures;

namespace assets {

struct NetWorthParts;

// What the net-worth page shows: the present composition in three classes with one line per
// holding, wallet, card (or shared limit), mortgage and instalment plan; the class totals; the
// history by month or year; and the figure of the chosen period with its change. Everything is
// worked out from the document on demand. The class totals come from the document's own debt and
// asset figures (see NetWorth.h); the lines show what each record contributes as its page shows it,
// so the liabilities lines need not add up to their total (see `unlistedLiabilities`).
struct NetWorthOverview {
    enum class Classification { liquid, nonLiquid, liabilities };

    struct LineItem {
        QString id;
        QString icon;  // a symbol name
        categories::AdaptiveHex color;
        QString label;
        QString sublabel;
        double value = 0;
        bool operator==(const LineItem&) const = default;
    };

    struct Point {
        QString key;  // "yyyy-MM" or "yyyy"
        double value = 0;
        bool operator==(const Point&) const = default;
    };

    struct Totals {
        double liquid = 0;
        double nonLiquid = 0;
        double liabilities = 0;
        bool operator==(const Totals&) const = default;
    };

    // The chosen period's figure; with the point before it when there is one, and the change
    // against it when that point is not 0.
    struct HeaderFigure {
        double figure = 0;
        std::optional<double> changePercent;
        std::optional<QString> previousKey;
        double previousValue = 0;
        bool operator==(const HeaderFigure&) const = default;
    };

    // The lines name, draw and colour categories in `language` with `looks`.
    // Liquid holdings (by exact category key), then every wallet with its balance; largest first.
    static QList<LineItem> liquidItems(const AppData& data, const pennrook::currency::FxRates& rates,
                                       locale::AppLanguage language, const categories::CategoryLooks& looks);
    // The same, taking the wallet balances the document's `netWorthParts` already hold.
    static QList<LineItem> liquidItems(const AppData& data, const NetWorthParts& parts,
                                       const pennrook::currency::FxRates& rates, locale::AppLanguage language,
                                       const categories::CategoryLooks& looks);
    // Every other holding, largest first.
    static QList<LineItem> nonLiquidItems(const AppData& data, locale::AppLanguage language,
                                          const categories::CategoryLooks& looks);
    // Cards and pay-later or personal-loan lines with what they block, a shared limit group once
    // (its first line speaks for it); mortgages; instalment plans not charged to such a line (those
    // are in the line's figure already). Largest first.
    static QList<LineItem> liabilityItems(const AppData& data, const CreditLineFigures& figures,
                                          locale::AppLanguage language, const categories::CategoryLooks& looks);
    // Largest value first; equal values keep their order.
    static void sortByValue(QList<LineItem>& items);

    static Totals totals(const AppData& data, const pennrook::currency::FxRates& rates);
    static double liveNetWorth(const AppData& data, const pennrook::currency::FxRates& rates);
    // Both from the sums worked out once (a drawing of the page shows both).
    static Totals totals(const NetWorthParts& parts);
    static double liveNetWorth(const NetWorthParts& parts);

    // How much the liabilities total differs from the sum of its lines: the total counts each card's
    // used limit, the lines show what the card blocks. None when they agree (to the cent).
    static std::optional<double> unlistedLiabilities(double liabilitiesTotal, const QList<LineItem>& liabilityItems);

    // One point per period key of the stored snapshots, oldest first: each owner's latest snapshot
    // in the period, summed; the current period always, with the live figure.
    static QList<Point> points(const AppData& data, HistoryPeriod period, const QString& currentKey, double liveNetWorth);

    // The chosen month or year, else the current one.
    static QString activeKey(HistoryPeriod period, const std::optional<QString>& selectedMonth,
                             const std::optional<QString>& selectedYear, const calendar::Clock& clock = calendar::Clock::system());

    // The figure of the point of `activeKey` and its change; the live figure when no point has it.
    static HeaderFigure headerFigure(const QList<Point>& points, const QString& activeKey, double liveNetWorth);

    // The change shows its direction by symbol and colour only; a move under 0.05% is flat.
    enum class Direction { up, down, flat };
    static Direction changeDirection(double percent);
    // The magnitude with one decimal ("12.3%").
    static QString changePercentText(double percent);
    // An amount as a sign and the money text of its magnitude, kept in order inside right-to-left
    // text: "-" below zero, "+" above it when `plusSign`, nothing at zero.
    static QString signedMoneyText(double amount, bool plusSign);
};

}  // namespace assets

}  // namespace pennrook::model
