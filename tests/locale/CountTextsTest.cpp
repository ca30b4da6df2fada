// A text that carries a count reads right for every count: in a language whose plural rules know
// more forms than one and other (Arabic: 1, 2, 3–10, 11–99, 100…; Russian: 1, 2–4, 5–20, 21 …), a
// noun that follows the number either takes the form the rules choose, from the forms its table
// gives ("key#few"), or the text keeps the number apart from any word that would change with it
// ("Карт: 21", "Осталось 21 дн.").
#include "locale/AppLanguage.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace countTextsTest {

using namespace pennrook::locale;

// The placeholders by which the tables carry a plain number of things (a count, days, a step).
const QRegularExpression& countPlaceholder()
{
    static const QRegularExpression re(QStringLiteral("\\{(count|days|n)\\}"));
    return re;
}

// Every text the English table gives a count, with the name of its count's placeholder.
QList<std::pair<QString, QString>> countTexts()
{
    QList<std::pair<QString, QString>> out;
    const QHash<QString, QString>& english = stringTable(AppLanguage::en).entries();
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        if (const QRegularExpressionMatch m = countPlaceholder().match(it.value()); m.hasMatch())
            out.append({it.key(), m.captured(1)});
    std::sort(out.begin(), out.end());
    return out;
}

// Words after a number that do not change with it: abbreviated units and prepositions.
const QSet<QString>& wordsThatKeepTheirForm(AppLanguage language)
{
    static const QHash<int, QSet<QString>> words{
        {AppLanguage::ru, {QStringLiteral("дн."), QStringLiteral("мес."), QStringLiteral("мин"), QStringLiteral("б."),
                           QStringLiteral("из")}},
        {AppLanguage::ar, {QStringLiteral("من"), QStringLiteral("د")}},
    };
    static const QSet<QString> none;
    const auto it = words.constFind(language.index());
    return it == words.cend() ? none : *it;
}

bool hasForms(AppLanguage language, const QString& key)
{
    for (const QString& category : pluralCategories(language))
        if (stringTable(language).contains(QString(key + QChar(kPluralFormSeparator) + category))) return true;
    return false;
}

// The word that follows the number in `text`, without the punctuation around it; empty when the
// number ends the text or punctuation follows it.
QString wordAfter(const QString& text, qsizetype end)
{
    static const QRegularExpression next(QStringLiteral("^[ \\x{00A0}\\x{202F}]*([^ \\x{00A0}\\x{202F}:;,·()\\x{060C}\\x{061B}]*)"));
    QString word = next.match(QStringView(text).sliced(end)).captured(1);
    if (word.isEmpty() || word == u"." || word.front().isPunct()) return {};
    return word;
}

// A count written as digits beside a word that would need another form for it: "key n: text".
QStringList misreadCounts(AppLanguage language)
{
    static const qint64 numbers[] = {0, 1, 2, 3, 5, 11, 21, 100};
    QStringList out;
    for (const auto& [key, name] : countTexts()) {
        if (hasForms(language, key)) continue;  // the base text is then the form of "other"
        // A "…One" text is what the program shows for one thing alone, written for it.
        if (key.endsWith(QStringLiteral("One"))) continue;
        for (const qint64 n : numbers) {
            const QString digits = QString::number(n);
            const QString text = localizeCount(key, n, {{name, digits}}, language);
            // The number as it stands in the text shown: the first run of exactly its digits.
            const QRegularExpression number(QStringLiteral("(?<![0-9])") + digits + QStringLiteral("(?![0-9.,][0-9]|[0-9])"));
            const QRegularExpressionMatch m = number.match(text);
            if (!m.hasMatch()) continue;  // written in words by a form of its own
            const QString after = wordAfter(text, m.capturedEnd());
            if (!after.isEmpty() && !wordsThatKeepTheirForm(language).contains(after))
                out << key + u' ' + digits + QStringLiteral(": ") + text;
        }
    }
    out.removeDuplicates();
    return out;
}

