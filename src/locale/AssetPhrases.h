#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace pennrook::locale {

class StringTables;

// The words the asset pages use for price times and units, in one language.
struct AssetPricingWords {
    QString never;
    QString justNow;
    QString minutesAgo;  // with "{n}"
    // Its forms for the counts the rules set apart ("vor 1 Minute"), as daysAgoForms below.
    QHash<QString, QString> minutesAgoForms{};
    QString todayAt;     // with "{time}"
    QString timeSeparator;
    QString yesterday;
    QString daysAgo;  // with "{n}"
    // The forms of daysAgo for the counts the language's plural rules set apart, by category
    // ("two", "few", ...; see `pluralCategory`); daysAgo itself is the form of every other count.
    QHash<QString, QString> daysAgoForms{};
    AppLanguage language = AppLanguage::en;  // whose rules choose among the forms
    // The unit words written after a number of units ("10 shares"), each the form of every count
    // without one of its own; `unitWord` chooses a unit's form for a count.
    QString shares;
    QString coins;
    QString fundUnits;
    // The other forms of the unit words, by the unit's key and the category ("price.unit.shares#few").
    QHash<QString, QString> unitForms{};
    // Day, month (1 to 12), year to text.
    std::function<QString(int day, int month, int year)> longDate;
};

// The keys of the unit words, in the order of the fields above: "price.unit.shares", ….
const QStringList& unitWordKeys();

// A unit word (`words.shares`, … named by its key) in the form the language's rules choose for
// `count`, which may have a fraction ("2.5").
QString unitWord(const AssetPricingWords& words, QStringView key, double count);

// The words of the current app language (main thread), or of `language` (any thread), made once
// per language from the application's tables and kept for the run.
const AssetPricingWords& assetPhrases();
const AssetPricingWords& assetPhrases(AppLanguage language);
// The same over a given set of tables (tests use tables over their own resources).
AssetPricingWords assetPhrases(AppLanguage language, StringTables& tables);

}  // namespace pennrook::locale
