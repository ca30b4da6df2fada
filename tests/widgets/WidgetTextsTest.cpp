/*
 * Checks the widgets' texts in every language: that the tables are complete, how a text is looked
 * up and its count filled in, and how dates, months, plurals and comparison periods are worded.
 * The first tests walk through all keys, languages and kinds, so they also cover entries added
 * later; the others use tables of chosen cases. One lookup runs before main, from a static
 * constant, and its result is checked by a later test. The expected dates depend on the locale
 * data, so a change there can alter them.
 */
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetTexts.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace widgetTextsTest {

using pennrook::shared::WidgetSnapshot;
using namespace pennrook::widgets;

namespace {
// Gives the placeholders of a text, such as "{n}" or "{period}", in sorted order. Sorting lets a
// translation put them in another order, while repeats stay in the list, so a placeholder used
// twice in one language and once in another still counts as a difference.
QStringList widgetPlaceholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{[a-z]+\})"));
    QStringList found;
    // The loop has no step of its own: it.next() in the body moves the iterator on.
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
}

// The comparison texts depend on the months alone, so each month gets the same value.
WidgetSnapshot::NetWorth historyOf(const QStringList& months)
{
    WidgetSnapshot::NetWorth n;
    for (const QString& m : months) n.history.append({m, 1000});
    return n;
}
}  // namespace

TEST(WidgetTexts, EveryLanguageHasEveryKeyWithTheSamePlaceholders)
{
    // The counts are fixed on purpose: a loop over a list that came back empty or short would pass
    // without checking anything. A new key or language has to raise them.
    ASSERT_EQ(widgetTextKeys().size(), 66);
    ASSERT_EQ(widgetLanguageCodes().size(), 13);
    for (const QString& lang : widgetLanguageCodes()) {
        for (const QString& key : widgetTextKeys()) {
            const QString text = widgetText(key, lang);
            const QString english = widgetText(key);
            EXPECT_FALSE(text.isEmpty()) << lang.toStdString() << " " << key.toStdString();
            EXPECT_EQ(widgetPlaceholders(text), widgetPlaceholders(english)) << lang.toStdString() << " " << key.toStdString();
            // A text that is the English one in another language was most likely forgotten; these
            // few are written alike in some languages.
            static const QStringList alike = {"comparisonWith", "shortDays", "budget", "totalLimit"};
            // English is left out, as it would match itself. For a text that is rightly the same
            // in another language, add its key to the list above.
            if (lang != u"en" && text == english && !alike.contains(key))
                ADD_FAILURE() << lang.toStdString() << " " << key.toStdString() << " is still English";
        }
        // The product keeps its name in Latin letters in every language.
        for (const char16_t* key : {u"noBudget", u"noCards", u"noNetWorth", u"signIn", u"openPennrook"})
            EXPECT_TRUE(widgetText(key, lang).contains(u"Pennrook")) << lang.toStdString();
    }
}

// A program may list the kinds while it starts, from a static initialiser (the gallery registers
// its shots so), before the widgets' library has registered its text files: they are found all the
// same, then and afterwards.
const QString kindNameWhileStarting = widgetKindInfos().value(0).displayName;

TEST(WidgetTexts, TextsLookedUpWhileTheProgramStartsAreFound)
{
    // The constant was filled before main began. The lookup after it shows that the early one did
    // not leave the texts in a state that breaks later ones.
    EXPECT_EQ(kindNameWhileStarting, QStringLiteral("Next Due"));
    EXPECT_EQ(widgetText(u"leftToSpend"), QStringLiteral("Left to spend"));
}

