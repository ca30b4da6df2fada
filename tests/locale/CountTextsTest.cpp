// A text that carries a count reads as a person writes that number of things: in a language whose
// plural rules know more forms than one and other (Arabic: 1, 2, 3–10, 11–99, 100…; Russian: 1,
// 2–4, 5–20, 21 …), a text of one count gives a form for every category the rules give a whole
// number ("key#few"), and the lookup takes the one its count asks for. The number is never set
// apart as a label's value ("Карт: 21"). A text keeps one form only where nothing beside the number
// changes with it: the number in brackets ("Сохранить все (21)") or before an abbreviated unit
// ("21 дн."), and a text of several counts, which can agree with one of them only.
#include "locale/AppLanguage.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace countTextsTest {

using namespace pennrook::locale;

// The placeholders by which the tables carry a number of things (a count, days, months, points).
const QRegularExpression& countPlaceholder()
{
    static const QRegularExpression re(QStringLiteral("\\{(count|days|n|months|points|pt|miles|duplicates|transfers)\\}"));
    return re;
}

struct CountText {
    QString key;
    QString name;       // the placeholder of its count
    int counts = 0;     // how many counts it holds
    bool operator<(const CountText& other) const { return key < other.key; }
};

// Every text the English table gives a count, with the name of its count's placeholder.
QList<CountText> countTexts()
{
    QList<CountText> out;
    const QHash<QString, QString>& english = stringTable(AppLanguage::en).entries();
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (it.key().contains(QChar(kPluralFormSeparator))) continue;  // English's own forms
        QRegularExpressionMatchIterator matches = countPlaceholder().globalMatch(it.value());
        CountText text{it.key(), {}, 0};
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            if (text.name.isEmpty()) text.name = m.captured(1);
            ++text.counts;
        }
        if (text.counts > 0) out.append(text);
    }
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

// The categories a language's rules give the whole numbers from one up, "other" aside: the forms a
// text of one count needs.
QStringList formsNeeded(AppLanguage language)
{
    QStringList out;
    for (qint64 n = 1; n <= 1000; ++n)
        if (const QString category = pluralCategory(n, language); category != u"other" && !out.contains(category))
            out << category;
    return out;
}

QString formKey(const QString& key, const QString& category) { return key + QChar(kPluralFormSeparator) + category; }

bool hasForms(AppLanguage language, const QString& key)
{
    for (const QString& category : pluralCategories(language))
        if (stringTable(language).contains(formKey(key, category))) return true;
    return false;
}

// The word that follows the number in `text`, without the punctuation around it; empty when the
// number ends the text or punctuation follows it.
QString wordAfter(const QString& text, qsizetype end)
{
    static const QRegularExpression next(
        QStringLiteral("^[ \\x{00A0}\\x{202F}\\x{2066}-\\x{2069}]*([^ \\x{00A0}\\x{202F}\\x{2066}-\\x{2069}:;,·()\\x{060C}\\x{061B}]*)"));
    QString word = next.match(QStringView(text).sliced(end)).captured(1);
    if (word.isEmpty() || word == u"." || word.front().isPunct()) return {};
    return word;
}

// Whether the number at [start, end) of `text` stands as a label's value: after a colon.
bool isLabelValue(const QString& text, qsizetype start)
{
    static const QRegularExpression before(QStringLiteral("[:\\x{FF1A}][ \\x{00A0}\\x{202F}\\x{2066}-\\x{2069}]*$"));
    return before.match(QStringView(text).first(start)).hasMatch();
}

// Whether the number at [start, end) of `text` is in brackets.
bool isBracketed(const QString& text, qsizetype start, qsizetype end)
{
    return start > 0 && end < text.size() && text[start - 1] == u'(' && text[end] == u')';
}

