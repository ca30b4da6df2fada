#pragma once

#include "shared/WidgetSnapshot.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <optional>

// The widgets' own small localisation: 63 texts in 13 languages (resources/widgets/texts-<code>.json;
// the last ten name and describe the kinds in the host's gallery) and the day, month and count
// texts, in the language of the snapshot a widget draws. A language is a code compared exactly
// ("en", "id", "es", "pt-BR", "fr", "de", "ru", "ja", "ko", "zh-Hans", "zh-Hant", "hi", "ar"); no
// code (an entry without a snapshot), or any other, is English.
// Everything here is safe to call from any thread.
namespace pennrook::widgets {

// The thirteen codes, English first.
const QStringList& widgetLanguageCodes();
// The keys, in the order of the English file.
const QStringList& widgetTextKeys();

// The text of `key` in `lang`, falling back to English per text; a key that is no widget text comes
// back as itself. With a count, every "{n}" becomes it in plain digits.
QString widgetText(QStringView key, QStringView lang = {}, std::optional<qint64> count = std::nullopt);

// The widget language of a list of preferred languages, in order ("nb-NO", "fr-CA" gives "fr"):
// Chinese is "zh-Hant" for Traditional script or Taiwan, Hong Kong and Macau, else "zh-Hans";
// Portuguese is "pt-BR"; "in" is "id"; none that fits gives "en".
QString widgetLanguageFor(const QStringList& preferredLanguages);
// The same for the system's preferred languages (only the placeholder sample takes it).
QString systemWidgetLanguage();

// Whether the language reads from right to left (Arabic): its widgets are drawn mirrored.
bool isRightToLeftWidgetLanguage(QStringView lang);

// The ICU locale identifier whose formats the widgets use for `lang` ("en_US", "hi_IN@numbers=latn",
// "ar@numbers=latn": Hindi and Arabic dates in Latin digits).
QString widgetLocale(QStringView lang);

// "Overdue" before 0, "Today" for 0, "Tomorrow" for 1, "5d left" after that.
QString dueDayText(int days, QStringView lang = {});
// The days still to go as one phrase of the language ("5d left", "あと5日", "Noch 5 Tage"); each
// language words the count its own way, so the number and its word are never two texts joined.
QString daysLeftText(qint64 days, QStringView lang = {});
// "1 card", "3 cards", "21 карта", "بطاقتان", "카드 3개".
QString cardCountText(qint64 count, QStringView lang);
// A day text as weekday, short month and day in the language ("Mon, Jan 6"); a text that holds no
// day comes back unchanged.
QString dueDateText(QStringView dayText, QStringView lang = {});
// A month text ("2025-10") in an ICU date pattern taken literally; empty for a text that is no month.
QString formatMonthKey(QStringView monthKey, QStringView lang, QStringView pattern);
QString formatMonthAbbrev(QStringView monthKey, QStringView lang = {});  // "Oct"
QString formatMonthNarrow(QStringView monthKey, QStringView lang = {});  // "O"
// The weekday names from Monday to Sunday, short ("Mon") or very short ("M"); empty if the
// language's calendar does not give seven.
QStringList weekdaySymbols(QStringView lang, bool shortSymbols);
// "vs Sep" against the point before the last of the history ("vs Jul 2025" when months are
// skipped); none with fewer than two points or a month that does not read.
std::optional<QString> netWorthComparisonText(const shared::WidgetSnapshot::NetWorth& netWorth, QStringView lang = {});
// "vs Dec" for the month before `monthKey`; none for a text that is no month.
std::optional<QString> spendingComparisonText(QStringView monthKey, QStringView lang = {});

}  // namespace pennrook::widgets
