/*
 * Drives the amount, text size and appearance stores through a UserDefaults file in a temporary
 * home and checks what they read, write and signal. Each fixture test builds its stores over the
 * one `defaults` object, so a value set by a store or directly under its key can be checked from
 * the other side. Spies count signals from their creation on, so later expectations in a test
 * include the earlier ones. The tests without the fixture cover the pure scaling and raw value
 * functions, and titles that read the shared LanguageStore.
 */
#include "platform/UserDefaults.h"
#include "support/TempHome.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/TextSizeStore.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace displayStoresTest {

using namespace pennrook::locale;
using pennrook::platform::UserDefaults;

class DisplayStoresTest : public testsupport::TempHomeTest {
protected:
    QString path() const { return home.path() + QStringLiteral("/defaults.json"); }
    // Initialised through path(), which needs `home`; that works because `home` comes from the
    // base class and is constructed before this member.
    UserDefaults defaults{path()};
};

TEST_F(DisplayStoresTest, FreshInstallationDefaults)
{
    AmountDisplayStore amounts(&defaults);
    EXPECT_FALSE(amounts.showDecimals());
    EXPECT_TRUE(amounts.colorCodeAmounts());
    EXPECT_FALSE(amounts.reduceMotion());
    EXPECT_EQ(amounts.currencyCode(), QStringLiteral("IDR"));
    EXPECT_FALSE(amounts.showCurrencySymbol());
    EXPECT_TRUE(amounts.showsMainUnderAmounts());
    EXPECT_EQ(TextSizeStore(&defaults).preference(), TextSizePreference::standard);
    EXPECT_EQ(AppAppearanceStore(&defaults).appearance(), AppAppearance::system);
    EXPECT_TRUE(defaults.keys().isEmpty());  // reading writes nothing
}

// Each stored value is picked so that a lenient reader would give something other than the
// default: the text "false" or the number 0 would turn a true setting off, and 840 would become a
// currency code. The stores must fall back instead of converting.
TEST_F(DisplayStoresTest, ValuesOfTheWrongTypeReadAsDefaults)
{
    defaults.setString(QStringLiteral("app.pennrook.colorCodeAmounts"), QStringLiteral("false"));
    defaults.setInt(QStringLiteral("app.pennrook.showMainUnderAmounts"), 0);
    defaults.setInt(QStringLiteral("app.pennrook.currencyCode"), 840);
    defaults.setString(QStringLiteral("mac.textSize"), QStringLiteral("Large"));  // only the case differs
    defaults.setString(QStringLiteral("app.pennrook.appearance"), QStringLiteral("dark"));
    AmountDisplayStore amounts(&defaults);
    EXPECT_TRUE(amounts.colorCodeAmounts());
    EXPECT_TRUE(amounts.showsMainUnderAmounts());
    EXPECT_EQ(amounts.currencyCode(), QStringLiteral("IDR"));
    EXPECT_EQ(TextSizeStore(&defaults).preference(), TextSizePreference::standard);
    EXPECT_EQ(AppAppearanceStore(&defaults).appearance(), AppAppearance::system);
}

TEST_F(DisplayStoresTest, AssignmentWritesAlwaysAndNotifiesOnlyOnChange)
{
    AmountDisplayStore amounts(&defaults);
    QSignalSpy decimals(&amounts, &AmountDisplayStore::showDecimalsChanged);
    QSignalSpy snapshot(&amounts, &AmountDisplayStore::widgetSnapshotDue);

    amounts.setShowDecimals(false);  // same value
    EXPECT_EQ(decimals.count(), 0);
    EXPECT_EQ(snapshot.count(), 1);
    // Compared as an optional, so an absent key would fail here: false must really be stored,
    // although it equals the default.
    EXPECT_EQ(defaults.boolValue(QStringLiteral("app.pennrook.showDecimals")), std::optional(false));

    amounts.setShowDecimals(true);
    EXPECT_EQ(decimals.count(), 1);
    EXPECT_EQ(snapshot.count(), 2);

    // Colour coding, reduced motion and the main amount under amounts do not touch the widgets.
    amounts.setReduceMotion(true);
    amounts.setColorCodeAmounts(false);
    amounts.setShowsMainUnderAmounts(false);
    EXPECT_EQ(snapshot.count(), 2);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("app.pennrook.showMainUnderAmounts")), std::optional(false));
    // The key is spelled without the "s" that the accessor has. Renaming it to match would lose
    // the choice people have already saved.
    EXPECT_FALSE(defaults.contains(QStringLiteral("app.pennrook.showsMainUnderAmounts")));

    // The values come back typed after a restart.
    UserDefaults reopened(path());
    // Opened while `defaults` is still alive, so the values must be readable without relying on
    // its destructor to write them.
    AmountDisplayStore again(&reopened);
    EXPECT_TRUE(again.showDecimals());
    EXPECT_TRUE(again.reduceMotion());
    EXPECT_FALSE(again.colorCodeAmounts());
    EXPECT_FALSE(again.showsMainUnderAmounts());
}

