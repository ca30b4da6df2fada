#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QString>

#include <functional>

namespace pennrook::locale {

class StringTables;

// The words the asset pages use for price times and units, in one language.
struct AssetPricingWords {
    QString never;
    QString justNow;
    QString minutesAgo;  // with "{n}"
    QString todayAt;     // with "{time}"
    QString timeSeparator;
    QString yesterday;
    QString daysAgo;  // with "{n}"
    QString shares;
    QString coins;
    QString fundUnits;
    // Day, month (1 to 12), year to text.
    std::function<QString(int day, int month, int year)> longDate;
};

// The words of the current app language (main thread).
AssetPricingWords assetPhrases();
AssetPricingWords assetPhrases(AppLanguage language);
// The same over a given set of tables (tests use tables over their own resources).
AssetPricingWords assetPhrases(AppLanguage language, StringTables& tables);

}  // namespace pennrook::locale
