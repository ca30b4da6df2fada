// The tables of the eleven translated languages are whole: every key the program can look up in
// them is there, with the English text's placeholders, and reads in the language. What "every key"
// is comes from the program itself (its built-in texts and category catalogue, and the English
// overlay), so a new text that nobody translated fails here with its name.
#include "model/categories/CategoryStyle.h"
#include "model/categories/TranslationKeys.h"
#include "locale/AppLanguage.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace translationTablesTest {

using namespace pennrook;
using locale::AppLanguage;

QStringList placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    QStringList out;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) out << it.next().captured();
    out.sort();
    return out;
}

QHash<QString, QString> resource(const QString& name)
{
    return locale::loadTranslationResource(QStringLiteral(":"), name);
}

// Texts that read the same in a language as in English: brand and product names, codes, units and
// words the languages borrow as they stand. Reviewed by hand; a key earns its place here only when
// the English text is the right text in every one of the eleven.
const QSet<QString>& sameInEveryLanguage()
{
    static const QSet<QString> keys{
        QStringLiteral("common.ok"),
    };
    return keys;
}

// Keys whose English text a language may keep as it is (a word that language borrows, a unit).
bool mayReadAsEnglish(const QString& code, const QString& key)
{
    static const QHash<QString, QSet<QString>> byLanguage{};
    return sameInEveryLanguage().contains(key) || byLanguage.value(code).contains(key);
}

QString named(const QStringList& keys)
{
    return keys.isEmpty() ? QString() : QStringLiteral("\n  ") + keys.join(QStringLiteral("\n  "));
}

struct TableCheck {
    QStringList missing, extra, empty, placeholderMismatch, untranslated;
};

TableCheck check(const QString& code, const QHash<QString, QString>& table, const QHash<QString, QString>& english)
{
    TableCheck c;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const auto found = table.constFind(it.key());
        if (found == table.cend()) {
            c.missing << it.key();
            continue;
        }
        if (found->trimmed().isEmpty()) c.empty << it.key();
        else if (placeholders(*found) != placeholders(it.value())) c.placeholderMismatch << it.key();
        else if (*found == it.value() && !mayReadAsEnglish(code, it.key())) c.untranslated << it.key();
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (!english.contains(it.key())) c.extra << it.key();
    for (QStringList* list : {&c.missing, &c.extra, &c.empty, &c.placeholderMismatch, &c.untranslated}) list->sort();
    return c;
}

void expectWhole(const QString& what, const TableCheck& c)
{
    EXPECT_TRUE(c.missing.isEmpty()) << what.toStdString() << " lacks " << c.missing.size() << ":"
                                     << named(c.missing).toStdString();
    EXPECT_TRUE(c.extra.isEmpty()) << what.toStdString() << " holds keys nothing reads:" << named(c.extra).toStdString();
    EXPECT_TRUE(c.empty.isEmpty()) << what.toStdString() << " has empty texts:" << named(c.empty).toStdString();
    EXPECT_TRUE(c.placeholderMismatch.isEmpty())
        << what.toStdString() << " differs from English in its placeholders:" << named(c.placeholderMismatch).toStdString();
    EXPECT_TRUE(c.untranslated.isEmpty())
        << what.toStdString() << " reads as English:" << named(c.untranslated).toStdString();
}

TEST(TranslationTables, EveryLanguageHoldsEveryKeyInItsOwnWordsWithTheEnglishPlaceholders)
{
    QHash<QString, QString> mainEnglish;
    const auto keys = model::translationTableKeys();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) mainEnglish.insert(it.key(), it->english);
    ASSERT_FALSE(mainEnglish.isEmpty());
    const QHash<QString, QString> overlayEnglish = resource(QStringLiteral("strings-mac-en"));
    ASSERT_FALSE(overlayEnglish.isEmpty());
    for (const AppLanguage language : AppLanguage::allCases()) {
        if (language.isBuiltIn()) continue;
        const QString code = language.code();
        expectWhole(QStringLiteral("strings-") + code, check(code, resource(QStringLiteral("strings-") + code), mainEnglish));
        expectWhole(QStringLiteral("strings-mac-") + code,
                    check(code, resource(QStringLiteral("strings-mac-") + code), overlayEnglish));
    }
}

// The descriptions the program writes into records are recognised later in any language, by the
// text around the one name it put in.
const QStringList& storedDescriptionTemplates()
{
    static const QStringList keys{
        QStringLiteral("cards.paymentToDescription"),  QStringLiteral("cards.transferToDescription"),
        QStringLiteral("cards.transferFromDescription"), QStringLiteral("cards.exchangeToDescription"),
        QStringLiteral("cards.exchangeFromDescription"), QStringLiteral("cards.topUpFromDescription"),
        QStringLiteral("assetTransfer.toDescription"), QStringLiteral("assetTransfer.fromDescription"),
    };
    return keys;
}

TEST(TranslationTables, StoredDescriptionTemplatesKeepExactlyOneName)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        for (const QString& key : storedDescriptionTemplates()) {
            const QString text = locale::localize(key, {}, language);
            EXPECT_EQ(text.count(QStringLiteral("{name}")), 1) << language.code().toStdString() << " " << key.toStdString()
                                                               << ": " << text.toStdString();
        }
    }
}

TEST(TranslationTables, ADescriptionWrittenInOneLanguageIsRecognisedAfterASwitchToAnother)
{
    auto& languages = locale::LanguageStore::shared();
    const AppLanguage before = languages.language();
    languages.setLanguage(AppLanguage::de);
    const QString written = locale::localize(u"cards.paymentToDescription", {{u"name", QStringLiteral("Kartu BCA")}});
    ASSERT_NE(written, locale::localize(u"cards.paymentToDescription", {{u"name", QStringLiteral("Kartu BCA")}},
                                        AppLanguage::en));
    languages.setLanguage(AppLanguage::ja);
    EXPECT_TRUE(model::matchesLocalizedText(QStringLiteral("cards.paymentToDescription"), written));
    EXPECT_FALSE(model::matchesLocalizedText(QStringLiteral("cards.transferToDescription"), written));
    languages.setLanguage(before);
}

}  // namespace translationTablesTest
