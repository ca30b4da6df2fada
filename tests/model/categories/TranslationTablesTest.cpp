// The tables of the eleven translated languages are whole: every key the program can look up in
// them is there, with the English text's placeholders, and reads in the language. What "every key"
// is comes from the program itself (its built-in texts and category catalogue, and the English
// overlay), so a new text that nobody translated fails here with its name.
#include "model/cards/CardHistory.h"
#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryLabels.h"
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
        QStringLiteral("automation.applePay"),
        QStringLiteral("automation.source.apple_pay"),
        QStringLiteral("cards.importCardBadge"),
        QStringLiteral("cards.startingBalanceIdr"),
        QStringLiteral("cards.zeroPlaceholder"),
        QStringLiteral("common.ok"),
        // Most languages write the modifier keys as English does.
        QStringLiteral("keys.alt"),
        QStringLiteral("keys.ctrl"),
        QStringLiteral("keys.shift"),
        QStringLiteral("notifications.brand"),
        QStringLiteral("price.valueLine"),
    };
    return keys;
}

QSet<QString> keySet(std::initializer_list<const char16_t*> keys)
{
    QSet<QString> set;
    for (const char16_t* key : keys) set.insert(QString::fromUtf16(key));
    return set;
}

// Keys whose English text a language keeps as it is: the same word in that language ("Total",
// "Budget", "Notes"), a word it borrows ("Cashback", "Widgets"), a unit or an abbreviation. Reviewed
// by hand with each table; a new entry needs the same review.
bool mayReadAsEnglish(const QString& code, const QString& key)
{
    static const QHash<QString, QSet<QString>> byLanguage = [] {
        QHash<QString, QSet<QString>> lists;
        lists.insert(QStringLiteral("es"), keySet({
            u"assets.manual", u"automation.notificationAppField", u"automation.sms", u"bills.total",
            u"cards.cashbackLabel", u"cards.manualSuffix", u"cards.pointsHint", u"cards.ptsSuffix",
            u"cards.secureCVV", u"categoryLabel.expense.internet_data", u"common.fieldIssue", u"common.total",
            u"mac.personal", u"notifications.budgetTotalName", u"price.lotTotal", u"widgets.title",
        }));
        lists.insert(QStringLiteral("pt-BR"), keySet({
            u"assets.manual", u"automation.busInterface", u"automation.notificationAppField", u"automation.sms",
            u"bills.status", u"bills.total", u"cards.cashbackLabel", u"cards.doubledSuffix", u"cards.manualSuffix",
            u"cards.ptsSuffix", u"cards.secureCVV", u"categoryLabel.expense.internet_data", u"common.fieldIssue",
            u"common.total", u"installments.status", u"merge.quoted", u"notifications.budgetTotalName",
            u"price.lotTotal", u"price.principal", u"spending.billingStatus", u"widgets.title",
        }));
        lists.insert(QStringLiteral("fr"), keySet({
            u"accent.graphite", u"accent.orange", u"account.appVersion", u"assets.notes", u"assets.source",
            u"automation.busInterface", u"automation.notificationAppField", u"automation.sms",
            u"automation.sourceRow", u"automation.statusActive", u"automation.triggerMessage", u"bills.notes",
            u"bills.total", u"budget.budgetLine", u"budget.title", u"budget.transactionCount",
            u"budget.transactionCountOne", u"cards.cashbackLabel", u"cards.date", u"cards.groupCountOne",
            u"cards.groupCountOther", u"cards.importRowLabel", u"cards.pointsHint", u"cards.pointsLabel",
            u"cards.ptsSuffix", u"cards.secureCVV", u"cards.styleCompact", u"cards.themeGraphite",
            u"cards.themeOlive", u"cards.transactions", u"categoryLabel.expense.internet_data", u"common.total",
            u"csv.date", u"csv.description", u"csv.type", u"dataTransfer.transactions", u"goal.date", u"goal.note",
            u"goal.notePlaceholder", u"loans.prepaymentNote", u"mac.rewardsOnePointPerMile",
            u"mac.rewardsPointsAmount", u"mac.sheetTransaction", u"mac.type", u"nav.notifications",
            u"notifications.budgetTotalName", u"notifications.countTransactionsOne",
            u"notifications.countTransactionsOther", u"notifications.title", u"price.instrument", u"price.kindCrypto",
            u"price.lotTotal", u"price.source", u"rewards.milesUnit", u"rewards.milesValue", u"rewards.pointsPerMile",
            u"rewards.pointsUnit", u"rewards.rupiahPerMile", u"rewards.sourceLabel", u"spending.dateLabel",
            u"spending.groupCountOne", u"spending.groupCountOther", u"spending.groupDate",
            u"spending.transactionDetail", u"widgets.title",
        }));
        lists.insert(QStringLiteral("de"), keySet({
            u"accent.orange", u"account.appVersion", u"account.sharingWallet", u"assets.name", u"assets.optional",
            u"automation.notificationAppField", u"automation.sms", u"automation.source.screenshot", u"bills.optional",
            u"bills.sortName", u"bills.status", u"budget.budgetLine", u"budget.quarterLabel", u"budget.title",
            u"cards.bank", u"cards.cashbackLabel", u"cards.doubledSuffix", u"cards.online",
            u"cards.secureCVV", u"cards.sortName", u"categories.namePlaceholder",
            u"categoryLabel.creditLineType.paylater", u"categoryLabel.creditLineTypeShort.paylater",
            u"categoryLabel.expense.internet_data",
            u"common.fieldIssue", u"common.optional", u"common.system", u"installments.status", u"loans.bank",
            u"mac.admin", u"nav.account", u"nav.cards", u"notifications.accountGroup", u"price.kindGold",
            u"price.portfolio", u"price.unitsCoins", u"spending.billingStatus", u"spending.chartHeatmap",
            u"widgets.title",
        }));
        lists.insert(QStringLiteral("ru"), keySet({
            u"automation.sms", u"cards.secureCVV", u"common.fieldIssue",
        }));
        lists.insert(QStringLiteral("ja"), keySet({
            u"auth.emailPlaceholder", u"auth.usernamePlaceholder", u"automation.sms", u"cards.expiry",
            u"cards.expiryValueLabel", u"cards.secureCVV",
        }));
        lists.insert(QStringLiteral("ko"), keySet({
            u"cards.expiry", u"cards.expiryValueLabel", u"common.fieldIssue", u"merge.quoted",
        }));
        lists.insert(QStringLiteral("zh-Hans"), keySet({
            u"cards.expiry", u"cards.expiryValueLabel", u"cards.secureCVV", u"merge.quoted",
        }));
        lists.insert(QStringLiteral("zh-Hant"), keySet({
            u"auth.emailPlaceholder", u"auth.usernamePlaceholder", u"automation.notificationAppField",
            u"cards.expiry", u"cards.expiryValueLabel",
        }));
        lists.insert(QStringLiteral("hi"), keySet({
            u"automation.sms", u"cards.doubledSuffix", u"cards.expiry", u"cards.expiryValueLabel", u"cards.secureCVV",
            u"common.fieldIssue", u"merge.quoted",
        }));
        lists.insert(QStringLiteral("ar"), keySet({
            u"auth.emailPlaceholder", u"auth.usernamePlaceholder", u"cards.secureCVV", u"common.fieldIssue",
        }));
        return lists;
    }();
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
    // A count text's other forms ("key#few") belong to a key of the table, name a category of the
    // language's plural rules, and use no placeholder its English text lacks (a form may write its
    // count in words: "قبل يومين").
    const std::optional<AppLanguage> language = AppLanguage::fromCode(code);
    const QStringList categories = language ? locale::pluralCategories(*language) : QStringList();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (english.contains(it.key())) continue;
        const QString base = it.key().section(QChar(locale::kPluralFormSeparator), 0, 0);
        const QString category = it.key().section(QChar(locale::kPluralFormSeparator), 1);
        const auto baseEnglish = english.constFind(base);
        const QStringList used = placeholders(it.value());
        const bool isForm = baseEnglish != english.cend() && category != u"other" && categories.contains(category)
                            && std::all_of(used.cbegin(), used.cend(),
                                           [&](const QString& p) { return placeholders(*baseEnglish).contains(p); });
        if (!isForm) c.extra << it.key();
        else if (it->trimmed().isEmpty()) c.empty << it.key();
    }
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

