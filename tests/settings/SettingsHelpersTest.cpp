/*
 * Checks the building blocks of the settings pages without opening a settings window. Helpers for
 * dates, names, codes, links and labels are called directly and compared with expected results,
 * often from a table of cases, while kit controls are created alone, clicked or laid out, and then
 * asked for their state. Several expected texts are in the language of the shared LanguageStore,
 * so a test that switches the language has to put English back before it ends.
 */
#include "platform/AppConfig.h"
#include "platform/TypedText.h"
#include "server/Account.h"
#include "settings/AboutSettings.h"
#include "settings/AccountComponents.h"
#include "settings/AccountSheets.h"
#include "settings/LanguageSettings.h"
#include "settings/SettingsKit.h"
#include "settings/SettingsSections.h"
#include "ui/controls/CodeTile.h"

#include <QtCore/QSet>
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/LanguageStore.h"

#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>

#include <gtest/gtest.h>

namespace settingsHelpersTest {

using namespace pennrook::settings;
using pennrook::locale::AppLanguage;

// Raw values are matched by exact case, so "Account" finds nothing although "account" is a
// section. An empty string gives nullopt too, not a default section.
TEST(SettingsSections, RawValuesMatchTheCaseNamesExactly)
{
    EXPECT_EQ(sectionFromRawValue(QStringLiteral("dataTransfer")), SettingsSection::dataTransfer);
    EXPECT_EQ(sectionFromRawValue(QStringLiteral("Account")), std::nullopt);
    EXPECT_EQ(sectionFromRawValue(QString()), std::nullopt);
    // The round trip over the whole list catches a section whose name is written one way and read
    // another. The count below has to be raised together with the sums in the sidebar tests when a
    // section is added.
    for (SettingsSection section : allSections()) EXPECT_EQ(sectionFromRawValue(rawValue(section)), section);
    EXPECT_EQ(allSections().size(), 13u);
}

// The signed-out groups are compared as nested lists, so both the order and the split between
// groups count. For the signed-in sidebar only the total is fixed, which leaves its grouping free
// to change.
TEST(SettingsSections, SignedOutShowsTwoGroupsOfTheFourAccountSections)
{
    const QList<QList<SettingsSection>> signedOut{{SettingsSection::account},
                                                  {SettingsSection::appearance, SettingsSection::language,
                                                   SettingsSection::about}};
    EXPECT_EQ(sidebarGroups(false), signedOut);
    qsizetype all = 0;
    for (const auto& group : sidebarGroups(true)) all += group.size();
    EXPECT_EQ(all, 13);
}

// The accepted forms differ in how they treat a time without a zone: with a space between date and
// time it is read as UTC, with a "T" it is refused. A date alone means midnight UTC.
TEST(AccountHelpers, ParseServerDateReadsTheFourForms)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    };
    // The offset form is converted, not just stripped: 16:07 at +02:00 is 14:07 UTC, the same
    // instant as the first row. The .123 row makes sure that milliseconds survive.
    const Case cases[] = {
        {"2025-03-05T14:07:00Z", QDateTime(QDate(2025, 3, 5), QTime(14, 7), utc)},
        {"2025-03-05T14:07:00.123Z", QDateTime(QDate(2025, 3, 5), QTime(14, 7, 0, 123), utc)},
        {"2025-03-05T16:07:00+02:00", QDateTime(QDate(2025, 3, 5), QTime(14, 7), utc)},
        {"2025-03-05 14:07:00", QDateTime(QDate(2025, 3, 5), QTime(14, 7), utc)},
        {"2025-03-05", QDateTime(QDate(2025, 3, 5), QTime(0, 0), utc)},
        {"2025-03-05T14:07:00", std::nullopt},  // no zone designator
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = parseServerDate(QString::fromLatin1(c.text));
        // Whether there is a value is compared first, so a wrongly accepted or refused text is
        // reported by its own words. The guard below then keeps an empty optional from being
        // dereferenced.
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed && c.expected) {
            // Comparing milliseconds since the epoch tests the instant alone, so a result held in
            // another time zone still passes.
            EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch()) << c.text;
        }
    }
}