// What is wrong with the way `language` writes its count texts, as "key n: text" (or "key: what").
// A text of several counts may set them out as figures after their labels.
QStringList misreadCounts(AppLanguage language)
{
    static const qint64 numbers[] = {0, 1, 2, 3, 5, 11, 21, 100};
    const QStringList needed = formsNeeded(language);
    QStringList out;
    for (const CountText& count : countTexts()) {
        // A "…One" text is what the program shows for one thing alone, written for it (below).
        if (count.key.endsWith(QStringLiteral("One"))) continue;
        const bool forms = hasForms(language, count.key);
        if (forms)
            for (const QString& category : needed)
                if (!stringTable(language).contains(formKey(count.key, category)))
                    out << count.key + QStringLiteral(": no form for ") + category;
        for (const qint64 n : numbers) {
            const QString digits = QString::number(n);
            const QString text = localize(count.key, {{count.name, n}}, language);
            // The number as it stands in the text shown: the first run of exactly its digits.
            const QRegularExpression number(QStringLiteral("(?<![0-9])") + digits + QStringLiteral("(?![0-9.,][0-9]|[0-9])"));
            const QRegularExpressionMatch m = number.match(text);
            if (!m.hasMatch()) continue;  // written in words by a form of its own
            const QString problem = count.key + u' ' + digits + QStringLiteral(": ") + text;
            if (count.counts == 1 && isLabelValue(text, m.capturedStart())) {
                out << problem;
                break;  // one number tells of the text
            }
            // A form is the one its count takes; a text of one form for every count must keep the
            // number apart from any word that would change with it.
            if (forms || isBracketed(text, m.capturedStart(), m.capturedEnd())) continue;
            const QString after = wordAfter(text, m.capturedEnd());
            if (!after.isEmpty() && !wordsThatKeepTheirForm(language).contains(after)) {
                out << problem;
                break;
            }
        }
    }
    // The text for one thing alone, beside a count text of several ("1 card" beside "{count} cards").
    const QHash<QString, QString>& english = stringTable(AppLanguage::en).entries();
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (!it.key().endsWith(QStringLiteral("One")) || !english.contains(it.key().chopped(3) + QStringLiteral("Other"))) continue;
        const QString text = localize(it.key(), {{u"count", qint64(1)}}, language);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?<![0-9])1(?![0-9])")).match(text);
        if (m.hasMatch() && isLabelValue(text, m.capturedStart())) out << it.key() + QStringLiteral(" 1: ") + text;
    }
    out.removeDuplicates();
    return out;
}

TEST(CountTexts, TheListComesFromTheTables)
{
    const auto texts = countTexts();
    ASSERT_GT(texts.size(), 40);
    const auto has = [&texts](const char* key) {
        return std::any_of(texts.cbegin(), texts.cend(), [key](const CountText& t) { return t.key == QLatin1String(key); });
    };
    EXPECT_TRUE(has("price.time.daysAgo"));
    EXPECT_TRUE(has("bills.daysLeft"));
    EXPECT_TRUE(has("spending.groupCountOther"));
    EXPECT_TRUE(has("rewards.milesValue"));
}

