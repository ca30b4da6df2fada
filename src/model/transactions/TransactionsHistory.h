#pragma once

#include "model/document/HistoryOrder.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <limits>
#include <optional>

// The history column of the transactions page: which entries it lists (category, search), in which
// order (four stable orders), in which groups (days or categories, with totals and the bar scale),
// and the flat list of items that the list view draws with its limits (31 days, 60 rows a day,
// 8 rows an open category) and their show-all buttons. Pure; the page recomputes it when its inputs
// change, never while painting.
namespace pennrook::model::transactions {

constexpr int kDayLimit = 31;
constexpr qsizetype kDayRowLimit = 60;
constexpr qsizetype kCategoryRowLimit = 8;
constexpr int kNoDayLimit = std::numeric_limits<int>::max();

// The search text with spaces, tabs and other horizontal blanks trimmed at both ends; line breaks
// stay.
QString trimmedSearch(const QString& search);

// The search test, ignoring letter case (in the app language's rules) but not accents. Labels are
// looked up once per category and the query is folded once, so a keystroke costs one pass.
class SearchMatcher {
public:
    // `label` gives a category's shown label for a type.
    SearchMatcher(const QString& search, std::function<QString(SpendingType, const QString&)> label,
                  QLocale locale = QLocale());
    bool isEmpty() const { return m_query.isEmpty(); }
    bool matches(const spending::SpendingDisplayEntry& entry) const;

private:
    bool contains(const QString& text) const;
    QString m_query;  // folded
    QLocale m_locale;
    std::function<QString(SpendingType, const QString&)> m_label;
    mutable QHash<QString, bool> m_labelHits;  // type digit + key → whether the label matches
};

// The entries in the order of `sort` (stable).
QList<spending::SpendingDisplayEntry> sortedEntries(QList<spending::SpendingDisplayEntry> entries, HistorySort sort);

// The history's entries of one page state put in the order of `sort` once, each with the texts a
// search reads (description, category label, subcategory, card name) lower-cased once in the app
// language. A keystroke then narrows within them: no sort and no case mapping per keystroke.
class HistoryRows {
public:
    HistoryRows() = default;
    HistoryRows(const QList<spending::SpendingDisplayEntry>& entries, HistorySort sort,
                const std::function<QString(SpendingType, const QString&)>& label, QLocale locale = QLocale());

    HistorySort sort() const { return m_sort; }
    const QList<spending::SpendingDisplayEntry>& sorted() const { return m_sorted; }
    // The search as the rows compare it: trimmed and lower-cased like their texts.
    QString foldedQuery(const QString& search) const;
    // The same test as `SearchMatcher::matches` for the row at `i` of `sorted`.
    bool matches(qsizetype i, const QString& foldedQuery) const;

private:
    void foldTexts() const;

    HistorySort m_sort = HistorySort::dateDesc;
    QLocale m_locale;
    QList<spending::SpendingDisplayEntry> m_sorted;
    // Per row, its texts lower-cased and joined by a character no typed text holds; a row with a
    // text outside ASCII also keeps the case-insensitive test of the original texts. Made at the
    // first search, so rows that are only shown never pay for them.
    mutable QList<QString> m_folded;
    mutable QList<bool> m_plainAscii;
    mutable bool m_textsFolded = false;
    std::function<QString(SpendingType, const QString&)> m_label;
};

struct DayGroup {
    QString key;  // the entries' date as stored
    QList<spending::SpendingDisplayEntry> entries;
    double sum = 0;  // plain sum of the amounts
    bool operator==(const DayGroup&) const = default;
};
// Day groups of an already sorted list, ordered by `sort`.
QList<DayGroup> dayGroups(const QList<spending::SpendingDisplayEntry>& sorted, HistorySort sort);

struct CategoryGroup {
    QString id;
    QList<spending::SpendingDisplayEntry> entries;
    double total = 0;
    bool operator==(const CategoryGroup&) const = default;
};
struct CategoryGroups {
    QList<CategoryGroup> groups;  // after narrowing to the selected category
    double maxShare = 1;          // over every counted group before the narrowing
    bool operator==(const CategoryGroups&) const = default;
};
// Category groups of the searched entries (not narrowed to the category: the scale is taken over
// all of them), then narrowed to `selectedCategory`.
CategoryGroups categoryGroups(const QList<spending::SpendingDisplayEntry>& searched, HistorySort sort,
                              const std::optional<QString>& selectedCategory, const QSet<QString>& uncounted,
                              double pageTotal);

// A category's share of the period total (0 when uncounted or the total is not above 0).
double groupShare(double groupTotal, double pageTotal, bool counted);

// The day's net: income adds, expense subtracts.
double dayNet(const QList<spending::SpendingDisplayEntry>& entries);

// ---- The flat list the view draws ---------------------------------------------------------------

struct HistoryItem {
    enum class Kind {
        empty,             // the empty state
        dayHeading,        // group = day group
        dayRow,            // group, index
        dayShowAll,        // group: the day's show-all
        showAllDays,       // the list's show-all
        categoryHeader,    // group = category group
        categoryRow,       // group, index
        categoryShowAll,   // group
    };
    Kind kind = Kind::empty;
    int group = -1;
    int index = -1;
    bool operator==(const HistoryItem&) const = default;
};

struct HistoryView {
    HistoryGrouping grouping = HistoryGrouping::byDate;
    QList<DayGroup> days;
    CategoryGroups categories;
    QList<HistoryItem> items;
    int dayGroupCount() const { return int(days.size()); }
};

struct HistoryInputs {
    QList<spending::SpendingDisplayEntry> periodEntries;  // of the page's type, narrowed to the selected day
    double total = 0;                           // the period total
    QString search;
    std::optional<QString> selectedCategory;
    HistoryGrouping grouping = HistoryGrouping::byDate;
    HistorySort sort = HistorySort::dateDesc;
    QSet<QString> uncounted;  // the page type's excluded categories
    QSet<QString> expanded;
    QSet<QString> showAllIn;  // "day:" + day key, or a category key
    int dayLimit = kDayLimit;
};
HistoryView buildHistory(const HistoryInputs& in, const SearchMatcher& matcher);
// The same from rows already sorted by `in.sort` (`in.periodEntries` is not read; `in.search` is).
HistoryView buildHistory(const HistoryRows& rows, const HistoryInputs& in);
// The flat list of items of a view's groups under the limits of `in` (day limit, show-all, open
// groups): what a show-all changes, without grouping again.
QList<HistoryItem> historyItems(const HistoryView& view, const HistoryInputs& in);

// The key of a day's show-all in `showAllIn`.
QString dayShowAllKey(const QString& dayKey);

}  // namespace pennrook::model::transactions
