/*
 * Turns dates into period keys and sums entry lists into what the transactions page shows. Keys
 * are plain text, such as 2024-08, 2024-Q3 or 2024, so within one period type comparing the text
 * compares the time. Key lists run newest first and the stepping functions depend on that, while
 * month lists run oldest first. The sums take entries chosen by the caller, and some test the type
 * while others add whatever they are given. Nothing here keeps state between calls apart from the
 * constant list of period types.
 */
#include "model/transactions/TransactionsPeriods.h"

#include "currency/MoneyText.h"
#include "model/calendar/DayNumbers.h"
#include "model/spending/SpendingHeatmap.h"
#include "locale/BaseCurrency.h"
#include "locale/FigureTexts.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pennrook::model::transactions {

namespace {

// Equal to half of the last digit shown: a change of 0.04 prints as 0.0% and so gets the flat
// symbol, not an arrow.
constexpr double kFlatChange = 0.05;  // per cent

}  // namespace

const QList<TxPeriodType>& allPeriodTypes()
{
    // `periodTypeFromRaw` searches this list, so a type left out of it could not be read back from
    // its stored text.
    static const QList<TxPeriodType> all{TxPeriodType::month, TxPeriodType::quarter, TxPeriodType::year};
    return all;
}

QString rawValue(TxPeriodType type)
{
    switch (type) {
    case TxPeriodType::month: return QStringLiteral("month");
    case TxPeriodType::quarter: return QStringLiteral("quarter");
    case TxPeriodType::year: return QStringLiteral("year");
    }
    return QStringLiteral("month");
}

std::optional<TxPeriodType> periodTypeFromRaw(const QString& raw)
{
    for (TxPeriodType t : allPeriodTypes())
        if (rawValue(t) == raw) return t;
    return std::nullopt;
}

// A missing text and an unknown one both fall back to the month.
TxPeriodType periodTypeOrMonth(const std::optional<QString>& stored)
{
    return stored ? periodTypeFromRaw(*stored).value_or(TxPeriodType::month) : TxPeriodType::month;
}

// Accepts a day key or a month key, since only the first seven characters are read;
// `monthPeriodKeys` relies on this. A text that does not split into a year and a numeric month
// comes back as those seven characters instead of a quarter.
QString periodKeyForDay(TxPeriodType type, const QString& dayKey)
{
    const QString month = dayKey.left(7);
    switch (type) {
    case TxPeriodType::month: return month;
    case TxPeriodType::year: return month.left(4);
    case TxPeriodType::quarter: {
        const QStringList parts = month.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (parts.size() != 2) return month;
        bool ok = false;
        const int m = parts[1].toInt(&ok, 10);
        if (!ok) return month;
        // Integer division puts three months in each quarter: 2024-08 gives (8 - 1) / 3 + 1 = 3,
        // so 2024-Q3.
        return parts[0] + QStringLiteral("-Q") + QString::number((m - 1) / 3 + 1);
    }
    }
    return month;
}

// The way back from a period key to its months, oldest first, as `barsEndMonth` and
// `heatmapWindowEnd` expect when they take the first and last.
QStringList monthKeys(TxPeriodType type, const QString& periodKey)
{
    const QString year = periodKey.left(4);
    // Months are padded to two digits; without the zero, 2024-9 would sort after 2024-10.
    auto key = [&](int m) -> QString { return year + QStringLiteral("-%1").arg(m, 2, 10, QLatin1Char('0')); };
    switch (type) {
    case TxPeriodType::month: return {periodKey};
    case TxPeriodType::year: {
        QStringList out;
        for (int m = 1; m <= 12; ++m) out.append(key(m));
        return out;
    }
    case TxPeriodType::quarter: {
        bool ok = false;
        // The quarter is the key's last character: 2024-Q3 gives 3, so the months start at 3 * 2 +
        // 1 = 7. An ending that is no digit counts as the first quarter.
        int q = periodKey.isEmpty() ? 1 : periodKey.right(1).toInt(&ok, 10);
        if (!ok) q = 1;
        const int first = 3 * (q - 1) + 1;
        return {key(first), key(first + 1), key(first + 2)};
    }
    }
    return {periodKey};
}

