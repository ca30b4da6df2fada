#include "model/statistics/StatsSeries.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <array>

namespace pennrook::model {

namespace {

struct StatsSums {
    double income = 0;
    double expense = 0;
    void add(const SpendingDisplayEntry& e)
    {
        (e.type == SpendingType::income ? income : expense) += e.amount;
    }
};

// Year and month of a "yyyy-MM" key, both read strictly.
std::optional<std::pair<int, int>> statsYearMonth(QStringView key)
{
    const std::optional<QDate> start = monthStartDate(key);
    if (!start) return std::nullopt;
    return std::pair(start->year(), start->month());
}

// The calendar day of a "yyyy-MM-dd" date: three whole numbers that form a date.
std::optional<QDate> statsDayOf(QStringView date)
{
    const auto digit = [&date](qsizetype i) { return date[i] >= u'0' && date[i] <= u'9'; };
    if (date.size() == 10 && date[4] == u'-' && date[7] == u'-' && digit(0) && digit(1) && digit(2) && digit(3) &&
        digit(5) && digit(6) && digit(8) && digit(9)) {
        // The stored form: read it without splitting.
        const auto number = [&date](qsizetype from, qsizetype n) {
            int v = 0;
            for (qsizetype i = from; i < from + n; ++i) v = v * 10 + (date[i].unicode() - u'0');
            return v;
        };
        const QDate day(number(0, 4), number(5, 2), number(8, 2));
        return day.isValid() ? std::optional(day) : std::nullopt;
    }
    const QList<QStringView> pieces = date.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3) return std::nullopt;
    const std::optional<qint64> y = statsReadInteger(pieces[0]);
    const std::optional<qint64> m = statsReadInteger(pieces[1]);
    const std::optional<qint64> d = statsReadInteger(pieces[2]);
    if (!y || !m || !d || *y < -9999 || *y > 9999 || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    const QDate day{int(*y), int(*m), int(*d)};
    return day.isValid() ? std::optional(day) : std::nullopt;
}

// Code-point order: UTF-16 order except that surrogate pairs (above U+FFFF) sort after every
// character of the basic plane.
bool statsLabelBefore(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) continue;
        const auto fix = [](char16_t c) -> char16_t {
            if (c >= 0xE000) return char16_t(c - 0x800);
            if (c >= 0xD800) return char16_t(c + 0x2000);
            return c;
        };
        return fix(x) < fix(y);
    }
    return a.size() < b.size();
}

}  // namespace

QList<IncomeExpenseTrendPoint> dailyTrendPoints(const QList<QString>& monthKeys,
                                                const QList<SpendingDisplayEntry>& entries, const StatsContext& context)
{
    if (monthKeys.isEmpty()) return {};
    const auto yearMonth = statsYearMonth(monthKeys.first());
    if (!yearMonth) return {};
    const auto [year, month] = *yearMonth;
    const int days = QDate(year, month, 1).daysInMonth();
    if (days < 1) return {};
    std::array<StatsSums, 32> sums{};
    for (const SpendingDisplayEntry& e : entries) {
        const std::optional<qint64> day = statsReadInteger(QStringView(e.date()).right(2));
        if (day && *day >= 1 && *day <= days) sums[size_t(*day)].add(e);
    }
    const QString today = dayKey(context.today);
    QList<IncomeExpenseTrendPoint> points;
    points.reserve(days);
    for (int d = 1; d <= days; ++d) {
        QString key = QString::asprintf("%04d-%02d-%02d", year, month, d);
        const bool isToday = key == today;
        points.append({std::move(key), QString::number(d), sums[size_t(d)].income, sums[size_t(d)].expense, isToday});
    }
    return points;
}