// The reference time is passed in, which keeps the results independent of the clock: from 14:07 to
// 17:07 is 3 hours. The language is read at each call, so the same date reads differently after
// the switch to Indonesian.
TEST(AccountHelpers, RelativeDatesFollowTheLanguageAndNeverLieInTheFuture)
{
    auto& language = pennrook::locale::LanguageStore::shared();
    language.setLanguage(AppLanguage::en);
    const QDateTime now(QDate(2025, 3, 5), QTime(17, 7), QTimeZone::utc());
    EXPECT_EQ(relativeAccountDate(QStringLiteral("2025-03-05T14:07:00Z"), now), QStringLiteral("3 hours ago"));
    const QString present = relativeAccountDate(QStringLiteral("2025-03-05T17:07:00Z"), now);
    // A date years ahead of the reference time reads exactly like one with no difference at all,
    // as can happen when the server's clock runs ahead. A text that can't be parsed comes back
    // unchanged instead of vanishing.
    EXPECT_EQ(relativeAccountDate(QStringLiteral("2030-01-01"), now), present);
    EXPECT_EQ(relativeAccountDate(QStringLiteral("not a date"), now), QStringLiteral("not a date"));
    language.setLanguage(AppLanguage::id);
    EXPECT_EQ(relativeAccountDate(QStringLiteral("2025-03-05T14:07:00Z"), now), QStringLiteral("3 jam yang lalu"));
    // The store outlives this test, so English is restored here for the tests after it that
    // compare English texts.
    language.setLanguage(AppLanguage::en);
    EXPECT_EQ(formatAccountDate(QString()), QString());
}

TEST(AccountHelpers, InitialAndHandle)
{
    using Account = pennrook::app::SignedInAccount;
    struct Case {
        std::optional<QString> email, username;
        QString initial, handle;
    };
    const Case cases[] = {
        {QStringLiteral("ann@example.com"), QStringLiteral("annie"), QStringLiteral("A"), QStringLiteral("annie")},
        {QStringLiteral("ann@example.com"), QString(), QStringLiteral("A"), QStringLiteral("ann")},
        {QStringLiteral("@example.com"), std::nullopt, QStringLiteral("@"), QStringLiteral("example.com")},
        {QStringLiteral("@"), std::nullopt, QStringLiteral("@"), QStringLiteral("@")},
        {std::nullopt, std::nullopt, QStringLiteral("?"), QString()},
    };
    for (const Case& c : cases) {
        Account account;
        account.email = c.email;
        account.username = c.username;
        EXPECT_EQ(accountInitial(account), c.initial);
        EXPECT_EQ(accountHandle(account), c.handle);
    }
}

TEST(AccountHelpers, AFailureShowsTheServersWordsOnlyForARefusal)
{
    using pennrook::app::RequestFailure;
    // This is the English text behind the key passed to accountFailureText below, so the
    // comparison holds only while the shared language is English.
    const QString fallback = QStringLiteral("Couldn't change your password. Check your connection.");
    const std::pair<RequestFailure, QString> cases[] = {
        // A refusal reaches the sheet as the server wrote it.
        {RequestFailure::server(QStringLiteral("Current password is incorrect.")), QStringLiteral("Current password is incorrect.")},
        // Everything else says what the action could not do; its detail is never shown.
        {RequestFailure(RequestFailure::Kind::transport, QStringLiteral("Connection refused")), fallback},
        {RequestFailure(RequestFailure::Kind::decoding, QStringLiteral("ok: missing")), fallback},
        {RequestFailure(RequestFailure::Kind::unauthorized, QString()), fallback},
        {RequestFailure(RequestFailure::Kind::encoding, QStringLiteral("not a number")), fallback},
    };
    for (const auto& [failure, shown] : cases)
        EXPECT_EQ(accountFailureText(failure, u"account.passwordChangeConnError"), shown) << failure.message().toStdString();
}

TEST(AccountHelpers, TypedTextRules)
{
    // Spaces and tabs go, line breaks stay.
    EXPECT_EQ(pennrook::platform::trimmedSpacesAndTabs(QStringLiteral(" \tAnn \n")), QStringLiteral("Ann \n"));
    // Numbers of any script count; everything else is dropped; six at most.
    EXPECT_EQ(filterCode(QStringLiteral("12-34-56-78")), QStringLiteral("123456"));
    EXPECT_EQ(filterCode(QStringLiteral("abc")), QString());
    // Digits of other scripts are kept as typed and not turned into 0 to 9, so whoever uses the
    // code must be ready for both.
    EXPECT_EQ(filterCode(QString::fromUtf16(u"\u0661\u0662\u0663")), QString::fromUtf16(u"\u0661\u0662\u0663"));
}

// Names are matched by what they contain, and a Mac in the name outranks the browser: "Safari on
// Mac" is a laptop, while "Firefox on Windows" and "Chrome on Linux" get the globe. A phone of
// another make shares the "iphone" symbol.
TEST(AccountHelpers, DeviceSymbols)
{
    const std::pair<const char*, const char*> cases[] = {
        {"MacBook Pro", "laptopcomputer"}, {"iPad Air", "ipad"},        {"Firefox on Windows", "globe"},
        {"Pixel 8", "iphone"},             {"Safari on Mac", "laptopcomputer"}, {"Chrome on Linux", "globe"},
    };
    for (const auto& [name, symbol] : cases)
        EXPECT_EQ(ActiveSessionsSheet::deviceSymbol(QString::fromLatin1(name)), QString::fromLatin1(symbol)) << name;
}