TEST(CountTexts, ArabicAndRussianReadEveryCountRight)
{
    for (const AppLanguage language : {AppLanguage::ar, AppLanguage::ru}) {
        const QStringList found = misreadCounts(language);
        EXPECT_TRUE(found.isEmpty()) << language.code().toStdString() << " writes a count as a label or beside a word of one form:\n  "
                                     << found.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The check sees a number before a noun of one form or after a label, and lets a table's forms
// answer for a noun.
TEST(CountTexts, TheCheckFindsANounOfOneFormBesideTheNumberAndALabel)
{
    EXPECT_TRUE(isLabelValue(QStringLiteral("Карт: 21"), 6));
    EXPECT_TRUE(isLabelValue(QStringLiteral("البطاقات: \u206621\u2069"), 11));
    EXPECT_FALSE(isLabelValue(QStringLiteral("21 карта"), 0));
    EXPECT_FALSE(isLabelValue(QStringLiteral("Найдено 21 карта"), 8));
    EXPECT_TRUE(isBracketed(QStringLiteral("Показать все (21)"), 14, 16));
    EXPECT_EQ(formsNeeded(AppLanguage::ru), (QStringList{QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many")}));
    EXPECT_EQ(formsNeeded(AppLanguage::ar).size(), 4);
    EXPECT_EQ(wordAfter(QStringLiteral("قبل 5 أيام"), 5), QStringLiteral("أيام"));
    EXPECT_EQ(wordAfter(QStringLiteral("Карт: 21"), 8), QString());
    EXPECT_EQ(wordAfter(QStringLiteral("Осталось 21 дн."), 11), QStringLiteral("дн."));
    EXPECT_EQ(wordAfter(QStringLiteral("حفظ الكل (21)"), 12), QString());
    EXPECT_TRUE(hasForms(AppLanguage::ar, QStringLiteral("price.time.daysAgo")));
    EXPECT_FALSE(hasForms(AppLanguage::ar, QStringLiteral("cards.transfer")));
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
        {AppLanguage::en, u"loans.months", 1, "1 month"},
        {AppLanguage::en, u"loans.months", 2, "2 months"},
        {AppLanguage::de, u"cards.importReviewSummary", 1, "1 Transaktion gefunden."},
        {AppLanguage::fr, u"cards.billedAfterDays", 0, "0 jour"},      // French counts nought as one
        {AppLanguage::ptBR, u"price.reviewBanner", 1, "Novo preço para 1 ativo"},
        {AppLanguage::hi, u"budget.transactionCount", 1, "1 लेन-देन"},
        {AppLanguage::ru, u"notifications.budgetWarnBody", 21, "Остался {left} на ближайший 21 день."},
        {AppLanguage::ru, u"notifications.budgetWarnBody", 3, "Осталось {left} на ближайшие 3 дня."},
        {AppLanguage::ru, u"notifications.budgetWarnBody", 5, "Осталось {left} на ближайшие 5 дней."},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        const QString name = countPlaceholder().match(stringTable(AppLanguage::en).find(key) ? *stringTable(AppLanguage::en).find(key) : QString()).captured(1);
        EXPECT_EQ(localize(key, {{name, c.count}}, c.language), QString::fromUtf8(c.text))
            << c.language.code().toStdString() << ' ' << key.toStdString() << ' ' << c.count;
    }
    EXPECT_EQ(pluralCategory(21, AppLanguage::ru), QStringLiteral("one"));
    EXPECT_EQ(pluralCategory(11, AppLanguage::ar), QStringLiteral("many"));
    EXPECT_EQ(pluralCategory(1, AppLanguage::ja), QStringLiteral("other"));
    EXPECT_EQ(pluralCategories(AppLanguage::ar).size(), 6);
}

// The count texts whose number is never a count of one given as a count: a figure the caller writes
// out itself, a figure the server passes on as text, one day ago (which reads "yesterday"), a step's
// place among the steps, and a count whose noun agrees with the fixed three it is out of.
const QSet<QString>& countsNeverOne()
{
    static const QSet<QString> keys{QStringLiteral("cards.ptsSuffix"), QStringLiteral("serverError.emailCooldown"),
                                    QStringLiteral("serverError.usernameCooldown"), QStringLiteral("price.time.daysAgo"),
                                    QStringLiteral("tour.step"), QStringLiteral("automation.fieldsRead")};
    return keys;
}

// Whether the program shows one thing alone under a key of its own ("…One" beside the key or beside
// its "…Other"), so that the count text itself never reads a count of one.
bool hasKeyForOne(const QString& key)
{
    const StringTable& english = stringTable(AppLanguage::en);
    if (english.contains(QString(key + QStringLiteral("One")))) return true;
    return key.endsWith(QStringLiteral("Other")) && english.contains(QString(key.chopped(5) + QStringLiteral("One")));
}

// Whether the number of a text stands apart from its words, so that nothing changes with it: in
// brackets, as a label's value, at the end of its clause, or before a word of one form (an
// abbreviated unit).
bool standsApart(const QString& text, const QString& digits, AppLanguage language)
{
    const QRegularExpression number(QStringLiteral("(?<![0-9])") + digits + QStringLiteral("(?![0-9])"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return false;
    if (isBracketed(text, m.capturedStart(), m.capturedEnd()) || isLabelValue(text, m.capturedStart())) return true;
    const QString after = wordAfter(text, m.capturedEnd());
    return after.isEmpty() || wordsThatKeepTheirForm(language).contains(after);
}

// Every count text whose count can be one, in every language whose rules set one apart from two
// (English among them), reads a count of one in the form its table gives for it, and a count of two in
// the text of every other count, unless the number stands apart from the words. The keys come from
// the tables, so a count text added later is read here too.
TEST(CountTexts, ACountOfOneAndOfTwoReadInTheirOwnFormsInEveryLanguage)
{
    int read = 0;
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QString one = pluralCategory(1, language);
        if (one == pluralCategory(2, language)) continue;  // one form for every count
        const StringTable& table = stringTable(language);
        for (const CountText& count : countTexts()) {
            if (count.key.endsWith(QStringLiteral("One")) || hasKeyForOne(count.key) || countsNeverOne().contains(count.key))
                continue;
            SCOPED_TRACE(language.code().toStdString() + ' ' + count.key.toStdString());
            // The text's other numbers and names ("{duplicates} already imported") are given as written.
            const auto argsFor = [&](qint64 n) {
                QList<LocalizeArg> args{{count.name, n}};
                for (const QStringView other : {u"duplicates", u"transfers", u"days", u"total", u"left", u"amount", u"card"})
                    if (other != count.name) args.append({other, QStringLiteral("3")});
                return args;
            };
            const QString* oneForm = table.find(formKey(count.key, one));
            const QString atOne = localize(count.key, argsFor(1), language), atTwo = localize(count.key, argsFor(2), language);
            if (!oneForm) {
                EXPECT_TRUE(standsApart(atTwo, QStringLiteral("2"), language))
                    << "no form for one beside a word that changes with the number: " << atOne.toStdString();
                continue;
            }
            ++read;
            const QList<LocalizeArg> oneArgs = argsFor(1);
            EXPECT_EQ(atOne, fillPlaceholders(*oneForm, oneArgs.constData(), oneArgs.size()));
            const QString* twoForm = table.find(formKey(count.key, pluralCategory(2, language)));
            const QString* other = twoForm ? twoForm : table.find(count.key);
            ASSERT_NE(other, nullptr);
            const QList<LocalizeArg> twoArgs = argsFor(2);
            EXPECT_EQ(atTwo, fillPlaceholders(*other, twoArgs.constData(), twoArgs.size()));
        }
    }
    EXPECT_GT(read, 300);
}

QStringList noticedCounts;

void noticeCountAsText(const MissingText& missing)
{
    if (missing.countAsText) noticedCounts << missing.language.code() + u' ' + missing.key.toString();
}

// A count text looked up with its count written out by the caller, not given as a count, would read
// in one form for every number in the languages that have more: the lookup tells the gallery's check
// and the tests, in every language, English too.
TEST(CountTexts, ACountTextGivenItsCountAsPlainTextIsNoticed)
{
    noticedCounts.clear();
    const MissingTextObserver before = setMissingTextObserver(noticeCountAsText);
    localize(u"spending.cardCountOther", {{u"count", QStringLiteral("5")}}, AppLanguage::en);
    const QString counted = localize(u"spending.cardCountOther", {{u"count", qint64(5)}}, AppLanguage::ru);
    localize(u"cards.transfer", {}, AppLanguage::ru);
    localize(u"common.day", {{u"day", QStringLiteral("5")}}, AppLanguage::ru);
    setMissingTextObserver(before);
    EXPECT_EQ(noticedCounts, QStringList{QStringLiteral("en spending.cardCountOther")});
    EXPECT_EQ(counted, localize(u"spending.cardCountOther#many", {{u"count", QStringLiteral("5")}}, AppLanguage::ru));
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
                // After the digit 2 the singular, not the dual, which stands alone ("2 سهم", "سهمان").
        {AppLanguage::ar, u"price.unit.shares", {"سهم", "سهم", "سهم", "أسهم", "أسهم", "سهمًا", "سهمًا", "سهم"}},
        {AppLanguage::ar, u"price.unit.coins", {"عملة", "عملة", "عملة", "عملات", "عملات", "عملةً", "عملةً", "عملة"}},
        {AppLanguage::ar, u"price.unit.fund", {"وحدة", "وحدة", "وحدة", "وحدات", "وحدات", "وحدةً", "وحدةً", "وحدة"}},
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
