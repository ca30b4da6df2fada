// One word, one thing, both ways: in every translated table the word a language gives to a bill, a
// statement, a card, the wallet that holds the cards, a budget, a user's account, a bank account,
// an installment plan, a loan's payment, a transaction, an asset, a goal or a reward appears only
// in texts that speak of that thing, and a text that speaks of the thing writes it with that word,
// not with a second one. A bill that reads "account" in a confirmation ("Delete this account?") or
// a statement that reads "bill" leaves the person guessing what they are about to change; a plan
// called by two names reads as two things. The words themselves live in data/terms.json, the list
// a translator works from.
#include "locale/AppLanguage.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"
#include "platform/JsonReader.h"
#include "support/TestPaths.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace languageTermsTest {

using namespace pennrook;
using locale::AppLanguage;

using Patterns = QList<QRegularExpression>;
using Table = QHash<QString, QString>;

struct LanguageTerms {
    QHash<QString, Patterns> terms;  // thing -> the words the language gives it
    Patterns otherSenses;            // phrases where such a word means something else
};

// Which texts name a thing, so that they must write it with its word.
struct Named {
    Patterns cues;       // in the English text
    QStringList keys;    // texts about the thing in other words
    QStringList except;  // texts whose cue means something else
};

// How the English side names a thing.
struct EnglishCues {
    QStringList concepts;  // in the file's order
    QHash<QString, Patterns> cues;
    QHash<QString, QStringList> families;  // key prefixes whose texts are about the thing
    QHash<QString, QStringList> keys;      // single keys about the thing in other words
    QHash<QString, Named> named;
};

struct TermList {
    EnglishCues english;
    QHash<QString, LanguageTerms> languages;
    QStringList errors;  // what in the file could not be used
};

Patterns patternsOf(const platform::JsonReader& list, const QString& where, QStringList& errors)
{
    Patterns out;
    list.forEachElement([&](const platform::JsonReader& item) {
        const auto text = item.toString();
        QRegularExpression re(text ? *text : QString(), QRegularExpression::CaseInsensitiveOption
                                                             | QRegularExpression::UseUnicodePropertiesOption);
        if (!text || !re.isValid()) errors << where + QStringLiteral(": ") + re.pattern() + u' ' + re.errorString();
        else out << re;
    });
    return out;
}

QStringList textsOf(const platform::JsonReader& list)
{
    QStringList out;
    list.forEachElement([&](const platform::JsonReader& item) {
        if (const auto text = item.toString()) out << *text;
    });
    return out;
}

TermList readTermList(const QString& path)
{
    TermList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        list.errors << QStringLiteral("cannot read ") + path;
        return list;
    }
    const auto document = platform::JsonDocument::parse(file.readAll());
    if (!document) {
        list.errors << QStringLiteral("not JSON: ") + path;
        return list;
    }
    const platform::JsonReader root = document->root();
    const platform::JsonReader en = root.member("en");
    en.member("cues").forEachMember([&](std::string_view name, const platform::JsonReader&) {
        list.english.concepts << QString::fromUtf8(name.data(), qsizetype(name.size()));
    });
    if (list.english.concepts.isEmpty()) list.errors << QStringLiteral("en names no concept");
    for (const QString& thing : std::as_const(list.english.concepts)) {
        const std::string c = thing.toStdString();
        list.english.cues.insert(thing, patternsOf(en.member("cues").member(c), QStringLiteral("en ") + thing,
                                                     list.errors));
        list.english.families.insert(thing, textsOf(en.member("families").member(c)));
        list.english.keys.insert(thing, textsOf(en.member("keys").member(c)));
        const platform::JsonReader named = en.member("named").member(c);
        list.english.named.insert(thing, {patternsOf(named.member("cues"), QStringLiteral("en named ") + thing, list.errors),
                                          textsOf(named.member("keys")), textsOf(named.member("except"))});
        if (list.english.cues.value(thing).isEmpty()) list.errors << QStringLiteral("en has no cue for ") + thing;
        if (list.english.named.value(thing).cues.isEmpty() && list.english.named.value(thing).keys.isEmpty())
            list.errors << QStringLiteral("en says of no text that it names ") + thing;
    }
    for (const AppLanguage language : AppLanguage::allCases()) {
        if (language.isBuiltIn()) continue;
        const QString code = language.code();
        const platform::JsonReader entry = root.member(code.toStdString());
        LanguageTerms terms;
        for (const QString& thing : std::as_const(list.english.concepts)) {
            const Patterns words = patternsOf(entry.member("terms").member(thing.toStdString()),
                                              code + u' ' + thing, list.errors);
            if (words.isEmpty()) list.errors << code + QStringLiteral(" has no word for ") + thing;
            terms.terms.insert(thing, words);
        }
        terms.otherSenses = patternsOf(entry.member("otherSenses"), code + QStringLiteral(" otherSenses"), list.errors);
        list.languages.insert(code, terms);
    }
    return list;
}