TEST(AboutHelpers, VersionTextAndLinks)
{
    using pennrook::platform::AppVersionInfo;
    // The two parts fall back separately: a missing version becomes "1.0", while a missing build
    // drops the parentheses altogether.
    EXPECT_EQ(versionText({QStringLiteral("2.3"), QStringLiteral("41")}), QStringLiteral("2.3 (41)"));
    EXPECT_EQ(versionText({QStringLiteral("2.3"), std::nullopt}), QStringLiteral("2.3"));
    EXPECT_EQ(versionText({std::nullopt, QStringLiteral("41")}), QStringLiteral("1.0 (41)"));
    EXPECT_EQ(versionText({}), QStringLiteral("1.0"));
    const QUrl mail = supportMailLink(QStringLiteral("Pennrook feature request"));
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // The fully encoded form is needed here, because Qt's default string form may show the spaces
    // decoded and hide whether they were escaped as %20.
    EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).endsWith(QStringLiteral("?subject=Pennrook%20feature%20request")));
    EXPECT_EQ(mail.path(), pennrook::platform::AppConfig::supportEmail());
    EXPECT_EQ(siteLink(QStringLiteral("/privacy")).toString(),
              pennrook::platform::AppConfig::websiteOrigin().toString() + QStringLiteral("/privacy"));
}

TEST(LanguageRows, TilesAndSecondaryTexts)
{
    EXPECT_EQ(languageTileText(AppLanguage::zhHans), QStringLiteral("ZH"));
    EXPECT_EQ(languageTileText(AppLanguage::zhHant), QStringLiteral("ZH"));
    EXPECT_EQ(languageTileText(AppLanguage::ptBR), QStringLiteral("PT"));
    // English in English would repeat the title, so its region is shown instead.
    EXPECT_EQ(languageSecondaryText(AppLanguage::en, AppLanguage::en), QStringLiteral("United States"));
    EXPECT_EQ(languageSecondaryText(AppLanguage::de, AppLanguage::en), QStringLiteral("German"));
    EXPECT_EQ(languageSecondaryText(AppLanguage::de, AppLanguage::id), QStringLiteral("Jerman"));
    // The two Chinese rows say which script each writes.
    EXPECT_EQ(languageSecondaryText(AppLanguage::zhHans, AppLanguage::de), QStringLiteral("Chinesisch (Vereinfacht)"));
    EXPECT_EQ(languageSecondaryText(AppLanguage::zhHant, AppLanguage::de), QStringLiteral("Chinesisch (Traditionell)"));
    // In every language, no two rows of the page read the same.
    for (const AppLanguage current : AppLanguage::allCases()) {
        // A new set for each current language, since only rows shown together on one page must
        // differ; the same text may well occur under two languages.
        QSet<QString> seen;
        for (const AppLanguage language : AppLanguage::allCases()) {
            const QString text = languageSecondaryText(language, current);
            EXPECT_FALSE(seen.contains(text)) << current.code().toStdString() << ": " << text.toStdString();
            seen.insert(text);
        }
    }
}

// The code on a tile gets smaller as it grows longer, by the look's own steps; only a list row's
// tile spaces the letters of a long code.
TEST(SettingsKit, CodeTileTypeShrinksWithLongerCodes)
{
    using pennrook::ui::CodeTile;
    using pennrook::ui::CodeTileLook;
    struct Case {
        CodeTileLook look;
        const char* text;
        double size;
        double tracking;
    };
    const Case cases[] = {
        {CodeTileLook::listRow(), "ID", 14.5, 0},         {CodeTileLook::listRow(), "USD", 11, 0.2},
        {CodeTileLook::listRow(), "USDT", 10, 0.2},       {CodeTileLook::currency(true), "Rp", 14.5, 0},
        {CodeTileLook::currency(true), "US$", 11.5, 0},   {CodeTileLook::currency(true), "SGD$", 11.5, 0},
        {CodeTileLook::currency(false), "$", 15.5, 0},    {CodeTileLook::currency(false), "S/.", 12.5, 0},
    };
    for (const auto& c : cases) {
        const QFont font = CodeTile::codeFont(c.look, QString::fromUtf8(c.text));
        // Both sides are in pixels after the user's text scaling, so the table can hold the
        // unscaled sizes. For example, "USD" on a list row is 11 and "USDT" 10, while a currency
        // tile gives "US$" and "SGD$" the same 11.5.
        EXPECT_NEAR(pennrook::ui::pixelSize(font), pennrook::ui::scaledSize(c.size), 0.01) << c.text;
        // A tracking of 0.2 is 12.8 steps of 1/64 and can't be stored exactly. The neighbouring
        // steps, 0.1875 and 0.2031, both lie within the tolerance.
        EXPECT_NEAR(font.letterSpacing(), c.tracking, 1.0 / 64) << c.text;  // fonts keep 1/64 pt steps
    }
}

