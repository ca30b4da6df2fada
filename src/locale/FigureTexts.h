#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QDate>
#include <QtCore/QString>

// Small helpers the desktop pages share to turn figures, month keys and day keys into what is
// shown. Month keys are "yyyy-MM", day keys "yyyy-MM-dd".
namespace pennrook::locale {

// The kind of wallet page or wallet statistic.
enum class WalletKind { credit, debit, other };

// Two decimals with trailing zeros removed: 12.50 gives "12.5", 12.00 gives "12", -0.001 gives "-0".
QString trimmedNumberText(double value);

// The magnitude of a percentage with a precision that shrinks as it grows ("12%", "1.5%",
// "0.05%"); the sign is left to the caller's arrow or colour.
QString unsignedPercentText(double percent);

// A month key moved by a number of months ("2025-01" by -1 gives "2024-12"). A day in the key is
// ignored; a key with fewer than two numbers comes back unchanged.
QString shiftMonthKey(const QString& key, int months);

// The short month name of a month key ("Mar"), or the key itself when it holds no month.
QString monthShortLabel(const QString& key);
QString monthShortLabel(const QString& key, AppLanguage language);

// Short month name and year ("Mei 2025"), or the key itself when it holds no month.
QString monthYearLabel(const QString& key);
QString monthYearLabel(const QString& key, AppLanguage language);

// "Today", "Yesterday" or the short day and month of a day key; the key itself when malformed.
QString relativeDayLabel(const QString& dayKey);
QString relativeDayLabel(const QString& dayKey, QDate today, AppLanguage language);

}  // namespace pennrook::locale