QList<IncomeExpenseTrendPoint> weeklyTrendPoints(const QList<QString>& monthKeys,
                                                 const QList<SpendingDisplayEntry>& entries, const StatsContext& context)
{
    if (monthKeys.isEmpty()) return {};
    const auto firstMonth = statsYearMonth(monthKeys.first());
    const auto lastMonth = statsYearMonth(monthKeys.last());
    if (!firstMonth || !lastMonth) return {};
    const QDate first(firstMonth->first, firstMonth->second, 1);
    const QDate lastStart(lastMonth->first, lastMonth->second, 1);
    const QDate last = lastStart.addDays(lastStart.daysInMonth() - 1);
    if (!first.isValid() || !last.isValid()) return {};

    // Each day of the period names its week; the weeks in order of first appearance.
    const qint64 dayCount = std::max<qint64>(first.daysTo(last) + 1, 1);
    QList<QString> weekKeys;
    QHash<QString, qsizetype> weekIndex;
    QList<qsizetype> weekOfDay(dayCount, 0);
    for (qint64 i = 0; i < dayCount; ++i) {
        const QString key = statsWeekKey(first.addDays(i), context.weekRule);
        auto it = weekIndex.constFind(key);
        if (it == weekIndex.cend()) {
            it = weekIndex.insert(key, weekKeys.size());
            weekKeys.append(key);
        }
        weekOfDay[i] = *it;
    }
    if (weekKeys.isEmpty()) return {};

    QList<StatsSums> sums(weekKeys.size());
    for (const SpendingDisplayEntry& e : entries) {
        const std::optional<QDate> day = statsDayOf(e.date());
        if (!day) continue;
        const qint64 i = first.daysTo(*day);
        if (i >= 0 && i < dayCount) {
            sums[weekOfDay[i]].add(e);
        } else if (const auto it = weekIndex.constFind(statsWeekKey(*day, context.weekRule)); it != weekIndex.cend()) {
            sums[*it].add(e);
        }
    }
    const QString today = statsWeekKey(context.today, context.weekRule);
    QList<IncomeExpenseTrendPoint> points;
    points.reserve(weekKeys.size());
    for (qsizetype i = 0; i < weekKeys.size(); ++i)
        points.append({weekKeys[i], QString::number(i + 1), sums[i].income, sums[i].expense, weekKeys[i] == today});
    return points;
}

QList<IncomeExpenseTrendPoint> monthlyTrendPoints(const QList<QString>& monthKeys,
                                                  const QList<SpendingDisplayEntry>& entries, const StatsContext& context)
{
    QHash<QStringView, qsizetype> index;
    for (qsizetype i = 0; i < monthKeys.size(); ++i) index.insert(monthKeys[i], i);
    QList<StatsSums> sums(monthKeys.size());
    for (const SpendingDisplayEntry& e : entries) {
        const auto it = index.constFind(QStringView(e.date()).left(7));
        if (it != index.cend()) sums[*it].add(e);
    }
    // A month key named twice sums into its last position: give both points the same figures.
    for (qsizetype i = 0; i < monthKeys.size(); ++i) sums[i] = sums[index.value(monthKeys[i])];

    const QString today = statsMonthKey(0, context.today);
    QList<IncomeExpenseTrendPoint> points;
    points.reserve(monthKeys.size());
    for (qsizetype i = 0; i < monthKeys.size(); ++i) {
        const QList<QStringView> pieces = QStringView(monthKeys[i]).split(u'-', Qt::SkipEmptyParts);
        const std::optional<qint64> month = pieces.isEmpty() ? std::nullopt : statsReadInteger(pieces.last());
        const int number = int(std::clamp<qint64>(month.value_or(1), 0, 13));
        points.append({monthKeys[i], locale::shortMonthSymbol(number, context.language), sums[i].income,
                       sums[i].expense, monthKeys[i] == today});
    }
    return points;
}

QString cardCountText(qint64 n, locale::AppLanguage language)
{
    if (n == 1) return locale::localize(u"spending.cardCountOne", {}, language);
    return locale::localize(u"spending.cardCountOther", {{u"count", QString::number(n)}}, language);
}

QString transactionCountText(qint64 n, locale::AppLanguage language)
{
    if (n == 1) return locale::localize(u"spending.groupCountOne", {}, language);
    return locale::localize(u"spending.groupCountOther", {{u"count", QString::number(n)}}, language);
}