// A segmented choice of a settings row takes the click itself (the row has no form to answer
// it) and reports every click, a click on the chosen segment too; the arrows move it as well.
TEST(SettingsKit, SegmentedChoiceSelectsAtOnceAndReportsEveryClick)
{
    // Declared before the control because the callback holds a reference to it; locals are
    // destroyed in reverse order, so the list outlives the control.
    QList<QVariant> chosen;
    std::unique_ptr<pennrook::ui::EntrySheetSwitch> control(segmentedChoice(
        {{QStringLiteral("stack"), QStringLiteral("Stack")}, {QStringLiteral("grid"), QStringLiteral("Grid")}},
        QStringLiteral("stack"), [&chosen](const QVariant& value) { chosen.append(value); }));
    // No layout sizes the control here, so it takes its own size hint before segmentRect is used
    // to aim the clicks.
    control->resize(control->sizeHint());
    EXPECT_EQ(control->height(), 28 + 2 * 2);
    const auto clickSegment = [&](int index) {
        QTest::mouseClick(control.get(), Qt::LeftButton, {}, control->segmentRect(index).center().toPoint());
    };
    clickSegment(1);
    EXPECT_EQ(control->selection(), QVariant(QStringLiteral("grid")));
    clickSegment(1);
    EXPECT_EQ(chosen, (QList<QVariant>{QStringLiteral("grid"), QStringLiteral("grid")}));
    // The key moves the choice from "grid" back to "stack" and is reported like a click, which
    // makes it the third entry.
    QTest::keyClick(control.get(), Qt::Key_Left);
    EXPECT_EQ(control->selection(), QVariant(QStringLiteral("stack")));
    EXPECT_EQ(chosen.size(), 3);
}

// A toggle row's switch is the kit's switch in the list look, named for the row, and hands every
// toggle on.
TEST(SettingsKit, ToggleRowUsesTheListSwitch)
{
    SettingsToggleRow row(QStringLiteral("Reduce motion"), false, pennrook::ui::DesignTokens::inkTertiary());
    ASSERT_NE(row.toggle(), nullptr);
    EXPECT_EQ(row.toggle()->sizeHint(), QSize(38, 22));
    EXPECT_EQ(row.toggle()->accessibleName(), QStringLiteral("Reduce motion"));
    QSignalSpy toggled(&row, &SettingsToggleRow::toggled);
    row.toggle()->click();
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
}

// Dividers lie only between neighbouring rows, so three rows have two and a single row has none.
TEST(SettingsKit, GroupsDividePairsOfRowsAndDisabledRowsDim)
{
    SettingsGroup group;
    group.resize(400, 200);
    for (int i = 0; i < 3; ++i) group.addRow(new SettingsRow({.title = QStringLiteral("Row %1").arg(i)}));
    group.show();
    // Runs the layout now, without waiting for the event loop, so the rows have their places
    // before the dividers are asked for.
    group.layout()->activate();
    EXPECT_EQ(group.dividerPositions().size(), 2);
    SettingsGroup single;
    single.addRow(new SettingsRow({.title = QStringLiteral("Only")}));
    EXPECT_TRUE(single.dividerPositions().isEmpty());

    auto* row = static_cast<SettingsRow*>(group.rows().first());
    EXPECT_EQ(row->drawnOpacity(), 1.0);
    // Only the group is disabled. Qt passes that on to its children, and the row must dim and
    // recover through it without being told itself.
    group.setEnabled(false);
    EXPECT_DOUBLE_EQ(row->drawnOpacity(), 0.45);
    group.setEnabled(true);
    EXPECT_EQ(row->drawnOpacity(), 1.0);
}

// A stored value that no option carries leaves the label empty instead of naming an option the
// user never chose. The menu stays usable, and the next choice fills the label.
TEST(SettingsKit, PickerWithoutAMatchShowsAnEmptyLabel)
{
    SettingsMenuButton menu({{QStringLiteral("a"), QStringLiteral("Alpha")}, {QStringLiteral("b"), QStringLiteral("Beta")}},
                            QStringLiteral("zzz"));
    EXPECT_EQ(menu.labelText(), QString());
    menu.choose(QStringLiteral("b"));
    EXPECT_EQ(menu.labelText(), QStringLiteral("Beta"));
}

}  // namespace settingsHelpersTest