QString periodLabel(TxPeriodType type, const QString& periodKey)
{
    switch (type) {
    case TxPeriodType::month: return locale::monthYearLabel(periodKey);
    case TxPeriodType::quarter: {
        const QStringList parts = periodKey.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        // Puts the quarter before the year, 2024-Q3 becoming Q3 2024; a key without exactly two
        // parts is shown as it is.
        return parts.size() == 2 ? parts[1] + QLatin1Char(' ') + parts[0] : periodKey;
    }
    case TxPeriodType::year: return periodKey;
    }
    return periodKey;
}

QSet<QString> entryPeriodKeys(TxPeriodType type, const QList<spending::SpendingDisplayEntry>& all)
{
    // Entries come newest first, so runs of one day are long: remember the last day seen instead
    // of re-deriving its key for every row.
    QSet<QString> keys;
    QStringView lastDay;
    for (const spending::SpendingDisplayEntry& e : all) {
        const QStringView day = QStringView(e.date()).left(10);
        // The first entry must never be skipped: an empty date would equal the still empty
        // `lastDay`, and the empty set shows that nothing was added yet.
        if (day == lastDay && !keys.isEmpty()) continue;
        lastDay = day;
        keys.insert(periodKeyForDay(type, e.date()));
    }
    return keys;
}

QSet<QString> monthPeriodKeys(TxPeriodType type, const QList<QString>& months)
{
    QSet<QString> keys;
    for (const QString& month : months) keys.insert(periodKeyForDay(type, month));
    return keys;
}

QStringList listedPeriodKeys(QSet<QString> keys, TxPeriodType type, const QString& today,
                             const std::optional<QString>& selected)
{
    // Today's period is listed even without entries, and so is the selected one; the set drops
    // them when entries already gave the same key.
    keys.insert(periodKeyForDay(type, today));
    if (selected) keys.insert(*selected);
    QStringList out(keys.cbegin(), keys.cend());
    // Descending text order is newest first, as 2024-Q1 sorts above 2023-Q4.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a > b; });
    return out;
}

QStringList listedPeriodKeys(TxPeriodType type, const QList<spending::SpendingDisplayEntry>& all, const QString& today,
                             const std::optional<QString>& selected)
{
    return listedPeriodKeys(entryPeriodKeys(type, all), type, today, selected);
}

QString shownPeriodKey(TxPeriodType type, const QStringList& keys, const std::optional<QString>& selected,
                       const QString& today)
{
    // A selection that is not in `keys` is ignored and today's period is shown instead.
    if (selected && keys.contains(*selected)) return *selected;
    return periodKeyForDay(type, today);
}

// In a newest-first list the older neighbour is one index further on and the newer one is one
// index back. With 2024-05, 2024-03, 2024-02, the steps from 2024-03 are 2024-02 and 2024-05;
// months that are not listed are passed over. A key that is not listed has no steps.
PeriodSteps periodSteps(const QStringList& keys, const QString& periodKey)
{
    PeriodSteps steps;
    const qsizetype i = keys.indexOf(periodKey);
    if (i < 0) return steps;
    if (i + 1 < keys.size()) steps.previous = keys[i + 1];
    if (i >= 1) steps.next = keys[i - 1];
    return steps;
}

std::optional<QString> olderListedKey(const QStringList& keys, const QString& periodKey)
{
    return periodSteps(keys, periodKey).previous;
}

// Unlike `olderListedKey`, this works for a period that is not in the list: the first smaller key
// is the nearest older one because the list runs newest first.
std::optional<QString> previousPeriodKey(const QStringList& keys, const QString& periodKey)
{
    for (const QString& k : keys)
        if (k != periodKey && k < periodKey) return k;
    return std::nullopt;
}

