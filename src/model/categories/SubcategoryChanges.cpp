#include "model/categories/SubcategoryChanges.h"

#include "model/document/AppData.h"
#include "model/document/EachLineChanged.h"

#include <algorithm>

namespace pennrook::model::categories {

namespace {

bool isNameBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

// The composed spelling, in which canonically equal names are equal code for code.
QString composedSubcategoryName(const QString& name) { return name.normalized(QString::NormalizationForm_C); }

bool subcategoryListHolds(const QList<QString>& list, const QString& name)
{
    return std::any_of(list.begin(), list.end(), [&](const QString& n) { return sameSubcategoryName(n, name); });
}

}  // namespace

bool sameSubcategoryName(const QString& a, const QString& b)
{
    // Most names are equal or differ already code for code; normalising is the rare path.
    if (a == b) return true;
    return composedSubcategoryName(a) == composedSubcategoryName(b);
}

QString listedSubcategoryName(const AppData& data, const QString& categoryKey, const QString& name)
{
    for (const QString& listed : data.customSubcategories.value(categoryKey))
        if (sameSubcategoryName(listed, name)) return listed;
    return name;
}

QString trimmedSubcategoryName(const QString& typed)
{
    qsizetype first = 0, last = typed.size();
    while (first < last && isNameBlank(typed[first])) ++first;
    while (last > first && isNameBlank(typed[last - 1])) --last;
    return typed.sliced(first, last - first);
}

QString subcategoryOverridePrefix(const QString& parentKey)
{
    return QStringLiteral("sub::") + parentKey + QStringLiteral("::");
}

AppData addingSubcategory(const AppData& data, const QString& categoryKey, const QString& name)
{
    QList<QString> list = data.customSubcategories.value(categoryKey);
    if (subcategoryListHolds(list, name)) return data;
    list.append(name);
    QMap<QString, QList<QString>> all = data.customSubcategories;
    all.insert(categoryKey, list);
    return data.withCustomSubcategories(std::move(all));
}

AppData removingSubcategory(const AppData& data, const QString& categoryKey, const QString& name)
{
    QList<QString> list = data.customSubcategories.value(categoryKey);
    list.removeIf([&](const QString& n) { return sameSubcategoryName(n, name); });
    QMap<QString, QList<QString>> all = data.customSubcategories;
    all.insert(categoryKey, list);
    return data.withCustomSubcategories(std::move(all));
}

bool holdsSubcategory(const AppData& data, const QString& categoryKey, const QString& name)
{
    const auto it = data.customSubcategories.constFind(categoryKey);
    return it != data.customSubcategories.cend() && subcategoryListHolds(*it, name);
}

SaveOverRecord savingSubcategoryRename(const AppData& data, const QString& categoryKey, const QString& from, const QString& to)
{
    if (!holdsSubcategory(data, categoryKey, from)) return std::unexpected(SaveOverRecordError::recordDeleted);
    return renamingSubcategory(data, categoryKey, from, to);
}

AppData renamingSubcategory(const AppData& data, const QString& categoryKey, const QString& from, const QString& to)
{
    QList<QString> list = data.customSubcategories.value(categoryKey);
    // The same name in another spelling renames nothing.
    if (!subcategoryListHolds(list, from) || sameSubcategoryName(from, to)) return data;
    if (subcategoryListHolds(list, to)) {
        list.removeIf([&](const QString& n) { return sameSubcategoryName(n, from); });
    } else {
        for (QString& name : list)
            if (sameSubcategoryName(name, from)) name = to;
    }
    QMap<QString, QList<QString>> all = data.customSubcategories;
    all.insert(categoryKey, list);
    AppData next = data.withCustomSubcategories(std::move(all));

    // Read in place: a transaction's subcategory is not copied out to be compared.
    const auto carries = [&](const auto& category, const auto& subcategory) {
        return category == categoryKey && subcategory && sameSubcategoryName(*subcategory, from);
    };
    // One text for every renamed record: a rename across thousands makes one, not thousands.
    const OptionalText renamed(to);
    // Lists are copied only once a record in them changes.
    const auto& entries = data.spendingEntries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SpendingEntry& e = entries[i];
        if (e.type != SpendingType::expense || !carries(e.category, e.subcategory)) continue;
        QList<SpendingEntry> rewritten = entries;
        for (qsizetype j = i; j < rewritten.size(); ++j) {
            SpendingEntry& r = rewritten[j];
            if (r.type == SpendingType::expense && carries(r.category, r.subcategory)) r.subcategory = renamed;
        }
        next = next.withSpendingEntries(std::move(rewritten));
        break;
    }
    // A card's list shares every block and record it does not change.
    auto lines = changingEachLine(data.creditLines, [&](const CreditLine& line) -> std::optional<CreditLine> {
        TransactionList rewritten = line.transactions;
        const qsizetype taken = rewritten.editEach([&](const Transaction& t) { return carries(t.category, t.subcategory); },
                                                   [&](Transaction& t) { t.subcategory = renamed; });
        if (taken == 0) return std::nullopt;
        CreditLine out = line;
        out.transactions = std::move(rewritten);
        return out;
    });
    if (lines) next = next.withCreditLines(std::move(*lines));
    return next;
}

AppData orderingSubcategories(const AppData& data, const QString& categoryKey, const QList<QString>& order)
{
    // An order worked out from a list that has changed since (a quick second move, a name added
    // from another computer) would lose or bring back names: it is dropped.
    QList<QString> mine, current;
    for (const QString& name : order) mine.append(composedSubcategoryName(name));
    for (const QString& name : data.customSubcategories.value(categoryKey)) current.append(composedSubcategoryName(name));
    std::sort(mine.begin(), mine.end());
    std::sort(current.begin(), current.end());
    if (mine != current) return data;
    QMap<QString, QList<QString>> all = data.customSubcategories;
    all.insert(categoryKey, order);
    return data.withCustomSubcategories(std::move(all));
}

}  // namespace pennrook::model::categories
