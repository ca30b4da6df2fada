/*
 * Gathers assets and debit cards into one list of items, then derives category totals, category
 * rows, period comparisons and short texts. assetFigures makes the pass over the document, and the
 * category and period functions read its result; for a period other than the current one they go
 * to the document's category history instead. A caller may hand in a WalletBalanceMemo and a
 * PastPeriodValues to keep work between calls; without them, balances and past breakdowns are
 * computed afresh.
 */
#include "model/assets/AssetFigures.h"

#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/NetWorth.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

// The detail of a hand-priced asset without notes reads nothing of it but its update stamp: the
// details already made in one pass are kept by the stamp and the moment they were made at (a
// thousand assets updated on a few days make a few texts, not a thousand).
struct UpdatedDetailKey {
    QString updatedAt;
    // Part of the key because the text is made from this moment too. The clock is read anew for
    // each such asset, so only those handled in the same millisecond share a text.
    qint64 now = 0;
    bool operator==(const UpdatedDetailKey&) const = default;
};

size_t qHash(const UpdatedDetailKey& key, size_t seed = 0) { return qHashMulti(seed, key.updatedAt, key.now); }

using UpdatedDetails = QHash<UpdatedDetailKey, QString>;

QString assetItemDetail(const Asset& asset, const pennrook::currency::FxRates& rates, const AssetFigureWords& words,
                        const calendar::Clock& clock, UpdatedDetails& updatedDetails)
{
    // Tested first: for an auto-priced asset the notes are not looked at here. Otherwise notes
    // win, and blank ones fall through to the update text.
    if (asset.isAutoPriced()) return assetCardSubtitle(asset, rates, words.words, clock, words.display);
    if (asset.notes) {
        const QString notes = asset.notes->trimmed();
        if (!notes.isEmpty()) return notes;
    }
    const QDateTime now = clock.now();
    UpdatedDetailKey key{asset.updatedAt, now.toMSecsSinceEpoch()};
    if (const auto kept = updatedDetails.constFind(key); kept != updatedDetails.cend()) return *kept;
    const QString when = priceUpdatedText(asset.updatedAt, words.words, now, clock.timeZone());
    return *updatedDetails.insert(std::move(key), locale::localize(u"mac.updatedOn", {{u"date", when}}));
}

}  // namespace

double WalletBalanceMemo::balance(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    if (!(rates == m_rates)) {
        m_balances.clear();
        m_rates = rates;
    }
    // A matching id is not enough: the kept line must also compare equal to the present one, so an
    // edited line is summed again.
    if (const double* kept = m_balances.findMatching(line.id, [&](const CreditLine& summed) { return summed == line; }))
        return *kept;
    return m_balances.keep(line.id, line, walletBalance(line, rates));
}

AssetItem debitCardItem(const CreditLine& line, const pennrook::currency::FxRates& rates, locale::AppLanguage language,
                        WalletBalanceMemo* memo)
{
    AssetItem item;
    // The prefix keeps a card apart from an asset with the same id in the shared list; line "7"
    // becomes "debit-7", while lineID keeps the plain id.
    item.id = QStringLiteral("debit-") + line.id;
    item.name = displayName(line);
    item.category = QStringLiteral("cash");
    item.value = memo ? memo->balance(line, rates) : walletBalance(line, rates);
    item.lineID = line.id;
    if (isCashWallet(line)) item.detail = categories::typeLabel(line, language);
    else if (line.last4) item.detail = locale::localize(u"mac.debitCardLast4", {{u"last4", *line.last4}});
    else item.detail = locale::localize(u"assets.debitCardSubtitle");
    return item;
}

AssetFigures assetFigures(const AppData* document, const pennrook::currency::FxRates& rates, const AssetFigureWords& words,
                          const calendar::Clock& clock, WalletBalanceMemo* memo)
{
    AssetFigures out;
    if (!document) return out;
    out.items.reserve(document->assets.size() + document->creditLines.size());
    // Lives for one call only: its key holds neither language nor time zone, so texts kept longer
    // could be stale.
    UpdatedDetails updatedDetails;
    for (const Asset& asset : document->assets) {
        AssetItem item;
        item.id = asset.id;
        item.name = asset.name;
        item.category = asset.category;
        item.value = asset.value;
        item.detail = assetItemDetail(asset, rates, words, clock, updatedDetails);
        item.asset = asset;
        out.items.append(std::move(item));
        if (asset.isAutoPriced()) ++out.autoPriced;
    }
    for (const CreditLine& line : document->creditLines)
        if (line.type == CreditLineType::debitCard) out.items.append(debitCardItem(line, rates, words.words.language, memo));
    if (memo) memo->settle();

    // Maps a category to its index in out.categories. Indexes survive the list growing, but the
    // sort below makes them wrong. Items cash 100, stocks 300, cash 50 give cash 150 with count 2
    // and stocks 300 with count 1, total 450; the sort then puts stocks first.
    QHash<QString, qsizetype> at;
    for (const AssetItem& item : std::as_const(out.items)) {
        out.total += item.value;
        const auto it = at.constFind(item.category);
        if (it == at.cend()) {
            at.insert(item.category, out.categories.size());
            out.categories.append({item.category, item.value, 1});
        } else {
            AssetFigures::Category& c = out.categories[*it];
            c.value += item.value;
            ++c.count;
        }
    }
    std::stable_sort(out.categories.begin(), out.categories.end(),
                     [](const AssetFigures::Category& a, const AssetFigures::Category& b) { return a.value > b.value; });
    return out;
}