QList<StatsCardBucket> statsCardBuckets(const QList<SpendingDisplayEntry>& entries, const QList<CreditLine>& lines,
                                        locale::AppLanguage language)
{
    QHash<QString, CreditLineType> types;
    for (const CreditLine& line : lines)
        if (!types.contains(line.id)) types.insert(line.id, line.type);

    struct Tally {
        double total = 0;
        qint64 count = 0;
        QSet<QString> lines;
    };
    Tally credit, debit, other;
    for (const SpendingDisplayEntry& e : entries) {
        if (e.type == SpendingType::income) continue;
        Tally* into = &other;
        QString lineId;
        if (e.isCard()) {
            lineId = e.source().lineId;
            const auto it = types.constFind(lineId);
            if (it != types.cend() && *it == CreditLineType::creditCard) into = &credit;
            else if (it != types.cend() && *it == CreditLineType::debitCard) into = &debit;
        }
        into->total += e.amount;
        ++into->count;
        if (into != &other) into->lines.insert(lineId);
    }

    const QString separator = QStringLiteral(" \u00B7 ");
    QList<StatsCardBucket> buckets;
    if (credit.count > 0)
        buckets.append({QStringLiteral("credit"), locale::localize(u"spending.creditCards", {}, language),
                        cardCountText(credit.lines.size(), language) + separator +
                            transactionCountText(credit.count, language),
                        QStringLiteral("creditcard.fill"), std::nullopt, credit.total, credit.count});
    if (debit.count > 0)
        buckets.append({QStringLiteral("debit"), locale::localize(u"spending.debitCards", {}, language),
                        cardCountText(debit.lines.size(), language) + separator +
                            transactionCountText(debit.count, language),
                        QStringLiteral("creditcard.fill"), categoryPalette().at(2), debit.total, debit.count});
    if (other.count > 0)
        buckets.append({QStringLiteral("other"), locale::localize(u"spending.otherSource", {}, language),
                        transactionCountText(other.count, language), QStringLiteral("banknote.fill"),
                        AdaptiveHex{QStringLiteral("#73716C"), QStringLiteral("#9A9890")}, other.total, other.count});
    return buckets;
}

void sortFrequencies(QList<StatsFrequency>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const StatsFrequency& a, const StatsFrequency& b) {
        if (a.count != b.count) return a.count > b.count;
        if (a.total != b.total) return a.total > b.total;
        return statsLabelBefore(a.label, b.label);
    });
}

QList<StatsFrequency> categoryFrequencies(const QList<SpendingDisplayEntry>& entries, const StatsContext& context)
{
    QList<StatsFrequency> rows;
    QHash<QString, qsizetype> rowOf;
    for (const SpendingDisplayEntry& e : entries) {
        if (e.type != SpendingType::expense) continue;
        auto it = rowOf.constFind(e.category());
        if (it == rowOf.cend()) {
            it = rowOf.insert(e.category(), rows.size());
            rows.append({QString(), e.category(), 0, 0});
        }
        StatsFrequency& row = rows[*it];
        ++row.count;
        row.total += e.amount;
    }
    for (StatsFrequency& row : rows)
        row.label = categoryLabel(CategoryKind::expense, row.categoryKey, context.language, context.renames);
    sortFrequencies(rows);
    if (rows.size() > 4) rows.resize(4);
    return rows;
}

QList<StatsFrequency> subcategoryFrequencies(const QList<SpendingDisplayEntry>& entries)
{
    struct Name {
        qint64 count = 0;
        QHash<QString, qint64> perCategory;
    };
    QList<QString> names;
    QHash<QString, Name> byName;
    for (const SpendingDisplayEntry& e : entries) {
        if (e.type != SpendingType::expense || !e.subcategory()) continue;
        const QString& name = *e.subcategory();
        auto it = byName.find(name);
        if (it == byName.end()) {
            it = byName.insert(name, {});
            names.append(name);
        }
        ++it->count;
        ++it->perCategory[e.category()];
    }
    QList<StatsFrequency> rows;
    rows.reserve(names.size());
    for (const QString& name : std::as_const(names)) {
        const Name& n = byName[name];
        QString top;
        qint64 most = 0;
        for (auto it = n.perCategory.cbegin(); it != n.perCategory.cend(); ++it)
            if (it.value() > most || (it.value() == most && statsLabelBefore(it.key(), top))) {
                most = it.value();
                top = it.key();
            }
        rows.append({name, top, n.count, 0});
    }
    sortFrequencies(rows);
    if (rows.size() > 6) rows.resize(6);
    return rows;
}

}  // namespace pennrook::model
