#include "model/transactions/TransactionsHistory.h"

#include <algorithm>
#include <numeric>

namespace pennrook::model::transactions {

namespace {

// Horizontal blanks only: a line break typed into the field stays part of the search.
bool isHorizontalBlank(QChar c)
{
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) ||
        c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85))
        return false;
    return c.isSpace();
}

bool dateBefore(const spending::SpendingDisplayEntry& a, const spending::SpendingDisplayEntry& b)
{
    if (a.date() != b.date()) return a.date() < b.date();
    return a.createdAt().value_or(QString()) < b.createdAt().value_or(QString());
}

bool isAscii(const QString& t)
{
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The search's "contains": letter case ignored by the language's rules, accents kept. `query` is
// already lower-cased.
bool containsFolded(const QString& text, const QString& query, const QLocale& locale)
{
    // Most texts miss: try the cheap case-insensitive test first and lower-case by the language's
    // rules only when it cannot decide (a language with its own case pairs, such as dotted I).
    if (text.contains(query, Qt::CaseInsensitive)) return true;
    if (isAscii(text) && isAscii(query)) return false;
    return locale.toLower(text).contains(query);
}

// Stable sort of positions by `before`, then the entries in that order: the entries are large and
// are copied once instead of moved at every merge step. Entries already in order (the period's
// entries come newest first) are handed back as they are, shared: a stable sort would keep them so.
template <class Before>
QList<spending::SpendingDisplayEntry> sortedBy(const QList<spending::SpendingDisplayEntry>& entries, Before before)
{
    if (std::is_sorted(entries.cbegin(), entries.cend(), before)) return entries;
    QList<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return before(entries[a], entries[b]); });
    QList<spending::SpendingDisplayEntry> out;
    out.reserve(entries.size());
    for (const qsizetype i : order) out.append(entries[i]);
    return out;
}

// Joins the folded texts of a row; no text typed into the search field holds it.
constexpr QChar kTextSeparator(0x1F);

}  // namespace

QString trimmedSearch(const QString& search)
{
    qsizetype from = 0;
    qsizetype to = search.size();
    while (from < to && isHorizontalBlank(search[from])) ++from;
    while (to > from && isHorizontalBlank(search[to - 1])) --to;
    return search.mid(from, to - from);
}

SearchMatcher::SearchMatcher(const QString& search, std::function<QString(SpendingType, const QString&)> label,
                             QLocale locale)
    : m_locale(std::move(locale)), m_label(std::move(label))
{
    m_query = m_locale.toLower(trimmedSearch(search));
}

bool SearchMatcher::contains(const QString& text) const { return containsFolded(text, m_query, m_locale); }

bool SearchMatcher::matches(const spending::SpendingDisplayEntry& entry) const
{
    if (m_query.isEmpty()) return true;
    if (const auto description = entry.description(); description && contains(*description)) return true;
    const QString labelKey = QString::number(int(entry.type)) + entry.category();
    auto hit = m_labelHits.constFind(labelKey);
    if (hit == m_labelHits.cend())
        hit = m_labelHits.insert(labelKey, m_label && contains(m_label(entry.type, entry.category())));
    if (*hit) return true;
    if (entry.subcategory() && contains(*entry.subcategory())) return true;
    return entry.isCard() && contains(entry.cardName());
}

QList<spending::SpendingDisplayEntry> sortedEntries(QList<spending::SpendingDisplayEntry> entries, HistorySort sort)
{
    switch (sort) {
    case HistorySort::dateDesc: return sortedBy(entries, spending::newestFirst);
    case HistorySort::dateAsc: return sortedBy(entries, dateBefore);
    case HistorySort::amountDesc:
        return sortedBy(entries, [](const spending::SpendingDisplayEntry& a, const spending::SpendingDisplayEntry& b) { return a.amount > b.amount; });
    case HistorySort::amountAsc:
        return sortedBy(entries, [](const spending::SpendingDisplayEntry& a, const spending::SpendingDisplayEntry& b) { return a.amount < b.amount; });
    }
    return entries;
}

