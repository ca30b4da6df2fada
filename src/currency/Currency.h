#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>

namespace pennrook::currency {

// One row of the generated catalogue source.
struct CurrencyRow {
    const char16_t* code;
    const char16_t* name;
    const char16_t* symbol;
};
extern const std::array<CurrencyRow, 154> kCurrencyRows;

// A currency of the catalogue: ISO 4217 code, English name and the symbol used locally.
struct Currency {
    QString code;
    QString name;
    QString symbol;

    bool operator==(const Currency&) const = default;

    // The 154 rows in ascending code order. Safe from any thread.
    static const QList<Currency>& all();
    // The row with exactly this code (upper case), or null: callers upper-case first, and a code
    // outside the catalogue shows as itself.
    static const Currency* lookup(QStringView code);
    // The catalogue's (English) name for a code in any case, or the code itself as given.
    static QString nameOrCode(const QString& code);
    // The name a person reading `language` knows the currency by: the name ICU's locale data give
    // it in that language, else the catalogue's English name, else the code itself as given.
    // English keeps the catalogue's names. Safe from any thread.
    static QString displayName(const QString& code, locale::AppLanguage language);
    // The same in the current language of `LanguageStore::shared()` (main thread).
    static QString displayName(const QString& code);

    // Currencies shown and rounded without minor units (upper-case codes).
    static const QSet<QString>& zeroDecimalCodes();
    static bool isZeroDecimal(QStringView code);
    // Currencies for which exchange rates are offered (upper-case codes).
    static const QSet<QString>& supportedRateCodes();
    static bool hasSupportedRate(QStringView code);
};

}  // namespace pennrook::currency
