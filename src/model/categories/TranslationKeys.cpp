/*
 * Builds one sorted map from text key to its English and Indonesian wording by walking the English
 * tables and looking each key up in the Indonesian ones. The built-in texts go in first; the
 * category, credit line and bill frequency names follow through addNames, under their label
 * prefixes. QMap::insert replaces, so on an equal key the later group would win.
 */
#include "model/categories/TranslationKeys.h"

#include "model/categories/CategoryCatalog.h"
#include "locale/BuiltInTexts.h"
#include "locale/Localize.h"

namespace pennrook::model::categories {

namespace {

using Names = QHash<QString, QString>;

void addNames(QMap<QString, TranslationSource>& keys, const QString& prefix, const Names& english,
              const Names& indonesian)
{
    // English decides which keys exist: a name missing in Indonesian gets the English text for
    // both halves, and a name found only in Indonesian is left out.
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        keys.insert(prefix + it.key(), {it.value(), indonesian.value(it.key(), it.value())});
}

}  // namespace

QMap<QString, TranslationSource> translationTableKeys()
{
    QMap<QString, TranslationSource> keys;
    const Names& english = locale::builtInTable(locale::AppLanguage::en);
    const Names& indonesian = locale::builtInTable(locale::AppLanguage::id);
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        // English's forms of its count texts ("key#one") are no keys: each language gives the forms
        // its own rules ask for.
        if (it.key().contains(QChar(locale::kPluralFormSeparator))) continue;
        keys.insert(it.key(), {it.value(), indonesian.value(it.key(), it.value())});
    }
    for (const CategoryKind kind : allCategoryKinds())
        addNames(keys, categoryLabelPrefix(kind), categoryNames(kind, BuiltInNames::english),
                 categoryNames(kind, BuiltInNames::indonesian));
    addNames(keys, QLatin1String(creditLineTypeLabelPrefix), creditLineTypeNames(BuiltInNames::english),
             creditLineTypeNames(BuiltInNames::indonesian));
    addNames(keys, QLatin1String(creditLineTypeShortLabelPrefix), creditLineTypeShortNames(BuiltInNames::english),
             creditLineTypeShortNames(BuiltInNames::indonesian));
    addNames(keys, QLatin1String(billFrequencyLabelPrefix), billFrequencyNames(BuiltInNames::english),
             billFrequencyNames(BuiltInNames::indonesian));
    return keys;
}

}  // namespace pennrook::model::categories