// A count text's forms are kept when they name a category of the language's rules and only the
// English placeholders; any other key nothing reads is reported.
TEST(TranslationTables, ACountTextsFormsBelongToItsKeyAndItsLanguagesRules)
{
    const QHash<QString, QString> english{{QStringLiteral("bills.daysLeft"), QStringLiteral("{days}d left")}};
    const QHash<QString, QString> arabic{
        {QStringLiteral("bills.daysLeft"), QStringLiteral("بقي {days} يوم")},
        {QStringLiteral("bills.daysLeft#two"), QStringLiteral("بقي يومان")},
        {QStringLiteral("bills.daysLeft#few"), QStringLiteral("بقي {days} أيام")},
        {QStringLiteral("bills.daysLeft#dual"), QStringLiteral("بقي يومان")},       // no such category
        {QStringLiteral("bills.daysLeft#many"), QStringLiteral("بقي {count} يومًا")},  // another placeholder
        {QStringLiteral("bills.daysLeft#other"), QStringLiteral("بقي {days} يوم")},  // the key itself
        {QStringLiteral("bills.dueToday#one"), QStringLiteral("اليوم")},             // no such key
    };
    EXPECT_EQ(check(QStringLiteral("ar"), arabic, english).extra,
              (QStringList{"bills.daysLeft#dual", "bills.daysLeft#many", "bills.daysLeft#other", "bills.dueToday#one"}));
    // Russian knows no "two".
    EXPECT_EQ(check(QStringLiteral("ru"), {{QStringLiteral("bills.daysLeft"), QStringLiteral("Осталось {days} дн.")},
                                           {QStringLiteral("bills.daysLeft#two"), QStringLiteral("Осталось 2 дня")}},
                    english)
                  .extra,
              QStringList{"bills.daysLeft#two"});
}

