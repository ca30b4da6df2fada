/*
 * Supplies the words of the widgets: texts looked up by key, the choice of a language, and dates,
 * counts and comparisons put into that language. The texts come from JSON files compiled into the
 * program, read into tables on first use and not changed after that. widgetText is the base the
 * other wordings build on, with English as its fallback, while month and day names come from ICU
 * through widgetLocale. Functions that read a day or month text return the text itself, an empty
 * string or no value when it cannot be read, so callers have to expect that.
 */
#include "widgets/WidgetTexts.h"

#include "locale/IcuDates.h"
#include "platform/JsonReader.h"
#include "shared/WidgetDays.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

// The texts are compiled into the widgets' library, whose own registration of them runs among the
// program's static initialisers; a first lookup made by another of those (the widget kinds a
// program lists as it starts) would find no file and keep the tables empty for the whole run.
// Registering them again first is harmless.
static void registerWidgetTextResources() { Q_INIT_RESOURCE(widget_texts); }

namespace pennrook::widgets {

namespace {

struct WidgetTextTables {
    QStringList keys;                                   // English, in file order
    QHash<QString, QString> english;                    // key -> text; a key not here is no widget text
    QHash<QString, QHash<QString, QString>> languages;  // every other code -> key -> text
};

// A file that is missing or does not parse gives an empty table, and lookups in that language then
// fall back to English. Members that are not strings are skipped. The key order is collected when
// the caller passes a list, which is done for English.
QHash<QString, QString> readWidgetTextFile(const QString& code, QStringList* keysInOrder)
{
    QFile file(QStringLiteral(":/widgets/texts-%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const auto document = platform::JsonDocument::parse(file.readAll());
    if (!document) return {};
    QHash<QString, QString> texts;
    document->root().forEachMember([&](std::string_view key, const platform::JsonReader& value) {
        if (!value.isString()) return;
        const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
        texts.insert(k, *value.toString());
        if (keysInOrder) *keysInOrder << k;
    });
    return texts;
}

// Built once, on first use, from the compiled-in files; only read afterwards.
const WidgetTextTables& widgetTextTables()
{
    static const WidgetTextTables tables = [] {
        // Has to come before the first file is read. The tables are built a single time, so files
        // not found now would stay missing.
        registerWidgetTextResources();
        WidgetTextTables t;
        t.english = readWidgetTextFile(QStringLiteral("en"), &t.keys);
        for (const QString& code : widgetLanguageCodes())
            if (code != u"en") t.languages.insert(code, readWidgetTextFile(code, nullptr));
        return t;
    }();
    return tables;
}

::icu::UnicodeString toWidgetIcu(QStringView s)
{
    // QString and ICU both hold UTF-16, so the units are taken as they are, with an explicit
    // length and no conversion.
    return ::icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromWidgetIcu(const ::icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

::icu::Locale widgetIcuLocale(QStringView lang)
{
    ::icu::Locale locale(widgetLocale(lang).toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    // Pins the calendar, so that a locale that prefers another one cannot rename or shift the
    // months of our Gregorian dates.
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

// A calendar day in a date pattern taken literally ("MMM" is the short month name, "MMMMM" the
// narrow one). Formatted in UTC from UTC noon, so no zone can move the day.
QString formatWidgetPattern(QStringView lang, QStringView pattern, QDate date)
{
    UErrorCode status = U_ZERO_ERROR;
    ::icu::SimpleDateFormat formatter(toWidgetIcu(pattern), widgetIcuLocale(lang), status);
    if (U_FAILURE(status)) return QString();
    // The formatter takes ownership of the zone, so it must not be deleted here.
    formatter.adoptTimeZone(::icu::TimeZone::createTimeZone(u"UTC"));
    ::icu::UnicodeString out;
    // UDate counts milliseconds since the epoch, as toMSecsSinceEpoch() does, so the value passes
    // over unscaled.
    formatter.format(UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()), out);
    return fromWidgetIcu(out);
}

// The first day of the month of a month text, when it holds exactly a year and a month.
std::optional<QDate> widgetMonthStart(QStringView monthKey)
{
    const QList<qint64> n = shared::dayTextNumbers(monthKey);
    // A full day text has three numbers and is refused here, rather than being cut down to its
    // month.
    if (n.size() != 2) return std::nullopt;
    return shared::lenientDay(n[0], n[1], 1);
}

// Has to give the same zero-padded form as the month texts of a snapshot, because
// netWorthComparisonText compares the two as strings.
QString widgetMonthKeyOf(QDate date) { return QString::asprintf("%04d-%02d", date.year(), date.month()); }

QString comparisonWithPeriod(QStringView lang, const QString& period)
{
    return widgetText(u"comparisonWith", lang).replace(QStringLiteral("{period}"), period);
}

}  // namespace

// The codes name the text files to load, and the same spelling is used as a key in widgetLocale
// and in the sample's word table. A new language needs its file and a row in those tables as well.
const QStringList& widgetLanguageCodes()
{
    static const QStringList codes = {
        QStringLiteral("en"), QStringLiteral("id"), QStringLiteral("es"), QStringLiteral("pt-BR"),
        QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("ru"), QStringLiteral("ja"),
        QStringLiteral("ko"), QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant"), QStringLiteral("hi"),
        QStringLiteral("ar"),
    };
    return codes;
}

const QStringList& widgetTextKeys() { return widgetTextTables().keys; }

// Falls back in steps: the text in `lang`, then the English one, then the key itself. English
// decides whether a key exists, so a key found in another language's file alone is returned as it
// stands.
QString widgetText(QStringView key, QStringView lang, std::optional<qint64> count)
{
    const WidgetTextTables& tables = widgetTextTables();
    const auto inEnglish = tables.english.constFind(key.toString());
    if (inEnglish == tables.english.cend()) return key.toString();
    QString text = *inEnglish;
    if (!lang.isEmpty()) {
        // English has no entry here, so "en" and an unknown code both keep the English text found
        // above.
        const auto language = tables.languages.constFind(lang.toString());
        if (language != tables.languages.cend()) text = language->value(inEnglish.key(), text);
    }
    // Puts plain digits, without grouping, in place of each "{n}". Without a count the placeholder
    // stays in the text.
    if (count) text.replace(QStringLiteral("{n}"), QString::number(*count));
    return text;
}

// Takes the first preference that has widget texts, so an unsupported language is passed over
// rather than ending the search. A list with no match gives English.
QString widgetLanguageFor(const QStringList& preferredLanguages)
{
    static const QStringList plain = {QStringLiteral("en"), QStringLiteral("id"), QStringLiteral("es"),
                                      QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("ru"),
                                      QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("hi"),
                                      QStringLiteral("ar")};
    for (QString entry : preferredLanguages) {
        // Brings "zh_TW" and "zh-TW" to one form before splitting; the copy in `entry` is what
        // gets changed.
        entry.replace(u'_', u'-');
        const QStringList pieces = entry.split(u'-', Qt::SkipEmptyParts);
        if (pieces.isEmpty()) continue;
        const QString base = pieces.first().toLower();
        if (base == u"zh") {
            // The script or a region tells the two Chinese forms apart: "zh-TW" gives zh-Hant and
            // a bare "zh" gives zh-Hans.
            const bool traditional = pieces.contains(QStringLiteral("Hant"))
                                     || pieces.contains(QStringLiteral("TW")) || pieces.contains(QStringLiteral("HK"))
                                     || pieces.contains(QStringLiteral("MO"));
            return traditional ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
        }
        // There is one Portuguese text set, so "pt-PT" is led to it too.
        if (base == u"pt") return QStringLiteral("pt-BR");
        // "in" is the old ISO code for Indonesian, which some systems still report.
        if (base == u"in") return QStringLiteral("id");
        if (plain.contains(base)) return base;
    }
    return QStringLiteral("en");
}

QString systemWidgetLanguage() { return widgetLanguageFor(QLocale::system().uiLanguages()); }

bool isRightToLeftWidgetLanguage(QStringView lang) { return lang == u"ar"; }

// Maps a widget code to the ICU locale used for dates. Hindi and Arabic ask for Latin digits, in
// keeping with the counts, which QString::number writes in Latin digits. An unknown or empty code
// gives en_US.
QString widgetLocale(QStringView lang)
{
    static const QHash<QString, QString> locales = {
        {QStringLiteral("en"), QStringLiteral("en_US")},
        {QStringLiteral("id"), QStringLiteral("id_ID")},
        {QStringLiteral("es"), QStringLiteral("es_ES")},
        {QStringLiteral("pt-BR"), QStringLiteral("pt_BR")},
        {QStringLiteral("fr"), QStringLiteral("fr_FR")},
        {QStringLiteral("de"), QStringLiteral("de_DE")},
        {QStringLiteral("ru"), QStringLiteral("ru_RU")},
        {QStringLiteral("ja"), QStringLiteral("ja_JP")},
        {QStringLiteral("ko"), QStringLiteral("ko_KR")},
        {QStringLiteral("zh-Hans"), QStringLiteral("zh_Hans_CN")},
        {QStringLiteral("zh-Hant"), QStringLiteral("zh_Hant_TW")},
        {QStringLiteral("hi"), QStringLiteral("hi_IN@numbers=latn")},
        {QStringLiteral("ar"), QStringLiteral("ar@numbers=latn")},
    };
    return locales.value(lang.toString(), QStringLiteral("en_US"));
}

// Just 1 has a text of its own; 0 and negative numbers go through the counted text, so dueDayText
// handles those before it calls this.
QString daysLeftText(qint64 days, QStringView lang)
{
    return days == 1 ? widgetText(u"oneDayLeft", lang) : widgetText(u"daysLeftCount", lang, days);
}

QString dueDayText(int days, QStringView lang)
{
    if (days > 1) return daysLeftText(days, lang);
    if (days == 1) return widgetText(u"tomorrow", lang);
    if (days < 0) return widgetText(u"overdue", lang);
    return widgetText(u"today", lang);
}

// Plural forms are chosen in code because one text with "{n}" cannot carry them. Languages without
// a branch, and an empty code, get the English wording.
QString cardCountText(qint64 count, QStringView lang)
{
    const QString n = QString::number(count);
    const auto oneOrMany = [&](const char16_t* one, const char16_t* many) -> QString {
        return n + u' ' + QString::fromUtf16(count == 1 ? one : many);
    };
    if (lang == u"id") return n + QStringLiteral(" kartu");
    if (lang == u"es") return oneOrMany(u"tarjeta", u"tarjetas");
    if (lang == u"pt-BR") return oneOrMany(u"cartão", u"cartões");
    if (lang == u"fr") return oneOrMany(u"carte", u"cartes");
    if (lang == u"de") return oneOrMany(u"Karte", u"Karten");
    if (lang == u"ru") {
        // The last digit picks the form unless the last two fall in the teens: 1 and 21 take the
        // first, 3 and 22 the second, while 5, 11 and 12 take the third.
        const qint64 mod10 = count % 10;
        const qint64 mod100 = count % 100;
        if (mod10 == 1 && mod100 != 11) return n + QStringLiteral(" карта");
        if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14)) return n + QStringLiteral(" карты");
        return n + QStringLiteral(" карт");
    }
    if (lang == u"ja") return n + QStringLiteral("枚のカード");
    if (lang == u"ko") return QStringLiteral("카드 ") + n + QStringLiteral("개");
    if (lang == u"zh-Hans") return n + QStringLiteral("张卡片");
    if (lang == u"zh-Hant") return n + QStringLiteral("張卡片");
    if (lang == u"hi") return n + QStringLiteral(" कार्ड");
    if (lang == u"ar") {
        // One and two are written as words without a number. Beyond them the last two digits
        // decide: 3 to 10 and 103 take the plural, 11 and 100 the other form.
        if (count == 1) return QStringLiteral("بطاقة واحدة");
        if (count == 2) return QStringLiteral("بطاقتان");
        const qint64 mod100 = count % 100;
        if (mod100 >= 3 && mod100 <= 10) return n + QStringLiteral(" بطاقات");
        return n + QStringLiteral(" بطاقة");
    }
    return oneOrMany(u"card", u"cards");
}

// A skeleton names the wanted fields and leaves their order and punctuation to the locale. If the
// day cannot be read or formatted, the given text is shown unchanged.
QString dueDateText(QStringView dayText, QStringView lang)
{
    const std::optional<QDate> day = shared::widgetDay(dayText);
    if (!day) return dayText.toString();
    return locale::icu::formatWithSkeleton(widgetLocale(lang), QStringLiteral("EEEMMMd"), *day)
        .value_or(dayText.toString());
}

QString formatMonthKey(QStringView monthKey, QStringView lang, QStringView pattern)
{
    const std::optional<QDate> month = widgetMonthStart(monthKey);
    if (!month) return QString();
    return formatWidgetPattern(lang, pattern, *month);
}

QString formatMonthAbbrev(QStringView monthKey, QStringView lang) { return formatMonthKey(monthKey, lang, u"MMM"); }

QString formatMonthNarrow(QStringView monthKey, QStringView lang) { return formatMonthKey(monthKey, lang, u"MMMMM"); }

// Returns seven names from Monday to Sunday, or an empty list, so a caller checks for emptiness
// before indexing.
QStringList weekdaySymbols(QStringView lang, bool shortSymbols)
{
    UErrorCode status = U_ZERO_ERROR;
    const ::icu::DateFormatSymbols symbols(widgetIcuLocale(lang), status);
    if (U_FAILURE(status)) return {};
    using S = ::icu::DateFormatSymbols;
    int32_t count = 0;
    // The array belongs to `symbols`, so the names are copied out of it before that object goes
    // away.
    const ::icu::UnicodeString* days =
        symbols.getWeekdays(count, S::FORMAT, shortSymbols ? S::ABBREVIATED : S::NARROW);
    // ICU leaves index 0 empty; Sunday is index 1.
    QStringList names;
    for (int32_t i = 1; i < count; ++i) names << fromWidgetIcu(days[i]);
    if (names.size() != 7) return {};
    // Moves Sunday from the front to the end, which makes the week start on Monday.
    names.append(names.takeFirst());
    return names;
}

// Words the comparison with the point before the last one in the history. With fewer than two
// points, or a month text that cannot be read, there is nothing to compare and no text is given.
std::optional<QString> netWorthComparisonText(const shared::WidgetSnapshot::NetWorth& netWorth, QStringView lang)
{
    const auto& history = netWorth.history;
    if (history.size() < 2) return std::nullopt;
    const QString& earlierMonth = history[history.size() - 2].month;
    const std::optional<QDate> lastStart = widgetMonthStart(history.last().month);
    if (!lastStart) return std::nullopt;
    // Counted from the first of the month, so stepping back cannot hit a missing day; January
    // leads to December of the year before.
    const QString previousKey = widgetMonthKeyOf(lastStart->addMonths(-1));
    // With a last point in March, one for February is named by its short month alone. One for
    // December takes the path below and gets its year as well, since the month by itself could
    // mislead.
    if (earlierMonth == previousKey) return comparisonWithPeriod(lang, formatMonthAbbrev(previousKey, lang));
    // The history skips months: the earlier point's month with its year.
    const std::optional<QDate> earlierStart = widgetMonthStart(earlierMonth);
    if (!earlierStart) return std::nullopt;
    const auto period = locale::icu::formatWithSkeleton(widgetLocale(lang), QStringLiteral("yMMM"), *earlierStart);
    if (!period) return std::nullopt;
    return comparisonWithPeriod(lang, *period);
}

// Names the calendar month before `monthKey`, going by the key alone and not by whether figures
// exist for that month; that check is left to the caller.
std::optional<QString> spendingComparisonText(QStringView monthKey, QStringView lang)
{
    const std::optional<QDate> start = widgetMonthStart(monthKey);
    if (!start) return std::nullopt;
    return comparisonWithPeriod(lang, formatMonthAbbrev(widgetMonthKeyOf(start->addMonths(-1)), lang));
}

}  // namespace pennrook::widgets