// "payFromOtherHint" -> "pay From Other Hint": a key's name says what its text is about.
QString keyWords(const QString& key)
{
    static const QRegularExpression hump(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
    QString name = key.section(u'.', -1);
    return name.replace(hump, QStringLiteral(" "));
}

bool englishNames(const EnglishCues& english, const QString& thing, const QString& key, const QString& text)
{
    const QString words = keyWords(key);
    for (const QRegularExpression& cue : english.cues.value(thing))
        if (cue.match(text).hasMatch() || cue.match(words).hasMatch()) return true;
    for (const QString& family : english.families.value(thing))
        if (key.startsWith(family)) return true;
    return english.keys.value(thing).contains(key);
}

// Whether the English text of `key` names the thing so plainly that its translation must write it.
bool englishNamesPlainly(const EnglishCues& english, const QString& thing, const QString& key, const QString& text)
{
    const Named& named = english.named[thing];
    if (named.keys.contains(key)) return true;
    if (named.except.contains(key)) return false;
    for (const QRegularExpression& cue : named.cues)
        if (cue.match(text).hasMatch()) return true;
    return false;
}

bool usesAny(const Patterns& words, const QString& text)
{
    for (const QRegularExpression& word : words)
        if (word.match(text).hasMatch()) return true;
    return false;
}

const QRegularExpression& placeholder()
{
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z]+\\}"));
    return re;
}

// The English text of a key of a translated table; a count text's forms ("key#few") have their key's.
const QString* englishOf(const Table& en, const QString& key)
{
    const auto it = en.constFind(key.section(QChar(locale::kPluralFormSeparator), 0, 0));
    return it == en.cend() ? nullptr : &*it;
}

// Every text of `table` that uses a word the list gives to a thing its English does not name, as
// "key [thing]: text". A word the language gives to two things may stand where either is named.
QStringList clashes(const LanguageTerms& terms, const EnglishCues& english, const Table& table, const Table& en)
{
    QStringList out;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString* englishText = englishOf(en, it.key());
        if (!englishText) continue;
        const QString key = it.key().section(QChar(locale::kPluralFormSeparator), 0, 0);  // a form reads as its key
        QString text = it.value();
        for (const QRegularExpression& other : terms.otherSenses) text.replace(other, QStringLiteral(" "));
        text.replace(placeholder(), QStringLiteral(" "));
        QList<QRegularExpression> reported;  // a word two things share is reported once
        for (const QString& thing : english.concepts) {
            for (const QRegularExpression& word : terms.terms.value(thing)) {
                if (reported.contains(word) || !word.match(text).hasMatch()) continue;
                bool named = false;
                for (const QString& owner : english.concepts)
                    named = named || (terms.terms.value(owner).contains(word)
                                      && englishNames(english, owner, key, *englishText));
                if (!named) {
                    reported << word;
                    out << it.key() + QStringLiteral(" [") + thing + QStringLiteral("]: ") + it.value();
                }
            }
        }
    }
    out.sort();
    return out;
}

// Every text of `table` whose English names a thing plainly but which writes it with none of the
// thing's words, as "key [thing]: text".
QStringList secondWords(const LanguageTerms& terms, const EnglishCues& english, const Table& table, const Table& en)
{
    QStringList out;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString* englishText = englishOf(en, it.key());
        if (!englishText) continue;
        const QString key = it.key().section(QChar(locale::kPluralFormSeparator), 0, 0);  // a form reads as its key
        QString text = it.value();
        text.replace(placeholder(), QStringLiteral(" "));
        QString englishWords = *englishText;
        englishWords.replace(placeholder(), QStringLiteral(" "));
        for (const QString& thing : english.concepts)
            if (englishNamesPlainly(english, thing, key, englishWords) && !usesAny(terms.terms.value(thing), text))
                out << it.key() + QStringLiteral(" [") + thing + QStringLiteral("]: ") + it.value();
    }
    out.sort();
    return out;
}