// The gallery lists each kind by its name and description in the widget language: English as the
// bundle declares them, every other language in its own words.
TEST(WidgetTexts, EveryKindIsNamedAndDescribedInEveryLanguage)
{
    const QList<pennrook::platform::WidgetKindInfo> english = widgetKindInfos();
    // In the order of widgetKindInfos, since the names are matched by position.
    const QStringList names{"Next Due", "Safe to Spend", "Remaining Limit", "Spending This Month", "Net Worth"};
    ASSERT_EQ(english.size(), names.size());
    for (qsizetype i = 0; i < english.size(); ++i) EXPECT_EQ(english[i].displayName, names[i]);
    EXPECT_EQ(english[0].description, QStringLiteral("Card bills, bills and loans due next."));
    for (const QString& lang : widgetLanguageCodes()) {
        if (lang == u"en") continue;
        const QList<pennrook::platform::WidgetKindInfo> kinds = widgetKindInfos(lang);
        ASSERT_EQ(kinds.size(), english.size()) << lang.toStdString();
        // A set drops duplicates, so it ends up smaller than the list if two kinds have the same
        // name in one language.
        QSet<QString> seen;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const std::string where = lang.toStdString() + " " + kinds[i].kind.toStdString();
            // The identifier and the sizes must not change with the language; only the name and
            // the description do.
            EXPECT_EQ(kinds[i].kind, english[i].kind) << where;
            EXPECT_EQ(kinds[i].families, english[i].families) << where;
            EXPECT_FALSE(kinds[i].displayName.trimmed().isEmpty()) << where;
            EXPECT_NE(kinds[i].displayName, english[i].displayName) << where << " is still English";
            EXPECT_NE(kinds[i].description, english[i].description) << where << " is still English";
            seen.insert(kinds[i].displayName);
        }
        EXPECT_EQ(seen.size(), kinds.size()) << lang.toStdString() << ": two kinds share a name";
    }
}