// Today's month held within the period: for the months of 2023 and a today in 2024-05 the result
// is 2023-12, and for a period still to come it is that period's first month.
QString barsEndMonth(const QStringList& periodMonths, const QString& todayMonth)
{
    if (periodMonths.isEmpty()) return todayMonth;
    if (todayMonth < periodMonths.first()) return periodMonths.first();
    if (todayMonth > periodMonths.last()) return periodMonths.last();
    return todayMonth;
}

PeriodChange periodChange(SpendingType type, double total, std::optional<double> previous)
{
    PeriodChange c;
    // Zero is treated like a missing value, as no percentage can be taken of it; the dash is
    // returned before `noComparison` is cleared.
    if (!previous || *previous == 0) {
        c.text = QString(QChar(0x2014));
        return c;
    }
    c.noComparison = false;
    // Dividing by the absolute value keeps the sign as the direction: from -50 to -25 is +50%, a
    // rise.
    c.percent = (total - *previous) / std::abs(*previous) * 100;
    if (c.percent > kFlatChange) c.symbol = QStringLiteral("arrow.up.right");
    else if (c.percent < -kFlatChange) c.symbol = QStringLiteral("arrow.down.right");
    else c.symbol = QStringLiteral("minus");
    // The text carries no sign; the symbol alone tells the direction.
    c.text = QString::asprintf("%.1f%%", std::abs(c.percent));
    const bool up = c.percent > kFlatChange;
    const bool down = c.percent < -kFlatChange;
    // A rise is good for income and bad for expense. Within the flat range neither flag is set.
    c.good = type == SpendingType::income ? up : down;
    c.bad = type == SpendingType::income ? down : up;
    return c;
}

double dayTotal(const QList<spending::SpendingDisplayEntry>& entries, SpendingType type, const QString& today)
{
    // A row of a plain day is today's when its day number is: two plain days are one text when
    // their numbers are equal. Other rows compare their texts.
    const qint64 todayNumber = calendar::plainDayNumber(today);
    double sum = 0;
    for (const spending::SpendingDisplayEntry& e : entries) {
        if (e.type != type) continue;
        const qint64 number = e.julianDay();
        // The numbers decide only when both days have one, 0 meaning none; otherwise the whole
        // date texts must be equal.
        if (todayNumber != 0 && number != 0 ? number == todayNumber : e.date() == today) sum += e.amount;
    }
    return sum;
}

// Adds every entry whatever its type, so the caller passes a list already narrowed to what is to
// be summed.
double amountSum(const QList<spending::SpendingDisplayEntry>& entries)
{
    double sum = 0;
    for (const spending::SpendingDisplayEntry& e : entries) sum += e.amount;
    return sum;
}

double averagePerEntry(double total, qsizetype count) { return count == 0 ? 0 : total / double(count); }

double totalOf(const QList<spending::CategoryTotal>& totals)
{
    double sum = 0;
    for (const auto& t : totals) sum += t.value;
    return sum;
}

double donutDiameter(double chartWidth)
{
    // The width less 152, held between 150 and 236: 350 gives 198, 280 gives 150 and 500 gives
    // 236. A width not yet above 0 gives the full 236.
    const double d = chartWidth > 0 ? std::max(chartWidth - 152, 150.0) : 236;
    return std::min(d, 236.0);
}

// Gives one colour per category, in the order given, and earlier categories keep theirs when two
// would share one. A category with a colour set in `looks` keeps it even if it is already shown.
QList<categories::AdaptiveHex> donutSliceColors(const QStringList& categories, const categories::CategoryLooks& looks)
{
    const QList<categories::AdaptiveHex>& palette = categories::categoryPalette();
    const int size = int(palette.size());
    QList<bool> shown(size, false);
    QList<categories::AdaptiveHex> out;
    out.reserve(categories.size());
    for (const QString& key : categories) {
        int index = categories::categoryColorIndex(key, looks);
        if (shown.value(index) && !looks.color(key)) {
            // Walks the palette from the taken colour, wrapping at its end, to the first free one.
            // When all are taken the index stays and the colour repeats.
            for (int step = 1; step < size; ++step)
                if (const int next = (index + step) % size; !shown[next]) {
                    index = next;
                    break;
                }
        }
        if (index >= 0 && index < size) shown[index] = true;
        out.append(palette.value(index));
    }
    return out;
}