// The words of the list that no text of `table` uses, as "thing: pattern": a word the check guards
// while the language writes another never catches anything.
QStringList unusedWords(const LanguageTerms& terms, const EnglishCues& english, const Table& table)
{
    QStringList out;
    for (const QString& thing : english.concepts)
        for (const QRegularExpression& word : terms.terms.value(thing)) {
            bool used = false;
            for (auto it = table.cbegin(); it != table.cend() && !used; ++it) used = word.match(*it).hasMatch();
            if (!used) out << thing + QStringLiteral(": ") + word.pattern();
        }
    return out;
}

const TermList& shippedTermList()
{
    static const TermList list = readTermList(testsupport::testsDir() + QStringLiteral("/locale/data/terms.json"));
    return list;
}

TEST(LanguageTerms, TheListNamesEveryConceptInEveryLanguage)
{
    const TermList& list = shippedTermList();
    EXPECT_TRUE(list.errors.isEmpty()) << list.errors.join(u'\n').toStdString();
    EXPECT_EQ(list.languages.size(), 11);
}

TEST(LanguageTerms, FindsAWordThatBelongsToAnotherConcept)
{
    const TermList& list = shippedTermList();
    ASSERT_TRUE(list.languages.contains(QStringLiteral("pt-BR")));
    const LanguageTerms& pt = list.languages[QStringLiteral("pt-BR")];
    const Table en{{QStringLiteral("bills.deleteConfirm"), QStringLiteral("Delete this bill?")},
                   {QStringLiteral("account.deleteAccountConfirmTitle"), QStringLiteral("Delete your account?")},
                   {QStringLiteral("bills.addBill"), QStringLiteral("Add Bill")},
                   {QStringLiteral("spending.reimbursementNotIncome"),
                    QStringLiteral("A friend's payback isn't counted as income.")}};
    // A bill written as an account is caught; the account itself, the bill's own word, and the verb
    // "contar" ("conta como") are not.
    const Table written{{QStringLiteral("bills.deleteConfirm"), QStringLiteral("Excluir esta conta?")},
                        {QStringLiteral("account.deleteAccountConfirmTitle"), QStringLiteral("Excluir sua conta?")},
                        {QStringLiteral("bills.addBill"), QStringLiteral("Adicionar conta a pagar")},
                        {QStringLiteral("spending.reimbursementNotIncome"),
                         QStringLiteral("O reembolso de um amigo não conta como receita.")}};
    EXPECT_EQ(clashes(pt, list.english, written, en),
              QStringList{QStringLiteral("bills.deleteConfirm [account]: Excluir esta conta?")});

    // A placeholder never counts as a word: "{rate}" is no German installment ("Rate").
    const LanguageTerms& de = list.languages[QStringLiteral("de")];
    // The Wallet section's word given to the cash wallet is caught; the section itself is not.
    const Table cashEnglish{{QStringLiteral("cards.deleteCashConfirmMessage"), QStringLiteral("The cash wallet and all its transactions are removed.")},
                            {QStringLiteral("nav.cards"), QStringLiteral("Wallet")}};
    const Table cashWritten{{QStringLiteral("cards.deleteCashConfirmMessage"), QStringLiteral("Die Geldbörse und alle ihre Transaktionen werden entfernt.")},
                            {QStringLiteral("nav.cards"), QStringLiteral("Geldbörse")}};
    EXPECT_EQ(clashes(de, list.english, cashWritten, cashEnglish),
              QStringList{QStringLiteral("cards.deleteCashConfirmMessage [wallet]: Die Geldbörse und alle ihre Transaktionen werden entfernt.")});
    EXPECT_TRUE(clashes(de, list.english, {{QStringLiteral("assets.fxRate"), QStringLiteral("Kurs {rate}")}},
                        {{QStringLiteral("assets.fxRate"), QStringLiteral("rate {rate}")}})
                    .isEmpty());
}