TEST(CountTexts, TheListComesFromTheTables)
{
    const auto texts = countTexts();
    ASSERT_GT(texts.size(), 40);
    const auto has = [&texts](const char* key) {
        return std::any_of(texts.cbegin(), texts.cend(), [key](const auto& t) { return t.first == QLatin1String(key); });
    };
    EXPECT_TRUE(has("price.time.daysAgo"));
    EXPECT_TRUE(has("bills.daysLeft"));
    EXPECT_TRUE(has("spending.groupCountOther"));
}

TEST(CountTexts, ArabicAndRussianReadEveryCountRight)
{
    for (const AppLanguage language : {AppLanguage::ar, AppLanguage::ru}) {
        const QStringList found = misreadCounts(language);
        EXPECT_TRUE(found.isEmpty()) << language.code().toStdString() << " writes a count beside a word of one form:\n  "
                                     << found.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The check sees a number before a noun of one form, and lets a table's forms answer for it.
TEST(CountTexts, TheCheckFindsANounOfOneFormBesideTheNumber)
{
    EXPECT_EQ(wordAfter(QStringLiteral("قبل 5 أيام"), 5), QStringLiteral("أيام"));
    EXPECT_EQ(wordAfter(QStringLiteral("Карт: 21"), 8), QString());
    EXPECT_EQ(wordAfter(QStringLiteral("Осталось 21 дн."), 11), QStringLiteral("дн."));
    EXPECT_EQ(wordAfter(QStringLiteral("حفظ الكل (21)"), 12), QString());
    EXPECT_TRUE(hasForms(AppLanguage::ar, QStringLiteral("price.time.daysAgo")));
    EXPECT_FALSE(hasForms(AppLanguage::ar, QStringLiteral("cards.cardCount")));
}

// The form each count takes, where a table gives forms: Arabic's six categories, Russian's and the
// one-or-other languages' "one".
TEST(CountTexts, ACountTakesTheFormItsLanguagesRulesChoose)
{
    struct Case {
        AppLanguage language;
        const char16_t* key;
        qint64 count;
        const char* text;
    };
    const Case cases[] = {
        {AppLanguage::ar, u"price.time.daysAgo", 1, "قبل يوم واحد"},
        {AppLanguage::ar, u"price.time.daysAgo", 2, "قبل يومين"},
        {AppLanguage::ar, u"price.time.daysAgo", 3, "قبل 3 أيام"},
        {AppLanguage::ar, u"price.time.daysAgo", 10, "قبل 10 أيام"},
        {AppLanguage::ar, u"price.time.daysAgo", 11, "قبل 11 يومًا"},
        {AppLanguage::ar, u"price.time.daysAgo", 29, "قبل 29 يومًا"},
        {AppLanguage::ar, u"price.time.daysAgo", 100, "قبل 100 يوم"},
        {AppLanguage::ar, u"bills.daysLeft", 2, "بقي يومان"},
        {AppLanguage::ar, u"bills.daysLeft", 27, "بقي 27 يومًا"},
        {AppLanguage::es, u"bills.daysLeft", 1, "Queda 1 día"},
        {AppLanguage::es, u"bills.daysLeft", 27, "Quedan 27 días"},
        {AppLanguage::ptBR, u"cards.dueInDaysBadge", 1, "Falta 1 dia"},
        {AppLanguage::de, u"notifications.daysLeft", 1, "Noch 1 Tag"},
        {AppLanguage::de, u"notifications.daysLeft", 21, "Noch 21 Tage"},
        {AppLanguage::ru, u"bills.daysLeft", 21, "Осталось 21 дн."},  // no forms: the one text
        {AppLanguage::en, u"bills.daysLeft", 1, "1d left"},            // English keeps its own texts
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        const QString name = countPlaceholder().match(stringTable(AppLanguage::en).find(key) ? *stringTable(AppLanguage::en).find(key) : QString()).captured(1);
        EXPECT_EQ(localizeCount(key, c.count, {{name, QString::number(c.count)}}, c.language), QString::fromUtf8(c.text))
            << c.language.code().toStdString() << ' ' << key.toStdString() << ' ' << c.count;
    }
    EXPECT_EQ(pluralCategory(21, AppLanguage::ru), QStringLiteral("one"));
    EXPECT_EQ(pluralCategory(11, AppLanguage::ar), QStringLiteral("many"));
    EXPECT_EQ(pluralCategory(1, AppLanguage::ja), QStringLiteral("other"));
    EXPECT_EQ(pluralCategories(AppLanguage::ar).size(), 6);
}

// A number of units written by the code ("10 акций") takes the unit word's form for it. The rows
// cover every unit word the code writes after a count and every unit word the tables hold.
TEST(CountTexts, AUnitWordAfterACountTakesTheFormOfTheCount)
{
    static const qint64 numbers[] = {0, 1, 2, 3, 5, 11, 21, 100};
    struct Row {
        AppLanguage language;
        const char16_t* key;
        const char* words[8];
    };
    const Row rows[] = {
        {AppLanguage::ru, u"price.unit.shares", {"акций", "акция", "акции", "акции", "акций", "акций", "акция", "акций"}},
        {AppLanguage::ru, u"price.unit.coins", {"монет", "монета", "монеты", "монеты", "монет", "монет", "монета", "монет"}},
        {AppLanguage::ru, u"price.unit.fund", {"паёв", "пай", "пая", "пая", "паёв", "паёв", "пай", "паёв"}},
        {AppLanguage::ar, u"price.unit.shares", {"سهم", "سهم", "سهمان", "أسهم", "أسهم", "سهمًا", "سهمًا", "سهم"}},
        {AppLanguage::ar, u"price.unit.coins", {"عملة", "عملة", "عملتان", "عملات", "عملات", "عملةً", "عملةً", "عملة"}},
        {AppLanguage::ar, u"price.unit.fund", {"وحدة", "وحدة", "وحدتان", "وحدات", "وحدات", "وحدةً", "وحدةً", "وحدة"}},
    };
    QStringList tableKeys;
    for (auto it = stringTable(AppLanguage::en).entries().cbegin(); it != stringTable(AppLanguage::en).entries().cend(); ++it)
        if (it.key().startsWith(QStringLiteral("price.unit."))) tableKeys << it.key();
    for (const QString& key : unitWordKeys() + tableKeys)
        for (const AppLanguage language : {AppLanguage::ar, AppLanguage::ru})
            EXPECT_TRUE(std::any_of(std::begin(rows), std::end(rows),
                                    [&](const Row& r) { return r.language == language && key == QStringView(r.key); }))
                << "no row for " << language.code().toStdString() << ' ' << key.toStdString();

    for (const Row& r : rows) {
        const AssetPricingWords words = assetPhrases(r.language);
        for (qsizetype i = 0; i < qsizetype(std::size(numbers)); ++i)
            EXPECT_EQ(unitWord(words, r.key, double(numbers[i])), QString::fromUtf8(r.words[i]))
                << r.language.code().toStdString() << ' ' << QString::fromUtf16(r.key).toStdString() << ' ' << numbers[i];
    }

    // A fraction takes the form the rules give fractions; languages of one and other set one apart.
    struct Case {
        AppLanguage language;
        double count;
        const char* word;
    };
    const Case cases[] = {
        {AppLanguage::ru, 2.5, "акции"}, {AppLanguage::ar, 2.5, "سهم"},   {AppLanguage::en, 1, "share"},
        {AppLanguage::en, 2.5, "shares"}, {AppLanguage::de, 1, "Aktie"}, {AppLanguage::fr, 0, "action"},
        {AppLanguage::es, 2, "acciones"}, {AppLanguage::ptBR, 1, "ação"},  {AppLanguage::ja, 1, "株"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitWord(assetPhrases(c.language), u"price.unit.shares", c.count), QString::fromUtf8(c.word))
            << c.language.code().toStdString() << ' ' << c.count;
}

}  // namespace countTextsTest