HistoryRows::HistoryRows(const QList<spending::SpendingDisplayEntry>& entries, HistorySort sort,
                         const std::function<QString(SpendingType, const QString&)>& label, QLocale locale)
    : m_sort(sort), m_locale(std::move(locale)), m_sorted(sortedEntries(entries, sort)), m_label(label)
{
}

void HistoryRows::foldTexts() const
{
    m_folded.clear();
    m_plainAscii.clear();
    QHash<QString, QString> labels;  // type digit + key → the label
    m_folded.reserve(m_sorted.size());
    m_plainAscii.reserve(m_sorted.size());
    for (const spending::SpendingDisplayEntry& e : std::as_const(m_sorted)) {
        const QString labelKey = QString::number(int(e.type)) + e.category();
        auto it = labels.constFind(labelKey);
        if (it == labels.cend()) it = labels.insert(labelKey, m_label ? m_label(e.type, e.category()) : QString());
        QString joined = e.description().value_or(QString());
        joined += kTextSeparator;
        joined += *it;
        joined += kTextSeparator;
        joined += e.subcategory().value_or(QString());
        joined += kTextSeparator;
        if (e.isCard()) joined += e.cardName();
        m_plainAscii.append(isAscii(joined));
        m_folded.append(m_locale.toLower(joined));
    }
}

QString HistoryRows::foldedQuery(const QString& search) const { return m_locale.toLower(trimmedSearch(search)); }

bool HistoryRows::matches(qsizetype i, const QString& query) const
{
    if (query.isEmpty()) return true;
    if (!m_textsFolded) {
        foldTexts();
        m_textsFolded = true;
    }
    const bool plainQuery = !query.contains(kTextSeparator);
    if (plainQuery && m_folded[i].contains(query)) return true;
    // Lower-cased texts decide alone for plain ASCII; anything else also gets the original texts'
    // case-insensitive test, exactly as a search of the entry itself.
    if (plainQuery && m_plainAscii[i] && isAscii(query)) return false;
    const spending::SpendingDisplayEntry& e = m_sorted[i];
    if (const auto description = e.description(); description && containsFolded(*description, query, m_locale))
        return true;
    if (m_label && containsFolded(m_label(e.type, e.category()), query, m_locale)) return true;
    if (e.subcategory() && containsFolded(*e.subcategory(), query, m_locale)) return true;
    return e.isCard() && containsFolded(e.cardName(), query, m_locale);
}

QList<DayGroup> dayGroups(const QList<spending::SpendingDisplayEntry>& sorted, HistorySort sort)
{
    QList<DayGroup> groups;
    QHash<QString, qsizetype> at;
    // The rows come sorted, so the rows of a day mostly lie together: each run of one day is added
    // to its group at once, and only a run's day is looked up.
    const spending::SpendingDisplayEntry* const rows = sorted.constData();
    const qsizetype count = sorted.size();
    for (qsizetype first = 0; first < count;) {
        const QString& day = rows[first].date();
        // Two plain days are one text when their numbers are equal, told apart without their texts.
        const qint64 number = rows[first].julianDay();
        const auto sameDay = [&](const spending::SpendingDisplayEntry& e) {
            return number != 0 && e.julianDay() != 0 ? e.julianDay() == number : e.date() == day;
        };
        qsizetype end = first + 1;
        while (end < count && sameDay(rows[end])) ++end;
        auto it = at.constFind(day);
        if (it == at.cend()) {
            it = at.insert(day, groups.size());
            groups.append({day, QList<spending::SpendingDisplayEntry>(rows + first, rows + end), 0});
        } else {
            groups[*it].entries.append(QList<spending::SpendingDisplayEntry>(rows + first, rows + end));
        }
        // Added row by row in list order, as a sum of the day's rows one after the other.
        double& sum = groups[*it].sum;
        for (qsizetype i = first; i < end; ++i) sum += rows[i].amount;
        first = end;
    }
    // Equal sums under the amount orders fall back to the newest day first, so the order is fixed.
    std::stable_sort(groups.begin(), groups.end(), [sort](const DayGroup& a, const DayGroup& b) {
        switch (sort) {
        case HistorySort::dateDesc: return a.key > b.key;
        case HistorySort::dateAsc: return a.key < b.key;
        case HistorySort::amountDesc: return a.sum != b.sum ? a.sum > b.sum : a.key > b.key;
        case HistorySort::amountAsc: return a.sum != b.sum ? a.sum < b.sum : a.key > b.key;
        }
        return false;
    });
    return groups;
}