// A thing written with a second word is caught where the English names it plainly: Russian's plan
// word for a loan's monthly payment, a trade for a transaction; a word the list guards that no
// text uses is caught too.
TEST(LanguageTerms, FindsAThingWrittenWithASecondWordAndAWordNoTextUses)
{
    const TermList& list = shippedTermList();
    ASSERT_TRUE(list.languages.contains(QStringLiteral("ru")));
    const LanguageTerms& ru = list.languages[QStringLiteral("ru")];
    const Table en{{QStringLiteral("loans.monthlyInstallment"), QStringLiteral("Monthly installment")},
                   {QStringLiteral("installments.addInstallment"), QStringLiteral("Add Installment")},
                   {QStringLiteral("price.addLot"), QStringLiteral("Add transaction")},
                   {QStringLiteral("cards.useCardArt"), QStringLiteral("Use this card art")}};
    const Table written{{QStringLiteral("loans.monthlyInstallment"), QStringLiteral("Ежемесячная рассрочка")},
                        {QStringLiteral("installments.addInstallment"), QStringLiteral("Добавить рассрочку")},
                        {QStringLiteral("price.addLot"), QStringLiteral("Добавить сделку")},
                        {QStringLiteral("cards.useCardArt"), QStringLiteral("Использовать это изображение")}};
    EXPECT_EQ(secondWords(ru, list.english, written, en),
              (QStringList{QStringLiteral("loans.monthlyInstallment [loanPayment]: Ежемесячная рассрочка"),
                           QStringLiteral("price.addLot [transaction]: Добавить сделку")}));
    // The payment's own word passes; so does the plan's word for the plan itself.
    EXPECT_TRUE(secondWords(ru, list.english, {{QStringLiteral("loans.monthlyInstallment"), QStringLiteral("Ежемесячный платёж")}}, en)
                    .isEmpty());

    LanguageTerms guarded = list.languages[QStringLiteral("es")];
    guarded.terms[QStringLiteral("installment")] = {QRegularExpression(QStringLiteral("\\bplazos\\b"))};
    EXPECT_TRUE(unusedWords(guarded, list.english, locale::stringTable(AppLanguage::es).entries())
                    .contains(QStringLiteral("installment: \\bplazos\\b")));
}

TEST(LanguageTerms, EachTranslatedTableGivesEachWordToOneConcept)
{
    const TermList& list = shippedTermList();
    ASSERT_TRUE(list.errors.isEmpty());
    const Table& en = locale::stringTable(AppLanguage::en).entries();
    ASSERT_FALSE(en.isEmpty());
    for (const AppLanguage language : AppLanguage::allCases()) {
        if (language.isBuiltIn()) continue;
        const QString code = language.code();
        const LanguageTerms& terms = list.languages.value(code);
        const Table& table = locale::stringTable(language).entries();
        const QStringList found = clashes(terms, list.english, table, en);
        EXPECT_TRUE(found.isEmpty()) << code.toStdString() << " uses a word of one thing for another:\n  "
                                     << found.join(QStringLiteral("\n  ")).toStdString();
        const QStringList second = secondWords(terms, list.english, table, en);
        EXPECT_TRUE(second.isEmpty()) << code.toStdString() << " writes a thing with a word of its own:\n  "
                                      << second.join(QStringLiteral("\n  ")).toStdString();
        const QStringList unused = unusedWords(terms, list.english, table);
        EXPECT_TRUE(unused.isEmpty()) << code.toStdString() << " lists words no text uses:\n  "
                                      << unused.join(QStringLiteral("\n  ")).toStdString();
    }
}

// A page goes by one name: the Spending page's row in the sidebar, its title, the settings section
// of its choices and the tour that sends the reader there call it the same (not 收支 in the sidebar
// and 支出 on the page).
TEST(LanguageTerms, TheSpendingPageGoesByTheNameOfItsSidebarRow)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        const locale::StringTable& table = locale::stringTable(language);
        const QString* name = table.find(u"nav.spending");
        ASSERT_TRUE(name) << language.code().toStdString();
        for (const char16_t* key : {u"spending.title", u"tour.pullBody", u"mac.sectionSpending"}) {
            const QString text = locale::localize(key, {}, language);
            EXPECT_TRUE(text.contains(*name)) << language.code().toStdString() << ' ' << QString::fromUtf16(key).toStdString()
                                              << ": " << text.toStdString() << " does not name " << name->toStdString();
        }
    }
}

}  // namespace languageTermsTest