TEST(TranslationTables, EveryLanguageHoldsEveryKeyInItsOwnWordsWithTheEnglishPlaceholders)
{
    QHash<QString, QString> mainEnglish;
    const auto keys = model::categories::translationTableKeys();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) mainEnglish.insert(it.key(), it->english);
    ASSERT_FALSE(mainEnglish.isEmpty());
    // English's forms of its count texts ("key#one") are no keys: each language gives the forms its
    // own rules ask for, which the check of the forms below reads.
    QHash<QString, QString> overlayEnglish = resource(QStringLiteral("strings-mac-en"));
    overlayEnglish.removeIf([](const auto& entry) { return entry.key().contains(QChar(locale::kPluralFormSeparator)); });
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
    EXPECT_TRUE(model::categories::matchesLocalizedText(QStringLiteral("cards.paymentToDescription"), written));
    EXPECT_FALSE(model::categories::matchesLocalizedText(QStringLiteral("cards.transferToDescription"), written));
    languages.setLanguage(before);
}

// The texts read ahead for a history's symbols recognise each key's descriptions in every language,
// and no other symbol's. (A transfer to a card and one to a holding read alike in most languages,
// and show the same symbol.)
TEST(TranslationTables, TheSymbolsTextsReadAheadRecogniseEachKeysOwnDescriptions)
{
    model::categories::prepareCardTransactionIcons();
    const QList<std::pair<QStringView, int>> keys{{u"cards.balanceAdjustmentDesc", 0},
                                                  {u"cards.paymentToDescription", 1},
                                                  {u"cards.fullPaymentDescription", 2},
                                                  {u"cards.transferToDescription", 3},
                                                  {u"assetTransfer.toDescription", 3}};
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ja, AppLanguage::ar}) {
        for (const auto& [key, symbol] : keys) {
            const QString written = locale::localize(key, {{u"name", QStringLiteral("Kartu BCA")}}, language);
            for (const auto& [other, otherSymbol] : keys) {
                if (other != key && otherSymbol == symbol) continue;
                EXPECT_EQ(model::categories::matchesLocalizedText(other.toString(), written), other == key)
                    << language.code().toStdString() << " " << key.toString().toStdString() << " as "
                    << other.toString().toStdString();
            }
        }
    }
}

