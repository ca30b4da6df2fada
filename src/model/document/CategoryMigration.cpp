// The category migration of decoded documents.
//
// Documents written before the category lists held every category in use have format markers below
// 1. Their lists are rebuilt from the categories the records use, in a fixed order, so that the
// category pages show every category a user has, and the markers become 1 so that it runs once.

#include "model/document/AppData.h"

#include <QtCore/QSet>

namespace pennrook::model {

namespace {

// Keeps each distinct text at its first occurrence and drops empty texts.
class UniqueTexts {
public:
    void add(const QString& text)
    {
        if (text.isEmpty() || m_seen.contains(text)) return;
        m_seen.insert(text);
        m_list.append(text);
    }
    void addAll(const QList<QString>& texts)
    {
        for (const QString& t : texts) add(t);
    }
    template <class Map>
    void addSortedKeys(const Map& map)
    {
        // QMap keys come in ascending order already.
        for (auto it = map.keyBegin(); it != map.keyEnd(); ++it) add(*it);
    }
    QList<QString> take() { return std::move(m_list); }

private:
    QSet<QString> m_seen;
    QList<QString> m_list;
};

}  // namespace

void AppData::migrateCategories()
{
    if (customCategories.spendingVersion < 1) {
        UniqueTexts expense;
        expense.addAll(customCategories.expense);
        for (const SpendingEntry& e : spendingEntries)
            if (e.type == SpendingType::expense) expense.add(e.category);
        for (const CreditLine& line : creditLines)
            for (const Transaction& t : line.transactions)
                if (t.category) expense.add(*t.category);
        for (const CreditLine& line : creditLines) {
            if (line.pointsProgram && line.pointsProgram->doubleCategories)
                expense.addAll(*line.pointsProgram->doubleCategories);
            if (line.cashbackProgram && line.cashbackProgram->categories)
                expense.addAll(*line.cashbackProgram->categories);
        }
        for (const Budget& b : budgets)
            if (b.categoryKey != Budget::totalCategoryKey) expense.add(b.categoryKey);
        expense.addSortedKeys(builtInCategoryOverrides.expense);
        expense.addSortedKeys(customSubcategories);

        UniqueTexts income;
        income.addAll(customCategories.income);
        for (const SpendingEntry& e : spendingEntries)
            if (e.type == SpendingType::income) income.add(e.category);
        income.addSortedKeys(builtInCategoryOverrides.income);

        // Subcategories in use, for categories that had no list of their own before.
        const QMap<QString, QList<QString>> before = customSubcategories;
        QMap<QString, UniqueTexts> collected;
        const auto collect = [&](const QString& category, const QString& subcategory) {
            if (before.contains(category)) return;
            collected[category].add(subcategory);
        };
        for (const SpendingEntry& e : spendingEntries)
            if (e.type == SpendingType::expense && e.subcategory) collect(e.category, *e.subcategory);
        for (const CreditLine& line : creditLines)
            for (const Transaction& t : line.transactions)
                if (t.category && t.subcategory) collect(*t.category, *t.subcategory);
        for (auto it = collected.begin(); it != collected.end(); ++it)
            customSubcategories.insert(it.key(), it.value().take());

        customCategories.expense = expense.take();
        customCategories.income = income.take();
        customCategories.spendingVersion = 1;
    }
    if (customCategories.assetVersion < 1) {
        UniqueTexts asset;
        asset.addAll(customCategories.asset);
        for (const Asset& a : assets) asset.add(a.category);
        for (const AssetCategorySnapshot& s : assetCategoryHistory) asset.add(s.category);
        asset.addSortedKeys(builtInCategoryOverrides.asset);
        customCategories.asset = asset.take();
        customCategories.assetVersion = 1;
    }
}

}  // namespace pennrook::model