TEST_F(DisplayStoresTest, CurrencyAssignmentTellsTheRatesBeforeTheSnapshot)
{
    AmountDisplayStore amounts(&defaults);
    // Both handlers append to one list because two separate spies would give counts but not which
    // signal came first. A snapshot taken before the rates hear of the new currency would go with
    // the old one.
    QStringList order;
    QObject::connect(&amounts, &AmountDisplayStore::displayCurrencyAssigned, [&](const QString& c) { order << c; });
    QObject::connect(&amounts, &AmountDisplayStore::widgetSnapshotDue, [&] { order << QStringLiteral("snapshot"); });
    QSignalSpy changed(&amounts, &AmountDisplayStore::currencyCodeChanged);
    amounts.setCurrencyCode(QStringLiteral("usd"));
    // Assigning the same code again repeats both notices, while currencyCodeChanged stays at one.
    // The code is also kept in the case it was given; nothing turns it into "USD".
    amounts.setCurrencyCode(QStringLiteral("usd"));
    EXPECT_EQ(order, QStringList({"usd", "snapshot", "usd", "snapshot"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("app.pennrook.currencyCode")), std::optional(QStringLiteral("usd")));
}

TEST_F(DisplayStoresTest, ReloadAssignsEveryFieldFromTheDefaults)
{
    AmountDisplayStore amounts(&defaults);
    QSignalSpy decimals(&amounts, &AmountDisplayStore::showDecimalsChanged);
    QSignalSpy currency(&amounts, &AmountDisplayStore::displayCurrencyAssigned);
    QSignalSpy symbol(&amounts, &AmountDisplayStore::showCurrencySymbolChanged);
    // Written past the store, as another writer of the file would do. After the reload, decimals
    // went from false to true and signal once, while the symbol setting keeps its value and stays
    // silent.
    defaults.setBool(QStringLiteral("app.pennrook.showDecimals"), true);
    defaults.setString(QStringLiteral("app.pennrook.currencyCode"), QStringLiteral("EUR"));
    amounts.reloadFromDefaults();
    EXPECT_TRUE(amounts.showDecimals());
    EXPECT_EQ(amounts.currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(decimals.count(), 1);
    EXPECT_EQ(currency.count(), 1);
    EXPECT_EQ(symbol.count(), 0);
    // Keys that were absent are written with their defaults.
    EXPECT_EQ(defaults.boolValue(QStringLiteral("app.pennrook.colorCodeAmounts")), std::optional(true));
}

TEST_F(DisplayStoresTest, TextSizeIsStoredAsItsRawValue)
{
    TextSizeStore sizes(&defaults);
    QSignalSpy changed(&sizes, &TextSizeStore::preferenceChanged);
    sizes.setPreference(TextSizePreference::standard);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("mac.textSize")), std::optional(QStringLiteral("standard")));
    sizes.setPreference(TextSizePreference::larger);
    EXPECT_EQ(changed.count(), 1);
    // A second store over the same defaults shows that the choice was written, not just held in
    // `sizes`.
    EXPECT_EQ(TextSizeStore(&defaults).preference(), TextSizePreference::larger);
    EXPECT_DOUBLE_EQ(sizes.scaled(14.5), 17.0);
}

