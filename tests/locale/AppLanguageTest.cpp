/*
 * Checks the table of languages, the exact parsing of their codes, the pick made from a system's
 * preferred languages, and the store that keeps the chosen code in user defaults. The parts build
 * on each other: a stored code is taken if it parses exactly, and otherwise the system list
 * decides. The store's tests work on a defaults file under a temporary home, while the last test
 * uses the process-wide instance.
 */
#include "platform/UserDefaults.h"
#include "support/TempHome.h"
#include "locale/AppLanguage.h"
#include "locale/LanguageStore.h"

#include <QtTest/QSignalSpy>

#include <thread>

#include <gtest/gtest.h>

namespace appLanguageTest {

using namespace pennrook::locale;
using pennrook::platform::UserDefaults;

TEST(AppLanguage, CasesKeepTheirOrderAndFacts)
{
    const auto all = AppLanguage::allCases();
    ASSERT_EQ(all.size(), 13u);
    QStringList codes;
    for (const AppLanguage l : all) codes << l.code();
    // Compared as an ordered list, so swapping two cases fails even though the count stays 13.
    EXPECT_EQ(codes, QStringList({"en", "id", "es", "pt-BR", "fr", "de", "ru", "ja", "ko", "zh-Hans", "zh-Hant",
                                  "hi", "ar"}));
    // The "numbers=latn" keyword asks for the digits 0 to 9, which these locales might otherwise
    // replace with their own.
    EXPECT_EQ(AppLanguage(AppLanguage::hi).localeIdentifier(), QStringLiteral("hi_IN@numbers=latn"));
    EXPECT_EQ(AppLanguage(AppLanguage::ar).localeIdentifier(), QStringLiteral("ar@numbers=latn"));
    EXPECT_EQ(AppLanguage(AppLanguage::zhHant).nativeName(), QStringLiteral("繁體中文"));
    EXPECT_EQ(AppLanguage(AppLanguage::ar).regionCode(), QStringLiteral("SA"));
    EXPECT_TRUE(AppLanguage(AppLanguage::en).isBuiltIn());
    EXPECT_TRUE(AppLanguage(AppLanguage::id).isBuiltIn());
    EXPECT_FALSE(AppLanguage(AppLanguage::de).isBuiltIn());
}

TEST(AppLanguage, FromCodeIsExactAndCaseSensitive)
{
    EXPECT_EQ(AppLanguage::fromCode(u"pt-BR"), AppLanguage(AppLanguage::ptBR));
    EXPECT_EQ(AppLanguage::fromCode(u"zh-Hant"), AppLanguage(AppLanguage::zhHant));
    // Nothing is trimmed, case-folded or completed from a prefix, so "en " fails just as "pt"
    // does.
    for (const char16_t* bad : {u"pt", u"PT-BR", u"zh", u"EN", u"", u"en "})
        EXPECT_EQ(AppLanguage::fromCode(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

TEST(AppLanguage, SystemChoiceFromPreferredLanguages)
{
    struct Case {
        QStringList preferred;
        AppLanguage expected;
    };
    // The first entry that maps to a language wins: in {"nl", "zh-TW", "de"} nl maps to none,
    // zh-TW gives zhHant, and de is never decisive. For Chinese the region can outweigh the
    // script, as "zh-Hans-MO" shows. "in" is the old code for Indonesian. With no match the result
    // is English.
    const Case cases[] = {
        {{}, AppLanguage::en},
        {{"zh-Hant-TW"}, AppLanguage::zhHant},
        {{"zh_HK"}, AppLanguage::zhHant},
        {{"zh-Hans-MO"}, AppLanguage::zhHant},
        {{"zh-Hant"}, AppLanguage::zhHant},
        {{"zh-CN"}, AppLanguage::zhHans},
        {{"zh"}, AppLanguage::zhHans},
        {{"zh-hant"}, AppLanguage::zhHans},  // the script test is case-sensitive
        {{"pt-PT"}, AppLanguage::ptBR},
        {{"in-ID"}, AppLanguage::id},
        {{"nl-NL", "de-DE"}, AppLanguage::de},
        {{"nl-NL"}, AppLanguage::en},
        {{"-", "fr"}, AppLanguage::fr},
        {{"EN-gb"}, AppLanguage::en},
        {{"ar_SA", "en"}, AppLanguage::ar},
        {{"nl", "zh-TW", "de"}, AppLanguage::zhHant},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguage::systemChoice(c.preferred), c.expected) << c.preferred.join(u',').toStdString();
}

class LanguageStoreTest : public testsupport::TempHomeTest {
protected:
    // The base class is built before this member, so home already has its path here.
    UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
};

TEST_F(LanguageStoreTest, StoredCodeWinsOnlyWhenItIsOneOfTheCodes)
{
    const QStringList system{"de-DE"};
    // German is not the English fallback, so this result proves the system list was read.
    EXPECT_EQ(LanguageStore::storedLanguage(defaults, system), AppLanguage(AppLanguage::de));
    defaults.setString(QStringLiteral("app.pennrook.language"), QStringLiteral("pt-BR"));
    EXPECT_EQ(LanguageStore::storedLanguage(defaults, system), AppLanguage(AppLanguage::ptBR));
    // "zh" would do as a system preference, but a stored value has to be a full code.
    for (const char* fallsThrough : {"pt", "PT-BR", "zh"}) {
        defaults.setString(QStringLiteral("app.pennrook.language"), QString::fromLatin1(fallsThrough));
        EXPECT_EQ(LanguageStore::storedLanguage(defaults, system), AppLanguage(AppLanguage::de)) << fallsThrough;
    }
    // A value of another type under the key also leaves the choice to the system list.
    defaults.setBool(QStringLiteral("app.pennrook.language"), true);
    EXPECT_EQ(LanguageStore::storedLanguage(defaults, system), AppLanguage(AppLanguage::de));
}

TEST_F(LanguageStoreTest, AssignmentStoresAlwaysAndNotifiesOnlyOnChange)
{
    defaults.setString(QStringLiteral("app.pennrook.language"), QStringLiteral("id"));
    LanguageStore store(&defaults);
    EXPECT_EQ(store.language(), AppLanguage(AppLanguage::id));
    QSignalSpy changed(&store, &LanguageStore::languageChanged);
    QSignalSpy snapshot(&store, &LanguageStore::widgetSnapshotDue);

    // With the key gone, the "id" read back below can only come from the assignment.
    defaults.remove(QStringLiteral("app.pennrook.language"));
    store.setLanguage(AppLanguage::id);  // same value: rewritten, snapshot rescheduled, nobody notified
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(snapshot.count(), 1);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("app.pennrook.language")), std::optional(QStringLiteral("id")));

    store.setLanguage(AppLanguage::zhHans);
    // Stops the test here if no signal came, since the next line reads the first one.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<AppLanguage>(), AppLanguage(AppLanguage::zhHans));
    EXPECT_EQ(snapshot.count(), 2);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("app.pennrook.language")), std::optional(QStringLiteral("zh-Hans")));
    // The property system sees the same value.
    EXPECT_EQ(store.property("language").value<AppLanguage>(), AppLanguage(AppLanguage::zhHans));
}

TEST(LanguageStoreShared, IsOneInstanceOnTheMainThread)
{
    LanguageStore* fromWorker = nullptr;
    // A QObject belongs to the thread that creates it, so a first call from a worker must still
    // leave the instance on the application's thread.
    std::thread worker([&] { fromWorker = &LanguageStore::shared(); });
    worker.join();
    EXPECT_EQ(fromWorker, &LanguageStore::shared());
    EXPECT_EQ(LanguageStore::shared().thread(), QCoreApplication::instance()->thread());
}

}  // namespace appLanguageTest
