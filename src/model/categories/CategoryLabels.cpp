/*
 * Turns stored keys of categories, card types and bill frequencies into display text, and holds
 * the shown document's renames for the process. The label functions take the renames as an
 * argument and do not read the store, so callers fetch them first. Apart from the empty key, a
 * category tries its rename and then `builtInLabel`; card types and frequencies go there directly
 * through `vocabularyLabel`. The store's mutex guards the renames, and its signal is sent after
 * the lock is released.
 */
#include "model/categories/CategoryLabels.h"

#include "model/document/CreditLineOperations.h"

#include "locale/Localize.h"
#include "locale/StringTable.h"
#include "platform/ActiveAccount.h"

namespace pennrook::model::categories {

CategoryOverridesStore::CategoryOverridesStore()
{
    // The names belong to the document shown: none until the next account's document is installed.
    platform::ActiveAccount::follow(this, [this] { setOverrides({}); });
}

CategoryOverridesStore& CategoryOverridesStore::shared()
{
    // The constructor runs on the first call, so following the active account starts then.
    static CategoryOverridesStore store;
    return store;
}

BuiltInCategoryOverrides CategoryOverridesStore::overrides() const
{
    // The copy is made under the lock, so a caller can go on reading it while another thread
    // installs new renames.
    QMutexLocker lock(&m_mutex);
    return m_overrides;
}

void CategoryOverridesStore::setOverrides(const BuiltInCategoryOverrides& overrides)
{
    {
        // The inner block ends the lock before the signal. `QMutex` is not recursive, so a
        // directly connected slot that calls `overrides()` would otherwise deadlock.
        QMutexLocker lock(&m_mutex);
        if (m_overrides == overrides) return;
        m_overrides = overrides;
    }
    Q_EMIT overridesChanged();
}

namespace {

using LabelNames = QHash<QString, QString>;
using NameMaps = const LabelNames& (*)(BuiltInNames);

QString builtInLabel(const QString& key, locale::AppLanguage language, const LabelNames& english, const LabelNames& indonesian,
                     const QString& prefix)
{
    // Indonesian does not pass through English: a key missing from its map comes back as itself.
    // Other languages try the string table and then the English map before they give up and return
    // the key.
    if (language == locale::AppLanguage::id) return indonesian.value(key, key);
    if (language != locale::AppLanguage::en) {
        if (const QString* translated = locale::stringTable(language).find(QString(prefix + key))) return *translated;
    }
    return english.value(key, key);
}

QString vocabularyLabel(const QString& raw, locale::AppLanguage language, NameMaps maps, const char* prefix)
{
    // `maps` is the vocabulary's own lookup function, called once per language, which lets the
    // three vocabularies share this path.
    return builtInLabel(raw, language, maps(BuiltInNames::english), maps(BuiltInNames::indonesian),
                        QLatin1String(prefix));
}

const QMap<QString, QString>& renamesOf(CategoryKind kind, const BuiltInCategoryOverrides& renames)
{
    switch (kind) {
    case CategoryKind::expense: return renames.expense;
    case CategoryKind::income: return renames.income;
    case CategoryKind::asset: return renames.asset;
    }
    // Reached only by a value outside the enumerators. The result refers into `renames`, so it
    // must not outlive that argument.
    return renames.expense;
}

}  // namespace

QString uncategorisedLabel(locale::AppLanguage language) { return locale::localize(u"cards.uncategorized", {}, language); }

QString categoryLabel(CategoryKind kind, const QString& key, locale::AppLanguage language,
                      const BuiltInCategoryOverrides& renames)
{
    // Tested before the renames, so one stored under the empty key has no effect on expense or
    // income. An empty asset key goes on through the lookups and stays empty text if none of them
    // names it.
    if (key.isEmpty() && kind != CategoryKind::asset) return uncategorisedLabel(language);
    const auto& own = renamesOf(kind, renames);
    if (const auto it = own.constFind(key); it != own.cend()) return it.value();
    return builtInLabel(key, language, categoryNames(kind, BuiltInNames::english),
                        categoryNames(kind, BuiltInNames::indonesian), categoryLabelPrefix(kind));
}

QString categoryLabel(CategoryKind kind, const QString& key, locale::AppLanguage language, const CategoryLooks& looks)
{
    return categoryLabel(kind, key, language, looks.renames);
}

QString expenseCategoryLabel(const QString& key, locale::AppLanguage language, const CategoryLooks& looks)
{
    return categoryLabel(CategoryKind::expense, key, language, looks);
}

QString incomeCategoryLabel(const QString& key, locale::AppLanguage language, const CategoryLooks& looks)
{
    return categoryLabel(CategoryKind::income, key, language, looks);
}

QString assetCategoryLabel(const QString& key, locale::AppLanguage language, const CategoryLooks& looks)
{
    return categoryLabel(CategoryKind::asset, key, language, looks);
}

QString creditLineTypeLabel(const QString& rawType, locale::AppLanguage language)
{
    return vocabularyLabel(rawType, language, &creditLineTypeNames, creditLineTypeLabelPrefix);
}

QString creditLineTypeShortLabel(const QString& rawType, locale::AppLanguage language)
{
    return vocabularyLabel(rawType, language, &creditLineTypeShortNames, creditLineTypeShortLabelPrefix);
}

QString billFrequencyLabel(const QString& rawFrequency, locale::AppLanguage language)
{
    return vocabularyLabel(rawFrequency, language, &billFrequencyNames, billFrequencyLabelPrefix);
}

QString typeLabel(const CreditLine& line, locale::AppLanguage language)
{
    // Decided from the whole line before its type is read; `creditLineTypeLabel` gets only the
    // type's text and cannot tell a cash wallet.
    if (isCashWallet(line)) return locale::localize(u"cards.cash", {}, language);
    return creditLineTypeLabel(rawTypeName(line.type), language);
}

}  // namespace pennrook::model::categories

#include "moc_CategoryLabels.cpp"
