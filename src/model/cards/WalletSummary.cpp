/*
 * Totals up a page's lines for the summary figures, splits a debit balance by currency, and turns
 * a used amount into a percentage and a tone. The compute step first picks balance mode or limit
 * mode, and that choice decides which lines count and which figure fields are added. Figures come
 * from the map passed in, keyed by line id, while balances without a figure are worked out from
 * the line at the given rates. Nothing is stored between calls.
 */
#include "model/cards/WalletSummary.h"

#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "locale/Localize.h"

#include <QtCore/QMap>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace pennrook::model::cards {

namespace {

bool isDebit(const CreditLine& line) { return line.type == CreditLineType::debitCard; }

}  // namespace

// Both terms are taken at the same rates, so the difference is one amount in base currency. It
// goes below zero when the transactions exceed the limit.
double balanceToday(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return baseLimit(line, rates) - totalAtCurrentRate(line, rates);
}

WalletSummaryFigures WalletSummaryFigures::compute(WalletKind kind, const QList<CreditLine>& lines, const FigureMap& byID,
                                                   const pennrook::currency::FxRates& rates, const QString& displayCode)
{
    QList<CreditLine> cashWallets;
    for (const CreditLine& line : lines)
        if (isCashWallet(line)) cashWallets.append(line);
    // A page other than debit switches to balance mode only when it has lines and all of them are
    // cash wallets. Two wallets and no loan give a balance; two wallets and one loan give a limit
    // with the wallets reported apart. An empty page stays in limit mode with zero totals.
    const bool balanceMode = kind == WalletKind::debit || (!cashWallets.isEmpty() && cashWallets.size() == lines.size());

    WalletSummaryFigures s;
    if (balanceMode) {
        for (const CreditLine& line : lines) {
            if (!isDebit(line)) continue;
            const auto it = byID.constFind(line.id);
            // A line without a figure adds nothing to the total or the used part.
            if (it == byID.constEnd()) continue;
            s.total += it->debitMonthStart;
            s.used += it->debitMonthUsed;
        }
        s.totalLabel = locale::localize(u"cards.totalBalance");
        s.parts = currencyParts(lines, byID, rates, displayCode);
    } else {
        QSet<QString> seenGroups;
        for (const CreditLine& line : lines) {
            if (isDebit(line)) continue;
            if (line.sharedLimitGroupId) {
                // The shared limit is one sum of money, so adding it for each card would inflate
                // the total. Two cards sharing a limit of 500 add 500, not 1000.
                if (seenGroups.contains(*line.sharedLimitGroupId)) continue;
                seenGroups.insert(*line.sharedLimitGroupId);
            }
            const auto it = byID.constFind(line.id);
            if (it == byID.constEnd()) continue;
            s.total += it->limit;
            s.used += it->blocked;
        }
        s.totalLabel = locale::localize(u"cards.totalLimit");
        // The loop above skips debit lines, so cash is reported beside the limit and is not part
        // of the total. The field stays unset when the page has no cash wallet.
        if (!cashWallets.isEmpty()) s.cash = cashTotal(cashWallets, rates);
    }
    // Not clamped: a total of 100 with 120 used leaves -20.
    s.remaining = s.total - s.used;
    return s;
}

double WalletSummaryFigures::cashTotal(const QList<CreditLine>& cashWallets, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    for (const CreditLine& line : cashWallets) sum += balanceToday(line, rates);
    return sum;
}

// Groups the debit lines by upper-case currency code, keeping two sums for each: the base amount,
// which orders the groups and fills the value, and the amount in the group's own currency, which
// is only for display.
QList<WalletCurrencyPart> WalletSummaryFigures::currencyParts(const QList<CreditLine>& lines, const FigureMap& byID,
                                                              const pennrook::currency::FxRates& rates, const QString& displayCode)
{
    const QString mainCode = displayCode.toUpper();
    struct Group {
        double amount = 0;  // in the group's currency
        double base = 0;
        bool rateMissing = false;
    };
    QMap<QString, Group> groups;
    // Display-currency units per base unit, for lines kept in the base currency.
    const double displayFactor = mainCode == locale::baseCurrencyCode() ? 1.0 : pennrook::currency::displayRate();
    for (const CreditLine& line : lines) {
        if (!isDebit(line)) continue;
        const auto it = byID.constFind(line.id);
        // The figure's remaining amount wins when there is one; otherwise the balance is computed
        // here, so a line without a figure still has its share in the split.
        const double base = it != byID.constEnd() ? it->remaining : balanceToday(line, rates);
        QString code;
        double amount = base;
        bool missing = false;
        if (line.currency) {
            code = line.currency->toUpper();
            const auto rate = rates.currentRate(code);
            if (rate && *rate > 0)
                amount = base / *rate;
            else
                missing = code != locale::baseCurrencyCode();
        } else {
            code = rates.main;
            amount = base * displayFactor;
        }
        Group& g = groups[code];
        g.amount += amount;
        g.base += base;
        // One line without a rate marks the whole group, since a sum that mixes converted and
        // unconverted amounts could not be shown under the code.
        g.rateMissing = g.rateMissing || missing;
    }
    if (groups.size() < 2) return {};

    QList<QString> codes = groups.keys();
    // Codes are unique map keys, so the last comparison settles every tie and the order does not
    // vary between redraws.
    std::stable_sort(codes.begin(), codes.end(), [&](const QString& a, const QString& b) {
        const bool am = a == mainCode;
        const bool bm = b == mainCode;
        if (am != bm) return am;
        if (groups[a].base != groups[b].base) return groups[a].base > groups[b].base;
        return a < b;
    });
    QList<WalletCurrencyPart> parts;
    for (const QString& code : codes) {
        const Group& g = groups[code];
        WalletCurrencyPart part;
        part.code = code;
        part.value = g.base;
        if (g.rateMissing) {
            // Without a rate the amount in that currency is unknown: the base amount must not be
            // written under the foreign code, so the part shows its money in the main currency.
            part.shown = pennrook::currency::formatMoney(g.base);
        } else {
            part.shown = pennrook::currency::formatNativeMoney(code, g.amount);
            if (code != mainCode) part.main = pennrook::currency::formatMoney(g.base);
        }
        parts.append(part);
    }
    return parts;
}

int walletPercentUsed(double total, double used)
{
    if (!(total > 0)) return 0;
    const double ratio = used / total;
    // The negated comparison drops zero and negative use; the cap below then keeps the conversion
    // to int within 0 to 100. Use of 1 against 8 is 12.5 and gives 13.
    if (std::isnan(ratio) || !(ratio > 0)) return 0;
    return int(std::round(std::min(ratio, 1.0) * 100));
}

// Works on the unrounded ratio, so tone and percentage can part at a limit: 79.6 of 100 reads as
// 80 percent but is still accent, while 80 of 100 is red. Exactly half is already accent.
UsageTone usageTone(double total, double used)
{
    if (!(total > 0)) return UsageTone::green;
    const double ratio = used / total;
    if (std::isnan(ratio) || !(ratio > 0)) return UsageTone::green;
    if (ratio >= 0.8) return UsageTone::red;
    if (ratio >= 0.5) return UsageTone::accent;
    return UsageTone::green;
}

}  // namespace pennrook::model::cards
