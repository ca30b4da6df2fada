/*
 * Shapes net worth for display: sorted item lists for each class, class totals, history points,
 * and a header figure with its change and text. Items and totals can be built from a
 * `NetWorthParts` worked out beforehand, which spares another walk through the wallets'
 * transactions. For the history, `points` puts the live figure in place of the current period's
 * recorded one, and `headerFigure` then looks up the active period in that list and compares it
 * with the point before it, so it depends on the order `points` produces. Nothing computed is kept
 * between calls.
 */
#include "model/assets/NetWorthOverview.h"

#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/assets/NetWorth.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

const QString& netWorthCardIcon()
{
    static const QString symbol = QStringLiteral("creditcard.and.123");
    return symbol;
}

NetWorthOverview::LineItem netWorthHoldingItem(const Asset& asset, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    return {asset.id,   categories::categoryIcon(categories::CategoryKind::asset, asset.category, looks),
            categories::categoryColor(asset.category, looks),
            asset.name, categories::assetCategoryLabel(asset.category, language, looks),
            asset.value};
}

QList<NetWorthOverview::LineItem> netWorthHoldingItems(const AppData& data, bool liquid, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    QList<NetWorthOverview::LineItem> items;
    // Comparing with the flag lets one loop serve both classes, and each holding falls into
    // exactly one of them.
    for (const Asset& a : data.assets)
        if (liquidAssetCategories().contains(a.category) == liquid) items.append(netWorthHoldingItem(a, language, looks));
    return items;
}

// The balance comes in as a callable, so both `liquidItems` overloads build the same list and
// differ only in whether a known balance is reused.
template <typename Balance>
QList<NetWorthOverview::LineItem> liquidItemsWith(const AppData& data, locale::AppLanguage language, const categories::CategoryLooks& looks, Balance&& balance)
{
    QList<NetWorthOverview::LineItem> items = netWorthHoldingItems(data, true, language, looks);
    for (const CreditLine& line : data.creditLines) {
        if (line.type != CreditLineType::debitCard) continue;
        // Wallets take the colour of "cash", the category their balances are also added to in the
        // category history.
        items.append({line.id, netWorthCardIcon(), categories::categoryColor(QStringLiteral("cash"), looks), displayName(line),
                      categories::typeLabel(line, language), balance(line)});
    }
    NetWorthOverview::sortByValue(items);
    return items;
}

}  // namespace

QList<NetWorthOverview::LineItem> NetWorthOverview::liquidItems(const AppData& data, const pennrook::currency::FxRates& rates,
                                                                 locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    return liquidItemsWith(data, language, looks, [&](const CreditLine& line) { return walletBalance(line, rates); });
}

QList<NetWorthOverview::LineItem> NetWorthOverview::liquidItems(const AppData& data, const NetWorthParts& parts,
                                                                 const pennrook::currency::FxRates& rates,
                                                                 locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    // A wallet the parts do not hold (parts of another document) is worked out afresh.
    return liquidItemsWith(data, language, looks, [&](const CreditLine& line) {
        const auto kept = parts.walletBalances.constFind(line.id);
        return kept != parts.walletBalances.cend() ? *kept : walletBalance(line, rates);
    });
}

QList<NetWorthOverview::LineItem> NetWorthOverview::nonLiquidItems(const AppData& data, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    QList<LineItem> items = netWorthHoldingItems(data, false, language, looks);
    sortByValue(items);
    return items;
}

QList<NetWorthOverview::LineItem> NetWorthOverview::liabilityItems(const AppData& data, const CreditLineFigures& figures,
                                                                    locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    QList<LineItem> items;
    QSet<QString> listedGroups;
    QSet<QString> borrowingLines;
    const categories::AdaptiveHex cardColor = categories::categoryColor(QStringLiteral("other"), looks);
    for (const CreditLine& line : data.creditLines) {
        if (line.type == CreditLineType::debitCard) continue;
        // Noted before the group check below. Otherwise a plan charged to the second line of a
        // group would not be recognised as covered and would be listed beside the group's balance.
        borrowingLines.insert(line.id);
        const double blocked = figures.byID.value(line.id).blocked;
        if (!line.sharedLimitGroupId) {
            items.append({line.id, netWorthCardIcon(), cardColor, displayName(line), categories::creditLineTypeLabel(rawTypeName(line.type), language),
                          blocked});
            continue;
        }
        // The group's lines share one balance: its first line speaks for all of them.
        const QString& group = *line.sharedLimitGroupId;
        if (listedGroups.contains(group)) continue;
        listedGroups.insert(group);
        // The first line's bank name stands in when no group record has this id.
        QString name = line.bankName;
        for (const SharedLimitGroup& g : data.sharedLimitGroups)
            if (g.id == group) {
                name = g.name;
                break;
            }
        // The item carries the group's id, not a line's, because it stands for all lines of the
        // group.
        items.append({group, netWorthCardIcon(), cardColor, name, categories::typeLabel(line, language), blocked});
    }
    for (const Mortgage& m : data.mortgages)
        items.append({m.id, QStringLiteral("building.columns.fill"), categories::categoryPalette().value(0), m.propertyName,
                      locale::localize(u"loans.mortgage"), m.remainingBalance});
    for (const Installment& i : data.installments) {
        // A plan charged to a card is part of what the card blocks.
        if (borrowingLines.contains(i.paymentCreditLineId.value_or(QString()))) continue;
        // What remains are plans paid from a wallet or tied to no known line, the same choice
        // `installmentDebt` makes, so that the list and the debt total cover the same plans.
        items.append({i.id, QStringLiteral("clock.arrow.circlepath"), categories::categoryPalette().value(6), i.name,
                      locale::localize(u"loans.installment"), i.remainingBalance});
    }
    sortByValue(items);
    return items;
}