// The pointers lead into figures.items, so `figures` must outlive the rows and its items must stay
// unchanged; categoryItems copies them for use beyond that.
QList<const AssetItem*> categoryItemsIn(const AssetFigures& figures, const QString& key)
{
    QList<const AssetItem*> rows;
    for (const AssetItem& item : figures.items)
        if (item.category == key) rows.append(&item);
    std::stable_sort(rows.begin(), rows.end(), [](const AssetItem* a, const AssetItem* b) { return a->value > b->value; });
    return rows;
}

QList<AssetItem> categoryItems(const AssetFigures& figures, const QString& key)
{
    QList<AssetItem> rows;
    const QList<const AssetItem*> in = categoryItemsIn(figures, key);
    rows.reserve(in.size());
    for (const AssetItem* item : in) rows.append(*item);
    return rows;
}

std::optional<QList<std::pair<QString, double>>> categoryValues(const AssetFigures& figures, const AppData* document,
                                                                const QString& key, const QString& currentKey,
                                                                PastPeriodValues* kept)
{
    // The current period is answered from the figures, even when there is no document; only other
    // periods need one.
    if (key == currentKey) {
        QList<std::pair<QString, double>> rows;
        rows.reserve(figures.categories.size());
        for (const AssetFigures::Category& c : figures.categories) rows.append({c.key, c.value});
        return rows;
    }
    if (!document) return std::nullopt;
    if (!kept) return assetCategoryBreakdown(*document, key);
    // The key carries the history along with the period, so that a breakdown is tied to the
    // history it was made from.
    return kept->get(PastPeriodKey{key, {document->assetCategoryHistory}},
                     [&](const PastPeriodKey&) { return assetCategoryBreakdown(*document, key); });
}

std::optional<double> AssetPeriodSummary::change() const
{
    // With no earlier total, or one that is zero, negative or NaN, there is no change to give; a
    // caller that formats only a present change thus never makes assetPeriodChangeText divide by
    // zero.
    if (!previousTotal || !(*previousTotal > 0)) return std::nullopt;
    return total - *previousTotal;
}

AssetPeriodSummary assetPeriodSummary(const AssetFigures& figures, const AppData* document, const QString& key,
                                      HistoryPeriod period, const QString& currentKey, PastPeriodValues* kept)
{
    AssetPeriodSummary s;
    const auto sum = [](const QList<std::pair<QString, double>>& rows) {
        double total = 0;
        for (const auto& row : rows) total += row.second;
        return total;
    };
    const auto rows = categoryValues(figures, document, key, currentKey, kept).value_or(QList<std::pair<QString, double>>{});
    s.total = sum(rows);
    // Only positive values become shares, so sharesTotal can exceed the total: cash -50 and stocks
    // 200 give total 150 and sharesTotal 200.
    for (const auto& row : rows)
        if (row.second > 0) {
            s.shares.append(row);
            s.sharesTotal += row.second;
        }
    s.previousKey = previousPeriodKey(key, period);
    if (s.previousKey)
        if (const auto before = categoryValues(figures, document, *s.previousKey, currentKey, kept)) s.previousTotal = sum(*before);
    return s;
}

QString assetPeriodChangeText(double change, double previousTotal, const pennrook::currency::MoneyDisplay& display)
{
    static const QChar isolate(0x2066);
    static const QChar pop(0x2069);
    // The sign is written here because formatMoney gets the absolute value: a change of -50 on 200
    // gives "-", the money text of 50, then -25 percent in brackets. The isolates keep each part
    // left to right inside right-to-left text.
    const QString sign = change > 0 ? QStringLiteral("+") : change < 0 ? QStringLiteral("-") : QString();
    return isolate + sign + pennrook::currency::formatMoney(std::fabs(change), display) + pop + u' ' + isolate + u'('
           + pricePercentText(change / previousTotal * 100.0) + u')' + pop;
}

QString assetNoteLine(const Asset& asset, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    if (asset.notes) {
        static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\\x{000B}\f\r\\x{0085}\\x{2028}\\x{2029}]"));
        // Empty parts are skipped, so two line breaks followed by "Gold bar" still give "Gold
        // bar". A first line of only spaces or tabs is not skipped: the loop ends there and the
        // category label is used.
        for (const QString& line : asset.notes->split(breaks, Qt::SkipEmptyParts)) {
            qsizetype from = 0;
            qsizetype to = line.size();
            while (from < to && (line[from] == u' ' || line[from] == u'\t')) ++from;
            while (to > from && (line[to - 1] == u' ' || line[to - 1] == u'\t')) --to;
            if (to > from) return line.mid(from, to - from);
            break;  // only the first line counts
        }
    }
    return categories::assetCategoryLabel(asset.category, language, looks);
}

QString assetManualNote(const Asset& asset, const calendar::Clock& clock)
{
    return locale::localize(u"mac.updatedOn", {{u"date", longDateText(asset.updatedAt, clock)}}) + QStringLiteral(" · ")
           + locale::localize(u"assets.manual");
}

}  // namespace pennrook::model::assets
