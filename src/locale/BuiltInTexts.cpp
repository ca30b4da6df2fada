/*
 * Merges the text families of the application's areas into one key-to-text table for English and
 * one for Indonesian. The first call of builtInTable makes both, whichever language it asks for,
 * by running buildTable over the list that builtInFamilies returns. A later entry replaces an
 * earlier one with the same key, so the order of that list decides which text wins. After that the
 * tables are only read, and callers get references to them.
 */
#include "locale/BuiltInTexts.h"

#include "locale/strings/BuiltInFamilies.h"

#include <array>

namespace pennrook::locale {

std::span<const BuiltInFamily> builtInFamilies()
{
    // The fixed merge order. Families of areas that are not part of the program yet have their
    // place marked, so that each is added where it belongs.
    static const std::array kFamilies{
        families::commonAndServerErrors(),
        families::navigation(),
        families::signIn(),
        families::dashboard(),
        families::spending(),
        families::cards(),
        families::cardForms(),
        families::bills(),
        families::loans(),
        families::assetsGoalsCurrencies(),
        families::notifications(),
        families::accountAndSettings(),
        families::installments(),
        families::categories(),
        families::importAuditTransfer(),
        families::onboardingAndTour(),
        families::rewards(),
        families::budget(),
        families::automation(),
        families::pricesAndTransfers(),
        families::cardInspector(),
        families::syncMerge(),
    };
    // The span does not own its elements, so the array has to be static to outlive the call.
    return kFamilies;
}

namespace {

QHash<QString, QString> buildTable(AppLanguage language)
{
    QHash<QString, QString> table;
    qsizetype total = 0;
    for (const BuiltInFamily& family : builtInFamilies()) total += qsizetype(family.size());
    table.reserve(total);
    for (const BuiltInFamily& family : builtInFamilies())
        for (const BuiltInText& text : family)
            table.insert(QString::fromUtf16(text.key),
                         QString::fromUtf16(language == AppLanguage::id ? text.id : text.en));
    // Added last, so a form would replace a family text under the same key. The total above leaves
    // these entries out, and the hash grows for them if it must.
    if (language == AppLanguage::en)
        for (const BuiltInForm& form : families::englishCountForms())
            table.insert(QString::fromUtf16(form.key), QString::fromUtf16(form.en));
    return table;
}

}  // namespace

const QHash<QString, QString>& builtInTable(AppLanguage language)
{
    static const QHash<QString, QString> english = buildTable(AppLanguage::en);
    static const QHash<QString, QString> indonesian = buildTable(AppLanguage::id);
    static const QHash<QString, QString> none;
    switch (language) {
    case AppLanguage::en: return english;
    case AppLanguage::id: return indonesian;
    default: return none;
    }
}

}  // namespace pennrook::locale
