// Every text the program looks up exists in English and in Indonesian, with the same placeholders:
// the keys written in the sources, and the keys the shell keeps in tables.

#include "interface/Page.h"
#include "ui/page/AddMenuButton.h"
#include "ui/page/SheetHost.h"
#include "support/TestPaths.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace shellTextsTest {

using pennrook::locale::AppLanguage;
using pennrook::locale::stringTable;

namespace {

// The families of the program's texts; other dotted strings (preference keys, symbol names) are
// not looked up.
const QString kFamilies = QStringLiteral(
    "mac|auth|nav|onboarding|tour|notifications|budget|cards|bills|spending|assets|loans|installments|account|"
    "common|automation|price|accent|goal|currency|dashboard|rewards|serverError|startPage|widgets|cardDetails|"
    "categories|csv|audit|dataTransfer|assetTransfer|categoryLabel");

// Keys written in the sources: as a UTF-16 literal (how lookups spell their keys), or as a text
// handed straight to a lookup.
QMap<QString, QString> keysInSources()
{
    // The opening part accepts a key only after u" or inside localize(QStringLiteral(" or
    // kitText(QStringLiteral(", and \b keeps a longer word that ends in u from counting. The
    // closing quote belongs to the pattern too, so the key must fill the whole literal:
    // u"nav.title" would match, while a bare prefix such as u"nav." does not, as at least one
    // character has to follow the dot. A lookup spelled any other way has to be covered by the
    // table test below.
    const QRegularExpression literal(QStringLiteral(R"re((?:\bu"|(?:localize|kitText)\(QStringLiteral\(")((?:%1)\.[A-Za-z0-9_.]+)")re")
                                         .arg(kFamilies));
    QMap<QString, QString> keys;
    QDirIterator files(testsupport::testsDir() + QStringLiteral("/../src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/src/locale/strings/"))) continue;  // the tables themselves
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        // Group 1 is the key without its quotes. A key found in several files keeps the path read
        // last, which matters only for the failure message.
        for (auto it = literal.globalMatch(text); it.hasNext();) keys.insert(it.next().captured(1), path);
    }
    return keys;
}

// Collects the names in braces as a set, so a translation may put them in another order or repeat
// one: "Langkah {n} dari {total}" gives n and total.
QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression braces(QStringLiteral(R"(\{([A-Za-z]+)\})"));
    QSet<QString> names;
    for (auto it = braces.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
    return names;
}

// Uses EXPECT rather than ASSERT, so one run reports each missing key and both languages. The
// second argument only tells the reader of a failure where the key came from.
void expectInBothLanguages(const QString& key, const QString& where)
{
    const QString* en = stringTable(AppLanguage::en).find(key);
    const QString* id = stringTable(AppLanguage::id).find(key);
    EXPECT_NE(en, nullptr) << "English lacks " << key.toStdString() << " (" << where.toStdString() << ")";
    EXPECT_NE(id, nullptr) << "Indonesian lacks " << key.toStdString() << " (" << where.toStdString() << ")";
    // The checks above don't stop the function, so both pointers must be tested before they are
    // read.
    if (en && id) {
        EXPECT_EQ(placeholders(*en), placeholders(*id)) << key.toStdString();
    }
}

}  // namespace

TEST(ShellTexts, EveryKeyTheSourcesLookUpExistsInEnglishAndIndonesian)
{
    const auto keys = keysInSources();
    // Without this, a wrong source path would give an empty map and the loop below would pass
    // having checked nothing.
    ASSERT_GT(keys.size(), 100);  // the scan found the sources
    for (auto it = keys.begin(); it != keys.end(); ++it) expectInBothLanguages(it.key(), it.value());
}

TEST(ShellTexts, KeysKeptInTablesExistInEnglishAndIndonesian)
{
    using pennrook::app::Pages::groupTitleKeys;
    // Pages and add menu items come from their own full lists, so a new one is checked here as
    // soon as it joins its list.
    for (const pennrook::app::Page page : pennrook::app::Pages::allCases())
        expectInBothLanguages(pennrook::app::Pages::titleKey(page), QStringLiteral("page title"));
    for (const QString& key : groupTitleKeys()) expectInBothLanguages(key, QStringLiteral("sidebar group"));
    for (const auto item : pennrook::features::AddMenuButton::allItems())
        expectInBothLanguages(pennrook::features::AddMenuButton::titleKey(item), QStringLiteral("add menu"));
    using pennrook::app::SheetRoute;
    // These routes are listed by hand, with empty arguments because only the title key is wanted;
    // a new kind of sheet has to be added here to be checked.
    for (const SheetRoute& sheet : {SheetRoute::transaction({}), SheetRoute::editTransaction({}), SheetRoute::newTransaction({}),
                                    SheetRoute::budgetCategory({}), SheetRoute::asset({}), SheetRoute::milesPrograms({}),
                                    SheetRoute::redeemMiles(), SheetRoute::loyaltyBalances(), SheetRoute::redemptionHistory()})
        expectInBothLanguages(pennrook::features::sheetTitleKey(sheet), QStringLiteral("sheet title"));
    for (const auto form : {pennrook::app::AddForm::transaction, pennrook::app::AddForm::card, pennrook::app::AddForm::bill,
                            pennrook::app::AddForm::asset, pennrook::app::AddForm::goal, pennrook::app::AddForm::mortgage,
                            pennrook::app::AddForm::installment})
        expectInBothLanguages(pennrook::features::addFormTitleKey(form), QStringLiteral("add form"));
}

TEST(ShellTexts, TheNotificationAndOnboardingTablesHoldTheirRows)
{
    const auto& en = stringTable(AppLanguage::en);
    const auto& id = stringTable(AppLanguage::id);
    int notifications = 0;
    int onboarding = 0;
    for (auto it = en.entries().begin(); it != en.entries().end(); ++it) {
        // Counted or not, such a key would also be demanded of the Indonesian table, so it is
        // passed over before both steps.
        if (it.key().contains(QChar(pennrook::locale::kPluralFormSeparator))) continue;  // English's forms of its count texts
        if (it.key().startsWith(QStringLiteral("notifications."))) ++notifications;
        if (it.key().startsWith(QStringLiteral("onboarding.")) || it.key().startsWith(QStringLiteral("tour."))) ++onboarding;
        if (it.key().startsWith(QStringLiteral("notifications.")) || it.key().startsWith(QStringLiteral("onboarding.")) ||
            it.key().startsWith(QStringLiteral("tour.")))
            expectInBothLanguages(it.key(), QStringLiteral("table"));
    }
    // Exact counts: adding or removing a text in these families means changing the number here as
    // well. The onboarding count takes in the tour texts.
    EXPECT_EQ(notifications, 104);
    EXPECT_EQ(onboarding, 38);
    EXPECT_EQ(*id.find(u"notifications.actionSnooze"), QStringLiteral("Ingatkan Besok Pagi"));
    // The spaces on either side are part of the text, and the comparison is exact.
    EXPECT_EQ(*en.find(u"notifications.and"), QStringLiteral(" and "));
    EXPECT_EQ(*id.find(u"tour.step"), QStringLiteral("Langkah {n} dari {total}"));
}

}  // namespace shellTextsTest