TEST(TextSize, ScaledSizesLandOnTheHalfPointGrid)
{
    struct Case {
        double size;
        TextSizePreference preference;
        double expected;
    };
    // A scaled size is rounded to the nearest half: 14.5 * 0.93 = 13.485, doubled 26.97, rounded
    // 27, halved 13.5. The negative size mirrors this to -13.5. At the standard size nothing is
    // rounded, so 14.3 stays 14.3.
    const Case cases[] = {
        {14.5, TextSizePreference::small, 13.5},  {14.5, TextSizePreference::large, 15.5},
        {14.5, TextSizePreference::larger, 17.0}, {13, TextSizePreference::larger, 15.0},
        {14.3, TextSizePreference::standard, 14.3}, {-14.5, TextSizePreference::small, -13.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(scaledSize(c.size, c.preference), c.expected) << c.size;
    // Standard is left out because it returns the size as it is, on the grid or not. A value lies
    // on the half-point grid exactly when its double is a whole number.
    for (double s = 8; s < 40; s += 0.1)
        for (const auto p : {TextSizePreference::small, TextSizePreference::large, TextSizePreference::larger}) {
            const double r = scaledSize(s, p);
            EXPECT_DOUBLE_EQ(r * 2, std::round(r * 2)) << s;
        }
}

TEST(TextSize, RawValuesAndTitles)
{
    QStringList raws;
    // The order counts as well as the spelling: sizes are listed from smallest to largest.
    for (const auto p : allTextSizes()) raws << rawValue(p);
    EXPECT_EQ(raws, QStringList({"small", "standard", "large", "larger"}));
    EXPECT_EQ(textSizeFromRawValue(u"larger"), TextSizePreference::larger);
    EXPECT_EQ(textSizeFromRawValue(u"Standard"), std::nullopt);
    EXPECT_DOUBLE_EQ(scaleFactor(TextSizePreference::small), 0.93);
}

TEST(Appearance, RawValuesNeedAnExactMatch)
{
    EXPECT_EQ(rawValue(AppAppearance::system), QStringLiteral("System"));
    EXPECT_EQ(appearanceFromRawValue(u"Dark"), AppAppearance::dark);
    EXPECT_EQ(appearanceFromRawValue(u"dark"), std::nullopt);
    EXPECT_EQ(allAppearances().size(), 3u);
}

TEST_F(DisplayStoresTest, AppearanceFollowsEveryWriteOfItsKey)
{
    AppAppearanceStore appearance(&defaults);
    QSignalSpy changed(&appearance, &AppAppearanceStore::appearanceChanged);
    appearance.setAppearance(AppAppearance::dark);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("app.pennrook.appearance")), std::optional(QStringLiteral("Dark")));
    EXPECT_EQ(changed.count(), 1);
    // The same value again leaves the count at one; the two direct writes below bring it to three.
    appearance.setAppearance(AppAppearance::dark);
    EXPECT_EQ(changed.count(), 1);
    // Another writer of the key (a backup restore) is seen at once; an unknown value means System.
    defaults.setString(QStringLiteral("app.pennrook.appearance"), QStringLiteral("Light"));
    EXPECT_EQ(appearance.appearance(), AppAppearance::light);
    // The fallback is itself a change, from light to system, so it is signalled like a valid
    // choice.
    defaults.setString(QStringLiteral("app.pennrook.appearance"), QStringLiteral("Sepia"));
    EXPECT_EQ(appearance.appearance(), AppAppearance::system);
    EXPECT_EQ(changed.count(), 3);
}

TEST(DisplayTitles, FollowTheCurrentLanguage)
{
    auto& language = pennrook::locale::LanguageStore::shared();
    // title() takes no language and follows the shared store, so the language is set before each
    // group of checks rather than relying on what an earlier test left there.
    language.setLanguage(AppLanguage::en);
    EXPECT_EQ(title(AppAppearance::dark), QStringLiteral("Dark"));
    EXPECT_EQ(title(TextSizePreference::standard), QStringLiteral("Default"));  // from the desktop overlay
    language.setLanguage(AppLanguage::id);
    EXPECT_EQ(title(AppAppearance::system), QStringLiteral("Sistem"));
    EXPECT_EQ(title(TextSizePreference::larger), QStringLiteral("Lebih besar"));
}

}  // namespace displayStoresTest
