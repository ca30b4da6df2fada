#include "model/transactions/TransactionsHistory.h"

#include <algorithm>

namespace pennrook::model::TransactionsPage {

namespace {

// Horizontal blanks only: a line break typed into the field stays part of the search.
bool isHorizontalBlank(QChar c)
{
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) ||
        c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85))
        return false;
    return c.isSpace();
}

bool dateBefore(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.date() != b.date()) return a.date() < b.date();
    return a.createdAt().value_or(QString()) < b.createdAt().value_or(QString());
}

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

bool SearchMatcher::contains(const QString& text) const
{
    // Most texts miss: try the cheap case-insensitive test first and lower-case by the language's
    // rules only when it cannot decide (a language with its own case pairs, such as dotted I).
    if (text.contains(m_query, Qt::CaseInsensitive)) return true;
    auto ascii = [](const QString& t) {
        return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (ascii(text) && ascii(m_query)) return false;
    return m_locale.toLower(text).contains(m_query);
}

bool SearchMatcher::matches(const SpendingDisplayEntry& entry) const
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

QList<SpendingDisplayEntry> sortedEntries(QList<SpendingDisplayEntry> entries, HistorySort sort)
{
    switch (sort) {
    case HistorySort::dateDesc: std::stable_sort(entries.begin(), entries.end(), SpendingDisplay::newestFirst); break;
    case HistorySort::dateAsc: std::stable_sort(entries.begin(), entries.end(), dateBefore); break;
    case HistorySort::amountDesc:
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SpendingDisplayEntry& a, const SpendingDisplayEntry& b) { return a.amount > b.amount; });
        break;
    case HistorySort::amountAsc:
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SpendingDisplayEntry& a, const SpendingDisplayEntry& b) { return a.amount < b.amount; });
        break;
    }
    return entries;
}

QList<DayGroup> dayGroups(const QList<SpendingDisplayEntry>& sorted, HistorySort sort)
{
    QList<DayGroup> groups;
    QHash<QString, qsizetype> at;
    for (const SpendingDisplayEntry& e : sorted) {
        auto it = at.constFind(e.date());
        if (it == at.cend()) {
            it = at.insert(e.date(), groups.size());
            groups.append({e.date(), {}, 0});
        }
        DayGroup& g = groups[*it];
        g.entries.append(e);
        g.sum += e.amount;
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

CategoryGroups categoryGroups(const QList<SpendingDisplayEntry>& searched, HistorySort sort,
                              const std::optional<QString>& selectedCategory, const QSet<QString>& uncounted,
                              double pageTotal)
{
    QList<CategoryGroup> groups;
    QHash<QString, qsizetype> at;
    for (const SpendingDisplayEntry& e : searched) {
        auto it = at.constFind(e.category());
        if (it == at.cend()) {
            it = at.insert(e.category(), groups.size());
            groups.append({e.category(), {}, 0});
        }
        groups[*it].entries.append(e);
    }
    for (CategoryGroup& g : groups) {
        g.entries = sortedEntries(std::move(g.entries), sort);
        g.total = 0;
        for (const SpendingDisplayEntry& e : g.entries) g.total += e.amount;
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

double dayNet(const QList<SpendingDisplayEntry>& entries)
{
    double net = 0;
    for (const SpendingDisplayEntry& e : entries) net += e.type == SpendingType::income ? e.amount : -e.amount;
    return net;
}

QString dayShowAllKey(const QString& dayKey) { return QStringLiteral("day:") + dayKey; }

HistoryView buildHistory(const HistoryInputs& in, const SearchMatcher& matcher)
{
    using Kind = HistoryItem::Kind;
    HistoryView view;
    view.grouping = in.grouping;
    if (in.grouping == HistoryGrouping::byDate) {
        QList<SpendingDisplayEntry> shown;
        for (const SpendingDisplayEntry& e : in.periodEntries) {
            if (in.selectedCategory && e.category() != *in.selectedCategory) continue;
            if (matcher.matches(e)) shown.append(e);
        }
        view.days = dayGroups(sortedEntries(std::move(shown), in.sort), in.sort);
        const int drawn = int(std::min<qsizetype>(view.days.size(), qsizetype(std::max(in.dayLimit, 0))));
        for (int g = 0; g < drawn; ++g) {
            const DayGroup& day = view.days[g];
            view.items.append({Kind::dayHeading, g, -1});
            const bool full = in.showAllIn.contains(dayShowAllKey(day.key));
            const qsizetype rows = full ? day.entries.size() : std::min(day.entries.size(), kDayRowLimit);
            for (int i = 0; i < rows; ++i) view.items.append({Kind::dayRow, g, i});
            if (!full && day.entries.size() > kDayRowLimit) view.items.append({Kind::dayShowAll, g, -1});
        }
        if (in.dayLimit < view.days.size()) view.items.append({Kind::showAllDays, -1, -1});
    } else {
        QList<SpendingDisplayEntry> searched;
        for (const SpendingDisplayEntry& e : in.periodEntries)
            if (matcher.matches(e)) searched.append(e);
        view.categories = categoryGroups(searched, in.sort, in.selectedCategory, in.uncounted, in.total);
        for (int g = 0; g < view.categories.groups.size(); ++g) {
            const CategoryGroup& group = view.categories.groups[g];
            view.items.append({Kind::categoryHeader, g, -1});
            const bool open = in.expanded.contains(group.id) || in.selectedCategory == group.id;
            if (!open) continue;
            const bool full = in.showAllIn.contains(group.id);
            const qsizetype rows = full ? group.entries.size() : std::min(group.entries.size(), kCategoryRowLimit);
            for (int i = 0; i < rows; ++i) view.items.append({Kind::categoryRow, g, i});
            if (rows < group.entries.size()) view.items.append({Kind::categoryShowAll, g, -1});
        }
    }
    if (view.items.isEmpty()) view.items.append({Kind::empty, -1, -1});
    return view;
}

}  // namespace pennrook::model::TransactionsPage