double groupShare(double groupTotal, double pageTotal, bool counted)
{
    return counted && pageTotal > 0 ? groupTotal / pageTotal : 0;
}

namespace {

CategoryGroups groupByCategory(const QList<spending::SpendingDisplayEntry>& searched, HistorySort sort, bool alreadySorted,
                               const std::optional<QString>& selectedCategory, const QSet<QString>& uncounted,
                               double pageTotal)
{
    QList<CategoryGroup> groups;
    QHash<QString, qsizetype> at;
    for (const spending::SpendingDisplayEntry& e : searched) {
        auto it = at.constFind(e.category());
        if (it == at.cend()) {
            it = at.insert(e.category(), groups.size());
            groups.append({e.category(), {}, 0});
        }
        groups[*it].entries.append(e);
    }
    for (CategoryGroup& g : groups) {
        if (!alreadySorted) g.entries = sortedEntries(std::move(g.entries), sort);
        g.total = 0;
        for (const spending::SpendingDisplayEntry& e : g.entries) g.total += e.amount;
    }
    std::stable_sort(groups.begin(), groups.end(), [sort](const CategoryGroup& a, const CategoryGroup& b) {
        if (a.total != b.total) return sort == HistorySort::amountAsc ? a.total < b.total : a.total > b.total;
        return a.id < b.id;
    });

    CategoryGroups out;
    const double divisor = pageTotal > 1 ? pageTotal : 1;
    std::optional<double> largest;
    for (const CategoryGroup& g : groups) {
        if (uncounted.contains(g.id)) continue;
        const double share = g.total / divisor;
        largest = largest ? std::max(*largest, share) : share;
    }
    out.maxShare = largest.value_or(1);
    if (out.maxShare <= 0.01) out.maxShare = 0.01;
    if (selectedCategory) {
        for (const CategoryGroup& g : groups)
            if (g.id == *selectedCategory) out.groups.append(g);
    } else {
        out.groups = std::move(groups);
    }
    return out;
}

}  // namespace

CategoryGroups categoryGroups(const QList<spending::SpendingDisplayEntry>& searched, HistorySort sort,
                              const std::optional<QString>& selectedCategory, const QSet<QString>& uncounted,
                              double pageTotal)
{
    return groupByCategory(searched, sort, false, selectedCategory, uncounted, pageTotal);
}

double dayNet(const QList<spending::SpendingDisplayEntry>& entries)
{
    double net = 0;
    for (const spending::SpendingDisplayEntry& e : entries) net += e.type == SpendingType::income ? e.amount : -e.amount;
    return net;
}

QString dayShowAllKey(const QString& dayKey) { return QStringLiteral("day:") + dayKey; }