// Lists the excluded categories that really occur in the entries, in the order of `excluded` and
// without repeats, with the sum of their amounts. Types are not tested, so the entries must
// already be of the type the excluded list belongs to.
NotCounted notCounted(const QList<spending::SpendingDisplayEntry>& periodEntries, const QStringList& excluded)
{
    NotCounted out;
    if (excluded.isEmpty()) return out;
    QSet<QString> present;
    for (const spending::SpendingDisplayEntry& e : periodEntries) present.insert(e.category());
    for (const QString& c : excluded)
        if (present.contains(c) && !out.categories.contains(c)) out.categories.append(c);
    if (out.categories.isEmpty()) return out;
    const QSet<QString> listed(out.categories.cbegin(), out.categories.cend());
    for (const spending::SpendingDisplayEntry& e : periodEntries)
        if (listed.contains(e.category())) out.total += e.amount;
    return out;
}

QStringList excludedList(const std::optional<ExcludedCategories>& excluded, SpendingType type)
{
    if (!excluded) return {};
    return type == SpendingType::income ? excluded->income : excluded->expense;
}

QList<spending::SpendingDisplayEntry> includedEntries(const QList<spending::SpendingDisplayEntry>& periodAll, SpendingType type,
                                            const std::optional<QString>& selectedDay)
{
    QList<spending::SpendingDisplayEntry> out;
    for (const spending::SpendingDisplayEntry& e : periodAll) {
        if (e.type != type) continue;
        // Only the first ten characters are compared, so a date with a time after it still belongs
        // to its day.
        if (selectedDay && QStringView(e.date()).left(10) != *selectedDay) continue;
        out.append(e);
    }
    return out;
}

QString heatmapWindowEnd(const std::optional<QString>& pinned, const QStringList& periodMonths,
                         const QString& periodKey, const QString& todayMonth)
{
    // A pinned end wins over everything; otherwise the period's months, or its key when there are
    // none, bound the window.
    if (pinned) return *pinned;
    const QString first = periodMonths.isEmpty() ? periodKey : periodMonths.first();
    const QString last = periodMonths.isEmpty() ? periodKey : periodMonths.last();
    return spending::SpendingHeatmap::endMonth(first, last, todayMonth);
}

QList<CurrencySum> currencySums(const QList<spending::SpendingDisplayEntry>& counted, SpendingType type, const QString& display)
{
    QList<CurrencySum> sums;
    // Maps a code to an index in `sums`, not a pointer, because appending may move the elements.
    QHash<QString, qsizetype> at;
    // Most rows are in the currency of the row before (the display currency, mostly): the sum of
    // that currency is tried before the others are looked up. A row counts in the currency its
    // record is kept in: one in the base currency is no display-currency money.
    QString lastCode;
    qsizetype last = -1;
    for (const spending::SpendingDisplayEntry& e : counted) {
        if (e.type != type) continue;
        const QString* native = e.nativeCurrencyText();
        const QString code = native ? *native : e.recordCurrency(display);
        if (last < 0 || code != lastCode) {
            auto it = at.constFind(code);
            if (it == at.cend()) {
                it = at.insert(code, sums.size());
                sums.append({code, 0, 0});
            }
            last = *it;
        }
        lastCode = code;
        CurrencySum& s = sums[last];
        s.base += e.amount;
        // `base` adds the same amount for every row, while `native` depends on the row: its native
        // amount, negated when the amount is below 0, the record's own amount for the base
        // currency, or else the amount itself.
        if (native) s.native += (e.amount < 0 ? -1.0 : 1.0) * e.nativeAmount().value_or(0);
        else if (code == locale::baseCurrencyCode()) s.native += e.recordAmount();
        else s.native += e.amount;
    }
    // With a single currency there is nothing to break down, so the result is empty.
    if (sums.size() < 2) return {};
    // The largest sum comes first; equal sums go by code, so the order does not depend on the
    // order of the entries.
    std::stable_sort(sums.begin(), sums.end(), [](const CurrencySum& a, const CurrencySum& b) {
        if (a.base != b.base) return a.base > b.base;
        return a.code < b.code;
    });
    return sums;
}