// A translation reworded after it wrote descriptions into users' records still recognises them:
// the German asset transfers were a carry-over ("Übertrag") before they became bookings.
TEST(TranslationTables, ADescriptionWrittenBeforeATranslationWasRewordedIsStillRecognised)
{
    EXPECT_EQ(locale::localize(u"assetTransfer.toDescription", {{u"name", QStringLiteral("Emas")}}, AppLanguage::de),
              QStringLiteral("Umbuchung an Emas"));
    EXPECT_TRUE(model::categories::matchesLocalizedText(QStringLiteral("assetTransfer.toDescription"),
                                                        QStringLiteral("Übertrag an Emas")));
    EXPECT_TRUE(model::categories::matchesLocalizedText(QStringLiteral("assetTransfer.toDescription"),
                                                        QStringLiteral("Umbuchung an Emas")));
    // A cash wallet shows money that came from a holding as a top-up, whichever text it was stored with.
    const QString topUp = locale::localize(u"cards.topUpFromDescription", {{u"name", QStringLiteral("Emas")}});
    EXPECT_EQ(model::cards::topUpDescription(QStringLiteral("Übertrag von Emas")), topUp);
    EXPECT_EQ(model::cards::topUpDescription(QStringLiteral("Umbuchung von Emas")), topUp);
}

// The choices a person picks between on one switch or list: two that read the same in a language
// ("Kredit" for both the credit card and the loan) leave the choice to guesswork.
struct ChoiceSet {
    const char* name;
    QStringList (*labels)(AppLanguage language);
};

QStringList vocabulary(const QHash<QString, QString>& english, QString (*label)(const QString&, AppLanguage),
                       AppLanguage language)
{
    QStringList out;
    for (const QString& raw : english.keys()) out << label(raw, language);
    return out;
}

QStringList categoryChoices(model::categories::CategoryKind kind, AppLanguage language)
{
    QStringList out;
    for (const model::categories::BuiltInCategory& row : model::categories::builtInCategories(kind))
        out << model::categories::categoryLabel(kind, row.key, language, model::BuiltInCategoryOverrides{});
    return out;
}

const ChoiceSet choiceSets[] = {
    {"card types (switch)",
     [](AppLanguage l) {
         return vocabulary(model::categories::creditLineTypeShortNames(model::categories::BuiltInNames::english),
                           &model::categories::creditLineTypeShortLabel, l);
     }},
    {"card types",
     [](AppLanguage l) {
         return vocabulary(model::categories::creditLineTypeNames(model::categories::BuiltInNames::english), &model::categories::creditLineTypeLabel, l);
     }},
    {"bill frequencies",
     [](AppLanguage l) {
         return vocabulary(model::categories::billFrequencyNames(model::categories::BuiltInNames::english), &model::categories::billFrequencyLabel, l);
     }},
    {"card pages",
     [](AppLanguage l) {
         return QStringList{locale::localize(u"cards.credit", {}, l), locale::localize(u"cards.debit", {}, l),
                            locale::localize(u"cards.other", {}, l)};
     }},
    {"expense categories", [](AppLanguage l) { return categoryChoices(model::categories::CategoryKind::expense, l); }},
    {"income categories", [](AppLanguage l) { return categoryChoices(model::categories::CategoryKind::income, l); }},
    {"asset categories", [](AppLanguage l) { return categoryChoices(model::categories::CategoryKind::asset, l); }},
};

TEST(TranslationTables, TheChoicesOfOnePickerReadDifferentlyInEveryLanguage)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        for (const ChoiceSet& set : choiceSets) {
            const QStringList labels = set.labels(language);
            ASSERT_GE(labels.size(), 2) << set.name;
            QHash<QString, int> seen;
            for (const QString& label : labels) ++seen[label.trimmed()];
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                EXPECT_EQ(it.value(), 1) << language.code().toStdString() << ", " << set.name << ": \""
                                         << it.key().toStdString() << "\" names " << it.value() << " choices";
        }
    }
}

}  // namespace translationTablesTest
