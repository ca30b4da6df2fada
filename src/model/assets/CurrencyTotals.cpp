/*
 * Adds wallet rows and assets up into one row per upper-cased or price currency, with two running
 * sums: a value that all rows share for ranking, and an amount in the row's own currency. Both
 * sums are keyed by code beside an ordered list of codes, which drives the final pass before
 * sorting.
 */
#include "model/assets/CurrencyTotals.h"

#include "locale/BaseCurrency.h"

#include <algorithm>

namespace pennrook::model::assets {

QString effectiveCurrency(const Asset& asset, const QString& mainCode)
{
    const QString M = mainCode.toUpper();
    const QString P = asset.priceCurrency();
    const bool currencyHolding = asset.instrument && asset.instrument->kind == InstrumentKind::fx;
    if (P == M || (P == locale::baseCurrencyCode() && !currencyHolding)) return M;
    return P;
}

QList<CurrencyTotal> currencyTotals(const QList<Asset>& assets, const QList<CurrencyTotal>& extra, const QString& mainCode,
                                    double mainAmount)
{
    const QString M = mainCode.toUpper();
    // Insertion order is kept only for determinism; the final order is set by the sort below.
    QList<QString> order{M};
    QHash<QString, double> values{{M, mainAmount}};
    QHash<QString, double> amounts{{M, mainAmount}};
    const auto touch = [&](const QString& c) {
        if (!values.contains(c)) order.append(c);
    };
    for (const CurrencyTotal& row : extra) {
        const QString c = row.currency.toUpper();
        // This must come before the additions: operator[] creates a missing entry, after which the
        // code would look known and never reach the list.
        touch(c);
        values[c] += row.value;
        amounts[c] += c == M ? row.value : row.amount;
    }
    for (const Asset& asset : assets) {
        const QString E = effectiveCurrency(asset, M);
        touch(E);
        values[E] += asset.value;
        // An asset without a native amount still adds its value, so a row can show an amount of 0
        // and a value above 0.
        amounts[E] += E == M ? asset.value : asset.nativeAmount().value_or(0);
    }

    QList<CurrencyTotal> rows;
    for (const QString& c : order) {
        const CurrencyTotal row{c, amounts.value(c, 0), values.value(c)};
        // Either figure keeps a row.
        if (c == M || row.value != 0 || row.amount != 0) rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&M](const CurrencyTotal& a, const CurrencyTotal& b) {
        if ((a.currency == M) != (b.currency == M)) return a.currency == M;
        if (a.value != b.value) return a.value > b.value;
        return a.currency < b.currency;
    });
    return rows;
}

}  // namespace pennrook::model::assets
