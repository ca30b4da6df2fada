// One word, one thing: in every translated table the word a language gives to a bill, a statement,
// a card, a budget, an account, an installment, a transaction, an asset, a goal or a reward appears
// only in texts that speak of that thing. A bill that reads "account" in a confirmation ("Delete
// this account?") or a statement that reads "bill" leaves the person guessing what they are about to
// change. The words themselves live in data/terms.json, the list a translator works from.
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

const QStringList& concepts()
{
    static const QStringList names{
        QStringLiteral("bill"),  QStringLiteral("statement"),   QStringLiteral("card"),
        QStringLiteral("budget"), QStringLiteral("account"),    QStringLiteral("installment"),
        QStringLiteral("transaction"), QStringLiteral("asset"), QStringLiteral("goal"),
        QStringLiteral("reward"),
    };
    return names;
}

struct LanguageTerms {
    QHash<QString, Patterns> terms;  // thing -> the words the language gives it
    Patterns otherSenses;            // phrases where such a word means something else
};

// How the English side names a thing.
struct EnglishCues {
    QHash<QString, Patterns> cues;
    QHash<QString, QStringList> families;  // key prefixes whose texts are about the thing
    QHash<QString, QStringList> keys;      // single keys about the thing in other words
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
    for (const QString& thing : concepts()) {
        const std::string c = thing.toStdString();
        list.english.cues.insert(thing, patternsOf(en.member("cues").member(c), QStringLiteral("en ") + thing,
                                                     list.errors));
        list.english.families.insert(thing, textsOf(en.member("families").member(c)));
        list.english.keys.insert(thing, textsOf(en.member("keys").member(c)));
        if (list.english.cues.value(thing).isEmpty()) list.errors << QStringLiteral("en has no cue for ") + thing;
    }
    for (const AppLanguage language : AppLanguage::allCases()) {
        if (language.isBuiltIn()) continue;
        const QString code = language.code();
        const platform::JsonReader entry = root.member(code.toStdString());
        LanguageTerms terms;
        for (const QString& thing : concepts()) {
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

// Every text of `table` that uses a word the list gives to a thing its English does not name,
// as "key [thing]: text".
QStringList clashes(const LanguageTerms& terms, const EnglishCues& english, const Table& table, const Table& en)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    QStringList out;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const auto englishText = en.constFind(it.key().section(QChar(locale::kPluralFormSeparator), 0, 0));  // a count text's forms too
        if (englishText == en.cend()) continue;
        QString text = it.value();
        for (const QRegularExpression& other : terms.otherSenses) text.replace(other, QStringLiteral(" "));
        text.replace(placeholder, QStringLiteral(" "));
        for (const QString& thing : concepts()) {
            bool uses = false;
            for (const QRegularExpression& word : terms.terms.value(thing)) uses = uses || word.match(text).hasMatch();
            if (uses && !englishNames(english, thing, it.key(), *englishText))
                out << it.key() + QStringLiteral(" [") + thing + QStringLiteral("]: ") + it.value();
        }
    }
    out.sort();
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
    EXPECT_TRUE(clashes(de, list.english, {{QStringLiteral("assets.fxRate"), QStringLiteral("Kurs {rate}")}},
                        {{QStringLiteral("assets.fxRate"), QStringLiteral("rate {rate}")}})
                    .isEmpty());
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
        const QStringList found = clashes(list.languages.value(code), list.english, locale::stringTable(language).entries(), en);
        EXPECT_TRUE(found.isEmpty()) << code.toStdString() << " uses a word of one thing for another:\n  "
                                     << found.join(QStringLiteral("\n  ")).toStdString();
    }
}

}  // namespace languageTermsTest
