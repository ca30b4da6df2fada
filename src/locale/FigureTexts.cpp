/*
 * Turns numbers, month keys and day keys into short display texts. Labels split their key with
 * keyNumbers and leave the names and the order of the parts to the date functions of the locale
 * code, and a key with too few numbers comes back as it was. Number texts go through cFormat, so
 * they share one way of rounding.
 */
#include "locale/FigureTexts.h"

#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QList>

#include <cmath>
#include <cstdio>

namespace pennrook::locale {

namespace {

// The pieces of a key that read as whole decimal numbers, in order; the others are skipped.
QList<int> keyNumbers(const QString& key)
{
    QList<int> out;
    for (const QString& piece : key.split(u'-', Qt::SkipEmptyParts)) {
        QStringView digits(piece);
        if (digits.startsWith(u'+')) digits = digits.sliced(1);
        // Nine digits at most keep toInt within the range of an int.
        if (digits.isEmpty() || digits.size() > 9) continue;
        bool allDigits = true;
        // Compared with '0' to '9' because QChar::isDigit would accept the digits of other scripts
        // too.
        for (const QChar c : digits) allDigits = allDigits && c >= u'0' && c <= u'9';
        if (allDigits) out << digits.toInt();
    }
    return out;
}

// Padded with zeros, since relativeDayLabel compares the result with a key as text.
QString dayKey(QDate d) { return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()); }

}  // namespace

// C's printf, not QString::asprintf: Qt rounds exact halves up, C rounds them to even (1.25 with
// one decimal is "1.2").
QString cFormat(double value, int decimals)
{
    // The largest double has 309 digits before the point, so sign, point and the two decimals used
    // here fit.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return QString::fromLatin1(buffer);
}

QString trimmedNumberText(double value)
{
    // The test for a point protects the zeros of whole numbers: "100.00" loses its zeros and then
    // the point, and stops at "100".
    QString text = cFormat(value, 2);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
    return text;
}

QString unsignedPercentText(double percent)
{
    const double magnitude = std::fabs(percent);
    // The precision is chosen before rounding, so 9.96 still gets one decimal and reads "10.0%".
    const int decimals = magnitude >= 10 ? 0 : magnitude >= 0.1 ? 1 : 2;
    return cFormat(magnitude, decimals) + u'%';
}

QString shiftMonthKey(const QString& key, int months)
{
    const QList<int> n = keyNumbers(key);
    if (n.size() < 2) return key;
    // Months are counted from year 0 with January as 0. "2025-01" by -1 gives 24299, which is year
    // 2024 with 11 left over, so month 12. A nine-digit year times 12 would overflow an int, hence
    // qint64.
    const qint64 total = qint64(n[0]) * 12 + (n[1] - 1) + months;
    const qint64 year = total / 12;  // truncates toward zero
    const qint64 month = total - year * 12 + 1;
    return QString::asprintf("%04lld-%02lld", year, month);
}

QString monthShortLabel(const QString& key) { return monthShortLabel(key, LanguageStore::shared().language()); }
QString monthShortLabel(const QString& key, AppLanguage language)
{
    const QList<int> n = keyNumbers(key);
    return n.size() < 2 ? key : shortMonthSymbol(n[1], language);
}

QString monthYearLabel(const QString& key) { return monthYearLabel(key, LanguageStore::shared().language()); }
QString monthYearLabel(const QString& key, AppLanguage language)
{
    const QList<int> n = keyNumbers(key);
    // The key has the year first, while formatMonthYear takes the month first.
    return n.size() < 2 ? key : formatMonthYear(n[1], n[0], language);
}

QString relativeDayLabel(const QString& dayKeyText)
{
    return relativeDayLabel(dayKeyText, QDate::currentDate(), LanguageStore::shared().language());
}

QString relativeDayLabel(const QString& dayKeyText, QDate today, AppLanguage language)
{
    if (dayKeyText == dayKey(today)) return localize(u"spending.today", {}, language);
    // addDays crosses month ends, so on 1 March 2025 the key "2025-02-28" is yesterday.
    if (dayKeyText == dayKey(today.addDays(-1))) return localize(u"automation.yesterday", {}, language);
    const QList<int> n = keyNumbers(dayKeyText);
    return n.size() == 3 ? formatDayMonth(n[1], n[2], language) : dayKeyText;
}

}  // namespace pennrook::locale