QList<HistoryItem> historyItems(const HistoryView& view, const HistoryInputs& in)
{
    using Kind = HistoryItem::Kind;
    QList<HistoryItem> items;
    if (view.grouping == HistoryGrouping::byDate) {
        const int drawn = int(std::min<qsizetype>(view.days.size(), qsizetype(std::max(in.dayLimit, 0))));
        for (int g = 0; g < drawn; ++g) {
            const DayGroup& day = view.days[g];
            items.append({Kind::dayHeading, g, -1});
            const bool full = in.showAllIn.contains(dayShowAllKey(day.key));
            const qsizetype rows = full ? day.entries.size() : std::min(day.entries.size(), kDayRowLimit);
            for (int i = 0; i < rows; ++i) items.append({Kind::dayRow, g, i});
            if (!full && day.entries.size() > kDayRowLimit) items.append({Kind::dayShowAll, g, -1});
        }
        if (in.dayLimit < view.days.size()) items.append({Kind::showAllDays, -1, -1});
    } else {
        for (int g = 0; g < view.categories.groups.size(); ++g) {
            const CategoryGroup& group = view.categories.groups[g];
            items.append({Kind::categoryHeader, g, -1});
            const bool open = in.expanded.contains(group.id) || in.selectedCategory == group.id;
            if (!open) continue;
            const bool full = in.showAllIn.contains(group.id);
            const qsizetype rows = full ? group.entries.size() : std::min(group.entries.size(), kCategoryRowLimit);
            for (int i = 0; i < rows; ++i) items.append({Kind::categoryRow, g, i});
            if (rows < group.entries.size()) items.append({Kind::categoryShowAll, g, -1});
        }
    }
    if (items.isEmpty()) items.append({Kind::empty, -1, -1});
    return items;
}

HistoryView buildHistory(const HistoryRows& rows, const HistoryInputs& in)
{
    HistoryView view;
    view.grouping = in.grouping;
    const QString query = rows.foldedQuery(in.search);
    const QList<spending::SpendingDisplayEntry>& sorted = rows.sorted();
    // Filtering the sorted rows keeps the order a sort of the filtered rows would give: the sorts
    // are stable.
    const auto keeps = [&](qsizetype i) {
        if (in.grouping == HistoryGrouping::byDate && in.selectedCategory && sorted[i].category() != *in.selectedCategory)
            return false;
        return rows.matches(i, query);
    };
    // With nothing left out (the usual history: no search, no category) the rows are shown as they
    // are, shared; otherwise those kept from the first one left out on.
    qsizetype firstLeftOut = 0;
    while (firstLeftOut < sorted.size() && keeps(firstLeftOut)) ++firstLeftOut;
    QList<spending::SpendingDisplayEntry> shown;
    if (firstLeftOut == sorted.size()) {
        shown = sorted;
    } else {
        shown = QList<spending::SpendingDisplayEntry>(sorted.cbegin(), sorted.cbegin() + firstLeftOut);
        for (qsizetype i = firstLeftOut + 1; i < sorted.size(); ++i)
            if (keeps(i)) shown.append(sorted[i]);
    }
    if (in.grouping == HistoryGrouping::byDate) view.days = dayGroups(shown, in.sort);
    else view.categories = groupByCategory(shown, in.sort, true, in.selectedCategory, in.uncounted, in.total);
    view.items = historyItems(view, in);
    return view;
}

HistoryView buildHistory(const HistoryInputs& in, const SearchMatcher& matcher)
{
    HistoryView view;
    view.grouping = in.grouping;
    if (in.grouping == HistoryGrouping::byDate) {
        QList<spending::SpendingDisplayEntry> shown;
        for (const spending::SpendingDisplayEntry& e : in.periodEntries) {
            if (in.selectedCategory && e.category() != *in.selectedCategory) continue;
            if (matcher.matches(e)) shown.append(e);
        }
        view.days = dayGroups(sortedEntries(std::move(shown), in.sort), in.sort);
    } else {
        QList<spending::SpendingDisplayEntry> searched;
        for (const spending::SpendingDisplayEntry& e : in.periodEntries)
            if (matcher.matches(e)) searched.append(e);
        view.categories = categoryGroups(searched, in.sort, in.selectedCategory, in.uncounted, in.total);
    }
    view.items = historyItems(view, in);
    return view;
}

}  // namespace pennrook::model::transactions