TEST(WidgetTexts, LookUpWithEnglishFallbackAndCounts)
{
    struct Case {
        const char16_t* key;
        const char16_t* lang;
        std::optional<qint64> count;
        const char16_t* expected;
    };
    // An unknown language falls back to English, and an unknown key comes back as the key itself.
    // A count replaces "{n}" as it is, even a negative one; without a count the placeholder stays
    // in the text.
    const Case cases[] = {
        {u"hidden", u"fr", {}, u"Montants masqués"},
        {u"hidden", u"", {}, u"Amounts hidden"},
        {u"hidden", u"it", {}, u"Amounts hidden"},
        {u"hidden", u"ID", {}, u"Amounts hidden"},  // codes are compared exactly
        {u"hidden", u"id", {}, u"Nominal disembunyikan"},
        {u"inDays", u"ja", 3, u"3日後"},
        {u"inDays", u"en", {}, u"in {n} days"},
        {u"inDays", u"ru", -2, u"через -2 дн."},
        {u"comparisonWith", u"de", {}, u"ggü. {period}"},
        {u"signIn", u"id", {}, u"Buka Pennrook untuk mulai"},
        {u"noSuchKey", u"fr", {}, u"noSuchKey"},
        {u"noSuchKey", u"", 4, u"noSuchKey"},
        {u"today", u"ko", 4, u"오늘"},  // a count for a text without "{n}" changes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(widgetText(QStringView(c.key), QStringView(c.lang), c.count), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.key).toStdString() << " " << QString::fromUtf16(c.lang).toStdString();
}

TEST(WidgetTexts, DueDaysAndCardCounts)
{
    // Negative days are overdue by whatever amount, 0 and 1 have words of their own, and from
    // there on the days are counted.
    EXPECT_EQ(dueDayText(0), QStringLiteral("Today"));
    EXPECT_EQ(dueDayText(-3), QStringLiteral("Overdue"));
    EXPECT_EQ(dueDayText(-3, u"id"), QStringLiteral("Terlambat"));
    EXPECT_EQ(dueDayText(1), QStringLiteral("Tomorrow"));
    EXPECT_EQ(dueDayText(5), QStringLiteral("5d left"));
    EXPECT_EQ(dueDayText(5, u"id"), QStringLiteral("5h tersisa"));
    // The days to go are one phrase in every language, never a count and a word put side by side
    // ("3日 残り", "3 d restante").
    struct Phrase {
        qint64 days;
        const char16_t* lang;
        const char16_t* expected;
    };
    // daysLeftText has no special word for one day: 1 gives "1d left", where dueDayText says
    // "Tomorrow". German and Spanish still change to the singular, while the Russian wording fits
    // any number.
    const Phrase phrases[] = {
        {3, u"ja", u"あと3日"},       {3, u"zh-Hans", u"还剩3天"},  {3, u"es", u"Faltan 3 días"},
        {3, u"de", u"Noch 3 Tage"},  {1, u"de", u"Noch 1 Tag"},    {1, u"es", u"Falta 1 día"},
        {1, u"en", u"1d left"},      {7, u"ru", u"Осталось дней: 7"},
    };
    for (const Phrase& p : phrases)
        EXPECT_EQ(daysLeftText(p.days, p.lang), QString::fromUtf16(p.expected)) << QString::fromUtf16(p.lang).toStdString();
    EXPECT_EQ(dueDayText(3, u"ja"), QStringLiteral("あと3日"));

    struct Case {
        qint64 count;
        const char16_t* lang;
        const char16_t* expected;
    };
    // Russian goes by the last digits: 21 takes the singular and 22 the form for a few, but 12 and
    // 111 take the form for many, because numbers ending in 11 to 14 are exceptions. Arabic writes
    // 1 and 2 without a digit, and 103 follows the rule for 3. A language without texts counts in
    // English, and 1234 gets no thousands separator.
    const Case cases[] = {
        {1, u"en", u"1 card"},     {0, u"en", u"0 cards"},         {1, u"fr", u"1 carte"},
        {2, u"de", u"2 Karten"},    {21, u"ru", u"21 карта"},       {22, u"ru", u"22 карты"},
        {12, u"ru", u"12 карт"},    {25, u"ru", u"25 карт"},        {111, u"ru", u"111 карт"},
        {1, u"ar", u"بطاقة واحدة"}, {2, u"ar", u"بطاقتان"},         {5, u"ar", u"5 بطاقات"},
        {11, u"ar", u"11 بطاقة"},   {103, u"ar", u"103 بطاقات"},    {3, u"ko", u"카드 3개"},
        {3, u"ja", u"3枚のカード"}, {3, u"it", u"3 cards"},         {1234, u"id", u"1234 kartu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardCountText(c.count, QStringView(c.lang)), QString::fromUtf16(c.expected)) << c.count;
}

TEST(WidgetTexts, LanguageOfTheSystemsPreferences)
{
    struct Case {
        QStringList preferred;
        const char* expected;
    };
    // The first preference with a match wins, so Norwegian is passed over for French. Portuguese
    // of any region gives "pt-BR", and the old code "in" means Indonesian. For Chinese the region
    // outweighs the script: "zh-Hans-HK" gives the traditional texts, and a bare "zh" the
    // simplified ones. Upper case and underscores are accepted, empty entries are skipped, and
    // English is the last resort.
    const Case cases[] = {
        {{"nb-NO", "fr-CA"}, "fr"},  {{"pt-PT"}, "pt-BR"},       {{"in-ID"}, "id"},
        {{"zh-Hant-HK"}, "zh-Hant"}, {{"zh-HK"}, "zh-Hant"},      {{"zh-Hans-HK"}, "zh-Hant"},
        {{"zh-Hans-CN"}, "zh-Hans"}, {{"zh"}, "zh-Hans"},         {{"EN-gb"}, "en"},
        {{"de_AT"}, "de"},           {{"it-IT"}, "en"},           {{}, "en"},
        {{"", "-", "ko-KR"}, "ko"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widgetLanguageFor(c.preferred), QString::fromLatin1(c.expected)) << c.preferred.join(u',').toStdString();
}

// The formats come from the language's locale: a couple of dates in each, Latin digits in Hindi
// and Arabic.
TEST(WidgetTexts, DatesAndMonthsInEachLanguage)
{
    struct Case {
        const char16_t* lang;
        const char16_t* dueDate;     // 2025-01-06, a Monday
        const char16_t* shortMonth;  // 2025-10
        const char16_t* firstWeekday;
    };
    const Case cases[] = {
        {u"en", u"Mon, Jan 6", u"Oct", u"Mon"},
        {u"id", u"Sen, 6 Jan", u"Okt", u"Sen"},
        {u"es", u"lun, 6 ene", u"oct", u"lun"},
        {u"pt-BR", u"seg., 6 de jan.", u"out.", u"seg."},
        {u"fr", u"lun. 6 janv.", u"oct.", u"lun."},
        {u"de", u"Mo., 6. Jan.", u"Okt.", u"Mo."},
        {u"ru", u"пн, 6 янв.", u"окт.", u"пн"},
        {u"ja", u"1月6日(月)", u"10月", u"月"},
        {u"ko", u"1월 6일 (월)", u"10월", u"월"},
        {u"zh-Hans", u"1月6日周一", u"10月", u"周一"},
        {u"zh-Hant", u"1月6日 週一", u"10月", u"週一"},
        {u"hi", u"सोम, 6 जन॰", u"अक्तू॰", u"सोम"},
        {u"ar", u"الاثنين، 6 يناير", u"أكتوبر", u"الاثنين"},
    };
    for (const Case& c : cases) {
        const QStringView lang(c.lang);
        EXPECT_EQ(dueDateText(u"2025-01-06", lang), QString::fromUtf16(c.dueDate)) << lang.toString().toStdString();
        EXPECT_EQ(formatMonthAbbrev(u"2025-10", lang), QString::fromUtf16(c.shortMonth)) << lang.toString().toStdString();
        // The week starts on Monday in every language, whatever is usual in its region.
        const QStringList days = weekdaySymbols(lang, true);
        ASSERT_EQ(days.size(), 7) << lang.toString().toStdString();
        EXPECT_EQ(days.first(), QString::fromUtf16(c.firstWeekday)) << lang.toString().toStdString();
    }
    // A time after the date is ignored, and a text that is not a date is shown unchanged.
    EXPECT_EQ(dueDateText(u"2025-01-06T10:00:00Z"), QStringLiteral("Mon, Jan 6"));
    EXPECT_EQ(dueDateText(u"soon"), QStringLiteral("soon"));
    EXPECT_EQ(formatMonthNarrow(u"2025-10"), QStringLiteral("O"));
    // A month that cannot be read gives an empty text, not the input as dueDateText does.
    EXPECT_EQ(formatMonthAbbrev(u"2025"), QString());
    EXPECT_EQ(weekdaySymbols(u"en", true),
              (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    // Single letters repeat (T, S), so a day is known by its position and not by its symbol.
    EXPECT_EQ(weekdaySymbols(u"en", false), (QStringList{"M", "T", "W", "T", "F", "S", "S"}));
}

TEST(WidgetTexts, ComparisonPeriods)
{
    EXPECT_EQ(netWorthComparisonText(historyOf({"2025-09", "2025-10"})), QStringLiteral("vs Sep"));
    // The year is added when the earlier entry is not the month right before the later one.
    // December and January count as neighbours, so the next case has none.
    EXPECT_EQ(netWorthComparisonText(historyOf({"2025-07", "2025-10"})), QStringLiteral("vs Jul 2025"));
    EXPECT_EQ(netWorthComparisonText(historyOf({"2024-12", "2025-01"})), QStringLiteral("vs Dec"));
    // "2025-9" can be read as September but is not taken for the month before October, so it gets
    // the year.
    EXPECT_EQ(netWorthComparisonText(historyOf({"2025-9", "2025-10"})), QStringLiteral("vs Sep 2025"));
    EXPECT_EQ(netWorthComparisonText(historyOf({"2025-10"})), std::nullopt);
    // Without two readable months there is no comparison, and the result is empty instead of a
    // half-filled text.
    EXPECT_EQ(netWorthComparisonText(historyOf({"2025-09", "2025"})), std::nullopt);
    EXPECT_EQ(netWorthComparisonText(historyOf({"2025-09", "2025-10"}), u"de"), QStringLiteral("ggü. Sept."));
    // Here the month passed in is the current one, and the text names the one before it, across
    // the year's end too.
    EXPECT_EQ(spendingComparisonText(u"2025-01"), QStringLiteral("vs Dec"));
    EXPECT_EQ(spendingComparisonText(u"2025-03", u"ja"), QStringLiteral("2月比"));
    EXPECT_EQ(spendingComparisonText(u"January"), std::nullopt);
}

}  // namespace widgetTextsTest