QStringList barMonths(const QString& endMonth)
{
    QStringList out;
    // Six months, oldest first and ending at `endMonth`: 2024-03 gives 2023-10 to 2024-03.
    for (int shift = -5; shift <= 0; ++shift) out.append(locale::shiftMonthKey(endMonth, shift));
    return out;
}

QList<MonthBars> incomeExpenseBars(const QList<spending::SpendingDisplayEntry>& entries, const QString& endMonth, double fullHeight)
{
    QList<MonthBars> bars;
    for (const QString& m : barMonths(endMonth)) bars.append({m});
    // Six months, compared in place: a month key made for each of thousands of entries costs more
    // than the sums. A row keeps its day's number, so a row of a plain day is placed by the days
    // each month spans, [first, end), without a look at its date's text; the entries of a month
    // mostly come together, so the month of the entry before is tried first.
    struct Days {
        qint64 first = 0;  // none when the month's key is no plain month
        qint64 end = 0;
    };
    std::vector<Days> days;
    for (const MonthBars& b : bars) {
        const qint64 first = b.month.size() == 7 ? calendar::plainDayNumber(QString(b.month + QStringLiteral("-01"))) : 0;
        // The end is the first day of the next month and is itself left out, so month lengths and
        // leap years need no handling. A month without a number gets the empty span 0 to 0, which
        // no day falls in.
        days.push_back(first ? Days{first, QDate::fromJulianDay(first).addMonths(1).toJulianDay()} : Days{});
    }
    MonthBars* const bar = bars.data();
    const qsizetype none = bars.size();
    // An index one past the last bar stands for no month found.
    qsizetype at = none;
    for (const spending::SpendingDisplayEntry& e : entries) {
        const qint64 day = e.julianDay();
        if (day == 0 || at == none || day < days[size_t(at)].first || day >= days[size_t(at)].end) {
            at = none;
            if (day != 0) {
                for (qsizetype m = 0; m < none && at == none; ++m)
                    if (day >= days[size_t(m)].first && day < days[size_t(m)].end) at = m;
            } else {
                const QStringView month = QStringView(e.date()).left(7);
                for (qsizetype m = 0; m < none && at == none; ++m)
                    if (bar[m].month == month) at = m;
            }
            // Entries outside the six months are left out; `at` stays at none, so the next entry
            // searches afresh.
            if (at == none) continue;
        }
        (e.type == SpendingType::income ? bar[at].income : bar[at].expense) += e.amount;
    }
    double scale = 0;
    // Both types share one scale, so income and expense bars can be compared across all six
    // months.
    for (const MonthBars& b : bars) scale = std::max({scale, b.income, b.expense});
    // The floor of 1 avoids a division by zero when the months are empty.
    if (!(scale >= 1)) scale = 1;
    for (MonthBars& b : bars) {
        // With a scale of 200 and a full height of 100, an income of 50 gives 25. Anything under
        // 3, zero included, is drawn 3 high so the bar stays visible.
        b.incomeHeight = std::max(b.income / scale * fullHeight, 3.0);
        b.expenseHeight = std::max(b.expense / scale * fullHeight, 3.0);
    }
    return bars;
}

// Wraps the text in Unicode's left-to-right isolate and its closing mark, so a sign stays before
// its number inside right-to-left text.
QString directionIsolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

QString signedMoneyText(double value)
{
    QString sign;
    if (value < 0) sign = QStringLiteral("-");
    else if (value > 0) sign = QStringLiteral("+");
    // The amount is formatted without its sign because the sign is put in front here; zero gets
    // none.
    return directionIsolated(sign + pennrook::currency::formatMoney(std::abs(value)));
}

}  // namespace pennrook::model::transactions