void NetWorthOverview::sortByValue(QList<LineItem>& items)
{
    // Largest first. Being stable, the sort leaves items of equal value in the order they were
    // added, and an overdrawn wallet sinks below the positive amounts.
    std::stable_sort(items.begin(), items.end(), [](const LineItem& a, const LineItem& b) { return a.value > b.value; });
}

NetWorthOverview::Totals NetWorthOverview::totals(const AppData& data, const pennrook::currency::FxRates& rates)
{
    return totals(netWorthParts(data, rates));
}

NetWorthOverview::Totals NetWorthOverview::totals(const NetWorthParts& parts)
{
    // Liquid, other holdings and debt, in that order. The first two less the third give net worth,
    // apart from rounding in the last bits, because the holdings are summed there in one run.
    return {parts.liquid(), parts.otherHoldings, parts.debt()};
}

double NetWorthOverview::liveNetWorth(const NetWorthParts& parts)
{
    return parts.netWorth();
}

double NetWorthOverview::liveNetWorth(const AppData& data, const pennrook::currency::FxRates& rates)
{
    return netWorth(data, rates);
}

// The part of the debt total that the listed items do not explain: 1500 against items of 1200
// gives 300. The result is negative when the items add up to more than the total.
std::optional<double> NetWorthOverview::unlistedLiabilities(double liabilitiesTotal, const QList<LineItem>& liabilityItems)
{
    double listed = 0;
    for (const LineItem& item : liabilityItems) listed += item.value;
    const double difference = liabilitiesTotal - listed;
    // Sums of the same amounts in another order may differ in their last bits; a cent is the least
    // the money text can show.
    if (!std::isfinite(difference) || std::abs(difference) < 0.005) return std::nullopt;
    return difference;
}

QList<NetWorthOverview::Point> NetWorthOverview::points(const AppData& data, HistoryPeriod period,
                                                        const QString& currentKey, double liveNetWorth)
{
    QStringList dates;
    dates.reserve(data.netWorthHistory.size());
    for (const NetWorthSnapshot& s : data.netWorthHistory) dates.append(s.date);
    QStringList keys = historyPeriodKeys(dates, period, currentKey);
    // Puts earlier periods before later ones, the order in which `headerFigure` takes the element
    // in front as the previous period.
    std::reverse(keys.begin(), keys.end());
    // The history is read once for all the periods, not once a period.
    const QList<std::optional<double>> values = netWorthForPeriods(data, keys);
    QList<Point> points;
    points.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // `values` matches `keys` by index. The current period takes the live figure even when one
        // is recorded, since the document may have changed after that entry. A past period without
        // entries gets no point, so a gap does not show as 0.
        if (keys[i] == currentKey) {
            points.append({keys[i], liveNetWorth});
        } else if (values[i]) {
            points.append({keys[i], *values[i]});
        }
    }
    return points;
}

QString NetWorthOverview::activeKey(HistoryPeriod period, const std::optional<QString>& selectedMonth,
                                   const std::optional<QString>& selectedYear, const calendar::Clock& clock)
{
    // Only the selection of the shown period type counts: a chosen month has no effect on the
    // yearly view.
    const std::optional<QString>& chosen = period == HistoryPeriod::yearly ? selectedYear : selectedMonth;
    return chosen ? *chosen : currentPeriodKey(period, clock);
}

NetWorthOverview::HeaderFigure NetWorthOverview::headerFigure(const QList<Point>& points, const QString& activeKey,
                                                              double liveNetWorth)
{
    const auto at = std::find_if(points.cbegin(), points.cend(), [&](const Point& p) { return p.key == activeKey; });
    // A period without a point shows the live figure and no comparison.
    if (at == points.cend()) return {liveNetWorth, std::nullopt, std::nullopt, 0};
    HeaderFigure header{at->value, std::nullopt, std::nullopt, 0};
    if (at == points.cbegin()) return header;
    // This is the previous point, not necessarily the previous calendar period: with points for
    // January and April only, April is compared with January. If the previous value is 0, it is
    // still reported but the percentage stays 0, as there is nothing to divide by.
    const Point& previous = *(at - 1);
    header.previousKey = previous.key;
    header.previousValue = previous.value;
    // Against the magnitude: from -1,000,000 to -500,000 is a rise of 50%.
    if (previous.value != 0) header.changePercent = (at->value - previous.value) / std::abs(previous.value) * 100;
    return header;
}

NetWorthOverview::Direction NetWorthOverview::changeDirection(double percent)
{
    // The band matches the one decimal of `changePercentText`: a change of 0.04 prints as "0.0%"
    // and counts as flat, while 0.06 prints as "0.1%" and counts as up.
    return percent > 0.05 ? Direction::up : percent < -0.05 ? Direction::down : Direction::flat;
}

QString NetWorthOverview::changePercentText(double percent)
{
    // The sign is dropped, so -12.34 gives "12.3%"; the direction has to be shown separately.
    return QString::asprintf("%.1f%%", std::abs(percent));
}

QString NetWorthOverview::signedMoneyText(double amount, bool plusSign)
{
    // Zero gets no sign, even when a plus sign is asked for.
    const QString sign = amount < 0 ? QStringLiteral("-") : amount > 0 && plusSign ? QStringLiteral("+") : QString();
    // The amount is formatted without its sign so that the sign stands before the whole money
    // text. The two characters are Unicode's left-to-right isolate and its end mark, which keep
    // the sign in front when the text sits in a right-to-left sentence.
    return QChar(0x2066) + sign + pennrook::currency::formatMoney(std::abs(amount)) + QChar(0x2069);
}

}  // namespace pennrook::model::assets
