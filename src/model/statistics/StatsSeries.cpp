#include "model/statistics/StatsSeries.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QHash>

#include <algorithm>
#include <array>
#include <utility>

namespace pennrook::model::statistics {

namespace {

struct StatsSums {
    double income = 0;
    double expense = 0;
    void add(const spending::SpendingDisplayEntry& e)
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

// "yyyy-MM" written with exactly four and two digits, as one number (year × 100 + month).
std::optional<int> statsMonthNumber(QStringView key)
{
    if (key.size() != 7 || key[4] != u'-') return std::nullopt;
    int number = 0;
    for (qsizetype i = 0; i < 7; ++i) {
        if (i == 4) continue;
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    return number;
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
                                                const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context)
{
    if (monthKeys.isEmpty()) return {};
    const auto yearMonth = statsYearMonth(monthKeys.first());
    if (!yearMonth) return {};
    const auto [year, month] = *yearMonth;
    const int days = QDate(year, month, 1).daysInMonth();
    if (days < 1) return {};
    std::array<StatsSums, 32> sums{};
    for (const spending::SpendingDisplayEntry& e : entries) {
        // A row's day number stands for its plain date, whose last two digits are that day's.
        const std::optional<qint64> day = e.julianDay() != 0 ? std::optional<qint64>(QDate::fromJulianDay(e.julianDay()).day())
                                                             : statsReadInteger(QStringView(e.date()).right(2));
        if (day && *day >= 1 && *day <= days) sums[size_t(*day)].add(e);
    }
    const QString today = calendar::dayKey(context.today);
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
                                                 const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context)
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
    for (const spending::SpendingDisplayEntry& e : entries) {
        const std::optional<QDate> day =
            e.julianDay() != 0 ? std::optional(QDate::fromJulianDay(e.julianDay())) : statsDayOf(e.date());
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
                                                  const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context)
{
    // A month key names the point of every date that begins with it. Keys of the stored form are
    // matched by number, without a string hash per entry; any other key by its text.
    QHash<int, qsizetype> byNumber;
    QHash<QStringView, qsizetype> byText;
    for (qsizetype i = 0; i < monthKeys.size(); ++i) {
        if (const std::optional<int> number = statsMonthNumber(monthKeys[i])) byNumber.insert(*number, i);
        else byText.insert(monthKeys[i], i);
    }
    QList<StatsSums> sums(monthKeys.size());
    // Entries come newest first: neighbours nearly always share their month. A row with a day
    // number has a plain "yyyy-MM-dd" date, whose month is that of the day: the days of the last
    // month met are kept as a range, so such rows never read their date's text (which lies two
    // pointers away from the row).
    int lastNumber = -1;
    qsizetype lastIndex = -1;
    qint64 lastFirstDay = 0;
    qint64 lastEndDay = 0;
    for (const spending::SpendingDisplayEntry& e : entries) {
        qsizetype index = -1;
        if (const qint64 day = e.julianDay(); day != 0) {
            if (day < lastFirstDay || day >= lastEndDay) {
                const QDate date = QDate::fromJulianDay(day);
                const QDate first(date.year(), date.month(), 1);
                lastFirstDay = first.toJulianDay();
                lastEndDay = lastFirstDay + first.daysInMonth();
                lastNumber = date.year() * 100 + date.month();
                lastIndex = byNumber.value(lastNumber, -1);
            }
            index = lastIndex;
        } else if (const QStringView month = QStringView(e.date()).left(7); const std::optional<int> number = statsMonthNumber(month)) {
            if (*number != lastNumber) {
                lastNumber = *number;
                lastIndex = byNumber.value(*number, -1);
                lastFirstDay = lastEndDay = 0;
            }
            index = lastIndex;
        } else if (!byText.isEmpty()) {
            index = byText.value(month, -1);
        }
        if (index >= 0) sums[index].add(e);
    }
    // A month key named twice sums into its last position: give both points the same figures.
    for (qsizetype i = 0; i < monthKeys.size(); ++i) {
        const std::optional<int> number = statsMonthNumber(monthKeys[i]);
        sums[i] = sums[number ? byNumber.value(*number) : byText.value(monthKeys[i])];
    }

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
    return locale::localize(u"spending.cardCountOther", {{u"count", qint64(n)}}, language);
}

QString transactionCountText(qint64 n, locale::AppLanguage language)
{
    if (n == 1) return locale::localize(u"spending.groupCountOne", {}, language);
    return locale::localize(u"spending.groupCountOther", {{u"count", qint64(n)}}, language);
}

namespace {

// The numbers given to texts, found by the text's store: the equal texts of a document read from
// its JSON share one store, so a pass over many rows finds a text it met before with a few compares
// of words, without hashing it (nor reading its characters, which lie apart from the row). A text
// whose store has not been met yet is looked for by its value; a store that finds no slot free near
// its own is simply not kept.
class NumbersByStore {
public:
    qsizetype find(const QString& text) const
    {
        const QChar* data = text.constData();
        for (size_t i = start(data), probes = 0; probes < maxProbes; i = (i + 1) % slotCount, ++probes) {
            const Slot& slot = m_slots[i];
            if (!slot.data) return -1;
            if (slot.data == data && slot.size == text.size()) return slot.number;
        }
        return -1;
    }
    void keep(const QString& text, qsizetype number)
    {
        const QChar* data = text.constData();
        for (size_t i = start(data), probes = 0; probes < maxProbes; i = (i + 1) % slotCount, ++probes) {
            if (m_slots[i].data) continue;
            m_slots[i] = {data, text.size(), number};
            return;
        }
    }

private:
    static constexpr size_t slotCount = 128;
    static constexpr size_t maxProbes = 8;
    struct Slot {
        const QChar* data = nullptr;
        qsizetype size = 0;
        qsizetype number = -1;
    };
    static size_t start(const QChar* data)
    {
        const auto address = quint64(reinterpret_cast<quintptr>(data));
        return size_t((address * 0x9E37'79B9'7F4A'7C15ull) >> 57);  // 7 bits: 128 slots
    }
    std::array<Slot, slotCount> m_slots{};
};

}  // namespace

void sortFrequencies(QList<StatsFrequency>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const StatsFrequency& a, const StatsFrequency& b) {
        if (a.count != b.count) return a.count > b.count;
        if (a.total != b.total) return a.total > b.total;
        return statsLabelBefore(a.label, b.label);
    });
}

StatsGroupings statsGroupings(const QList<spending::SpendingDisplayEntry>& entries, const QList<CreditLine>& lines,
                              const StatsContext& context)
{
    // A line's kind by its id: the first line of an id decides.
    QHash<QString, CreditLineType> types;
    for (const CreditLine& line : lines)
        if (!types.contains(line.id)) types.insert(line.id, line.type);

    // Every row of a line hands out the same id string: its address finds the line's bucket without
    // hashing the id again. Manual rows share the empty id, which maps to "other".
    enum class Bucket : quint8 { credit, debit, other };
    struct LineSeen {
        Bucket bucket = Bucket::other;
        qsizetype line = -1;  // position among the lines seen, for the count of cards used
    };
    QHash<const QString*, LineSeen> lineOf;
    QList<QString> seenLineIds;
    QList<bool> usedLines;
    struct Tally {
        double total = 0;
        qint64 count = 0;
        qint64 lines = 0;
    };
    std::array<Tally, 3> tallies{};

    // Expense categories and subcategory names, numbered in order of first appearance.
    QHash<QString, qsizetype> categoryOf;
    QList<StatsFrequency> categories;
    QHash<QString, qsizetype> nameOf;
    struct Name {
        QString name;
        qint64 count = 0;
        QList<std::pair<qsizetype, qint64>> perCategory;  // category number, entries
    };
    QList<Name> names;

    // A row keeps the addresses of its category and subcategory texts, which lie apart from the row
    // (in a block of their own, shared by the records of a document read from its JSON): they are
    // asked for a few rows ahead.
    constexpr qsizetype nearAhead = 8;
    const spending::SpendingDisplayEntry* rows = entries.constData();
    const qsizetype rowCount = entries.size();
    NumbersByStore categoryByStore;
    NumbersByStore nameByStore;
    for (qsizetype r = 0; r < rowCount; ++r) {
        if (r + nearAhead < rowCount) {
            const spending::SpendingDisplayEntry& soon = rows[r + nearAhead];
            __builtin_prefetch(&soon.category());
            if (const QString* sub = soon.subcategoryText()) __builtin_prefetch(sub);
        }
        const spending::SpendingDisplayEntry& e = rows[r];
        if (e.type != SpendingType::expense) continue;

        const QString& lineId = e.lineId();
        auto seen = lineOf.constFind(&lineId);
        if (seen == lineOf.cend()) {
            LineSeen s;
            if (e.isCard()) {
                const auto type = types.constFind(lineId);
                if (type != types.cend() && *type == CreditLineType::creditCard) s.bucket = Bucket::credit;
                else if (type != types.cend() && *type == CreditLineType::debitCard) s.bucket = Bucket::debit;
                if (s.bucket != Bucket::other) {
                    // Two lines of one id (or two copies of a line's rows) count as one card.
                    s.line = seenLineIds.indexOf(lineId);
                    if (s.line < 0) {
                        s.line = seenLineIds.size();
                        seenLineIds.append(lineId);
                        usedLines.append(false);
                    }
                }
            }
            seen = lineOf.insert(&lineId, s);
        }
        Tally& tally = tallies[size_t(seen->bucket)];
        tally.total += e.amount;
        ++tally.count;
        if (seen->line >= 0 && !usedLines[seen->line]) {
            usedLines[seen->line] = true;
            ++tally.lines;
        }

        const QString& categoryText = e.category();
        qsizetype category = categoryByStore.find(categoryText);
        if (category < 0) {
            auto known = categoryOf.constFind(categoryText);
            if (known == categoryOf.cend()) {
                known = categoryOf.insert(categoryText, categories.size());
                categories.append({QString(), categoryText, 0, 0});
            }
            category = *known;
            categoryByStore.keep(categoryText, category);
        }
        StatsFrequency& row = categories[category];
        ++row.count;
        row.total += e.amount;

        if (const QString* sub = e.subcategoryText()) {
            qsizetype name = nameByStore.find(*sub);
            if (name < 0) {
                auto known = nameOf.constFind(*sub);
                if (known == nameOf.cend()) {
                    known = nameOf.insert(*sub, names.size());
                    names.append({*sub, 0, {}});
                }
                name = *known;
                nameByStore.keep(*sub, name);
            }
            Name& n = names[name];
            ++n.count;
            auto per = std::find_if(n.perCategory.begin(), n.perCategory.end(),
                                    [&](const auto& p) { return p.first == category; });
            if (per == n.perCategory.end()) n.perCategory.append({category, 1});
            else ++per->second;
        }
    }

    StatsGroupings out;
    const locale::AppLanguage language = context.language;
    const QString separator = QStringLiteral(" \u00B7 ");
    const Tally& credit = tallies[size_t(Bucket::credit)];
    const Tally& debit = tallies[size_t(Bucket::debit)];
    const Tally& other = tallies[size_t(Bucket::other)];
    if (credit.count > 0)
        out.buckets.append({QStringLiteral("credit"), locale::localize(u"spending.creditCards", {}, language),
                            cardCountText(credit.lines, language) + separator + transactionCountText(credit.count, language),
                            QStringLiteral("creditcard.fill"), std::nullopt, credit.total, credit.count});
    if (debit.count > 0)
        out.buckets.append({QStringLiteral("debit"), locale::localize(u"spending.debitCards", {}, language),
                            cardCountText(debit.lines, language) + separator + transactionCountText(debit.count, language),
                            QStringLiteral("creditcard.fill"), categories::categoryPalette().at(2), debit.total, debit.count});
    if (other.count > 0)
        out.buckets.append({QStringLiteral("other"), locale::localize(u"spending.otherSource", {}, language),
                            transactionCountText(other.count, language), QStringLiteral("banknote.fill"),
                            categories::AdaptiveHex{QStringLiteral("#73716C"), QStringLiteral("#9A9890")}, other.total, other.count});

    // The largest category sum above 0; among equal sums the category that appeared first.
    for (const StatsFrequency& row : std::as_const(categories))
        if (row.total > 0 && (!out.biggestExpense || row.total > out.biggestExpense->value))
            out.biggestExpense = spending::CategoryTotal{row.categoryKey, row.total};

    // Subcategory rows name their category by its number of first appearance, which sorting changes.
    QList<QString> categoryKeys;
    categoryKeys.reserve(categories.size());
    for (const StatsFrequency& row : std::as_const(categories)) categoryKeys.append(row.categoryKey);

    for (StatsFrequency& row : categories)
        row.label = categories::categoryLabel(categories::CategoryKind::expense, row.categoryKey, language, context.renames);
    sortFrequencies(categories);
    if (categories.size() > 4) categories.resize(4);
    out.frequentCategories = std::move(categories);

    QList<StatsFrequency> subcategories;
    subcategories.reserve(names.size());
    for (const Name& n : std::as_const(names)) {
        // The category that uses the name most; among equal counts the key first in code-point order.
        const QString* top = nullptr;
        qint64 most = 0;
        for (const auto& [number, count] : n.perCategory) {
            const QString& candidate = categoryKeys[number];
            if (count > most || (count == most && top && statsLabelBefore(candidate, *top))) {
                most = count;
                top = &candidate;
            }
        }
        subcategories.append({n.name, top ? *top : QString(), n.count, 0});
    }
    sortFrequencies(subcategories);
    if (subcategories.size() > 6) subcategories.resize(6);
    out.frequentSubcategories = std::move(subcategories);
    return out;
}

QList<StatsCardBucket> statsCardBuckets(const QList<spending::SpendingDisplayEntry>& entries, const QList<CreditLine>& lines,
                                        locale::AppLanguage language)
{
    return statsGroupings(entries, lines, {QDate(), {}, language, {}}).buckets;
}

QList<StatsFrequency> categoryFrequencies(const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context)
{
    return statsGroupings(entries, {}, context).frequentCategories;
}

QList<StatsFrequency> subcategoryFrequencies(const QList<spending::SpendingDisplayEntry>& entries)
{
    return statsGroupings(entries, {}, {}).frequentSubcategories;
}

}  // namespace pennrook::model::statistics
