/*
 * Drives a real SettingsWindow over the application model and checks what it shows and what it
 * stores. A test puts the model in a state, such as signed out, registered or in demonstration
 * mode, opens a section, finds widgets by object name, clicks them and reads the model, the stores
 * or the window. The window follows changes late, by rebuilding, so settle() or eventually() has
 * to come before a check of the new page, and widgets have to be looked up again afterwards.
 */
#include "features/shell/ShellTestSupport.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/SubcategorySheet.h"
#include "ui/page/ShellKit.h"
#include "platform/UserDefaults.h"
#include "settings/AppearanceSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/SettingsKit.h"
#include "settings/SettingsSections.h"
#include "settings/SettingsWindow.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AppAppearance.h"
#include "locale/TextSizeStore.h"
#include "locale/Localize.h"

#include <QtTest/QTest>

namespace settingsWindowTest {

using namespace shelltest;
using pennrook::app::Page;
using pennrook::app::SettingsSection;
using pennrook::locale::AppLanguage;
using pennrook::settings::SettingsWindow;
namespace settings = pennrook::settings;

namespace {

class SettingsWindowTest : public ShellTest {
protected:
    // The settings window was built on the base fixture's context, so it has to go before the base
    // tears down. Text size and language sit in stores shared by the whole process; left changed,
    // they would break later tests that expect 13 pixel headings or English texts.
    void TearDown() override
    {
        settingsWindow.reset();
        pennrook::locale::TextSizeStore::shared().setPreference(pennrook::locale::TextSizePreference::standard);
        pennrook::locale::LanguageStore::shared().setLanguage(AppLanguage::en);
        ShellTest::TearDown();
    }
    // Makes the main window and its model only when there is none yet, so a test can call
    // openWindow() first and sign in or switch to demonstration mode before settings open. The
    // section is set before the window is built, so the window starts on it. On a second call the
    // new window is constructed while the old one still exists, and the assignment then deletes
    // the old one.
    void openSettings(SettingsSection section)
    {
        if (!model) openWindow();
        model->setSettingsSection(section);
        settingsWindow = std::make_unique<SettingsWindow>(*context);
        settingsWindow->open();
        settle();
    }
    // The window rebuilds once the change that asked for it has settled.
    void settle() { QTest::qWait(20); }
    template <class T = QWidget>
    T* inSettings(const QString& name)
    {
        // Searches the window as it is now and may give null. Call it again after a rebuild
        // instead of keeping the pointer.
        return find<T>(settingsWindow.get(), name);
    }
    // Clicks a segment of a segmented choice where a person would: on its middle.
    static void clickSegment(pennrook::ui::EntrySheetSwitch* control, int index)
    {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->segmentRect(index).center().toPoint());
    }
    std::unique_ptr<SettingsWindow> settingsWindow;
};

}  // namespace

// The model asks for the currency section, which the signed-out sidebar does not offer. The window
// then shows nothing instead of a page the user could not have reached, until a row that is
// offered gets clicked.
TEST_F(SettingsWindowTest, SignedOutOffersTheFourAccountSectionsAndNoOtherPage)
{
    openSettings(SettingsSection::currency);
    EXPECT_EQ(settingsWindow->sidebar()->sections(),
              (QList<SettingsSection>{SettingsSection::account, SettingsSection::appearance, SettingsSection::language,
                                      SettingsSection::about}));
    EXPECT_EQ(settingsWindow->showing(), SettingsWindow::Showing::nothing);

    click(inSettings(QStringLiteral("settingsSidebarRow.language")));
    settle();
    EXPECT_EQ(model->settingsSection(), SettingsSection::language);
    EXPECT_NE(inSettings(QStringLiteral("languageSettings")), nullptr);
}

// Signed out, the account page's note is shown whole, every line of it.
TEST_F(SettingsWindowTest, TheSignedOutAccountNoteShowsEveryLine)
{
    openSettings(SettingsSection::account);
    auto* note = inSettings<QLabel>(QStringLiteral("signedOutMessage"));
    ASSERT_NE(note, nullptr);
    // The width must be real before the text is measured, because the wrapping, and with it the
    // height needed, depends on it.
    ASSERT_TRUE(eventually([&] { return note->isVisible() && note->width() > 0; }));
    EXPECT_TRUE(note->text().endsWith(pennrook::locale::localize(u"mac.signFromPennrookWindow")));
    // Lays the text out again at the label's own width with ample height. If the result is higher
    // than the label, lines are cut off; if it is wider, a single word doesn't fit.
    const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, note->width(), 1000), Qt::TextWordWrap, note->text());
    EXPECT_LE(needed.width(), note->width());
    EXPECT_LE(needed.height(), note->height());
}

// A section still to come says so about itself alone: the pages that exist are never said to be
// on their way. The widgets page, lent by the widget export, is one of those that exist.
TEST_F(SettingsWindowTest, ASectionStillToComeNamesOnlyItself)
{
    // Opened here so that the model exists and demonstration mode can be set before settings open;
    // signed out, the widgets section would not be on offer.
    openWindow();
    model->setDemo(true);
    openSettings(SettingsSection::widgets);
    ASSERT_EQ(settingsWindow->showing(), SettingsWindow::Showing::page);
    EXPECT_EQ(settingsWindow->page()->objectName(), QStringLiteral("widgetsSettings"));
    for (const SettingsSection section : settings::allSections()) {
        openSettings(section);
        // Only placeholder pages go through the checks below, so a section drops out of them by
        // itself once it has a page of its own.
        if (settingsWindow->showing() != SettingsWindow::Showing::page ||
            settingsWindow->page()->objectName() != QStringLiteral("settingsPlaceholder"))
            continue;
        auto* empty = settingsWindow->page()->findChild<pennrook::features::EmptyState*>();
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->title().contains(settings::title(section))) << empty->title().toStdString();
        for (const SettingsSection built : {SettingsSection::account, SettingsSection::appearance, SettingsSection::language,
                                            SettingsSection::notifications, SettingsSection::partner,
                                            SettingsSection::widgets})
            EXPECT_FALSE(empty->description().contains(settings::title(built), Qt::CaseInsensitive))
                << empty->description().toStdString();
    }
}

TEST_F(SettingsWindowTest, ALockedAppShowsTheLockScreenFirstButNeverInDemonstrationMode)
{
    openWindow();
    // With an account registered and bound, all 13 sections are on offer, as opposed to the four
    // when signed out.
    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    model->bindAccount();
    openSettings(SettingsSection::appearance);
    EXPECT_EQ(settingsWindow->sidebar()->sections().size(), 13);
    EXPECT_EQ(settingsWindow->showing(), SettingsWindow::Showing::page);

    int madeLockScreens = 0;
    // The factory only counts and returns a plain widget, so the test needs no real lock screen.
    // That widget gets no object name here; the name looked up below is given on the settings
    // window's side.
    settingsWindow->setLockScreenFactory([&](pennrook::app::AreaContext&) {
        ++madeLockScreens;
        return new QWidget;
    });
    model->setLocked(true);
    settle();
    EXPECT_EQ(settingsWindow->showing(), SettingsWindow::Showing::lock);
    // At least one, not exactly one, because the window may rebuild more than once and ask for a
    // new lock screen each time.
    EXPECT_GE(madeLockScreens, 1);
    EXPECT_NE(inSettings(QStringLiteral("settingsLockScreen")), nullptr);

    // The test does not unlock the model first: demonstration mode alone has to bring the page
    // back.
    model->setDemo(true);
    settle();
    EXPECT_EQ(settingsWindow->showing(), SettingsWindow::Showing::page);
}

// Every section's title shows whole in the sidebar, in the languages whose titles run long.
TEST_F(SettingsWindowTest, TheSidebarShowsEveryTitleWholeInEveryLanguage)
{
    openWindow();
    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    model->bindAccount();
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ru, AppLanguage::fr}) {
        // Set before the window opens, so the sidebar is built in this language from the start.
        pennrook::locale::LanguageStore::shared().setLanguage(language);
        openSettings(SettingsSection::appearance);
        // This has to be the heaviest font a row title is drawn in. Measured in a lighter one, a
        // title could pass here and still be cut off when its row is drawn semibold.
        const QFont font = pennrook::ui::kitFont(pennrook::ui::DesignTokens::typeSize::callout,
                                                 pennrook::ui::FontWeight::semibold);
        for (auto* row : settingsWindow->findChildren<settings::SettingsSidebarRow*>()) {
            if (!row->isVisible()) continue;
            // The title's room: the row less its tile (8 + 24 + 10 before the title, 12 after it).
            const double room = row->width() - 54;
            EXPECT_GE(room, pennrook::ui::paint::textWidth(font, row->label()))
                << int(language) << " " << row->label().toStdString();
        }
    }
}

TEST_F(SettingsWindowTest, ArabicMirrorsBothWindowsAtOnce)
{
    openSettings(SettingsSection::language);
    click(inSettings(QStringLiteral("languageRow.ar")));
    settle();
    EXPECT_EQ(pennrook::locale::LanguageStore::shared().language(), AppLanguage::ar);
    EXPECT_EQ(settingsWindow->layoutDirection(), Qt::RightToLeft);
    // The main window gets a longer wait of up to five seconds, since settle() allows only 20
    // milliseconds.
    EXPECT_TRUE(eventually([&] { return window->layoutDirection() == Qt::RightToLeft; }, 5000));
    // The page was rebuilt in the new language, with the Arabic row marked.
    auto* arabic = inSettings(QStringLiteral("languageRow.ar"));
    ASSERT_NE(arabic, nullptr);
    EXPECT_TRUE(arabic->property("selected").toBool());

    click(inSettings(QStringLiteral("languageRow.en")));
    settle();
    EXPECT_EQ(settingsWindow->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(eventually([&] { return window->layoutDirection() == Qt::LeftToRight; }, 5000));
}

// The chosen size reaches the page through a rebuild, so the heading is looked up again before it
// is measured the second time. Both numbers rest on the standard size at the start, which TearDown
// restores after each test.
TEST_F(SettingsWindowTest, TextSizeLargerTurnsThirteenPointTextIntoFifteen)
{
    openSettings(SettingsSection::appearance);
    auto* heading = inSettings<QLabel>(QStringLiteral("themeHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_DOUBLE_EQ(pennrook::ui::pixelSize(heading->font()), 13.0);
    auto* sizes = inSettings<pennrook::ui::EntrySheetSwitch>(QStringLiteral("textSize"));
    ASSERT_NE(sizes, nullptr);
    // The sizes run from small to large, so the last segment is the largest whatever their number.
    clickSegment(sizes, sizes->count() - 1);
    settle();
    EXPECT_EQ(pennrook::locale::TextSizeStore::shared().preference(), pennrook::locale::TextSizePreference::larger);
    heading = inSettings<QLabel>(QStringLiteral("themeHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_DOUBLE_EQ(pennrook::ui::pixelSize(heading->font()), 15.0);
}

// The choice is only stored: the model keeps its page, while startPage() reads the stored value at
// each call. The value is matched by exact case, so "Bills" is as unknown as any other word and
// gives the credit cards page.
TEST_F(SettingsWindowTest, TheStartPageIsUsedOnTheNextStartAndAnUnknownOneFallsBack)
{
    openSettings(SettingsSection::appearance);
    auto* row = inSettings<settings::SettingsPickerRow>(QStringLiteral("startPageRow"));
    ASSERT_NE(row, nullptr);
    const Page before = model->page();
    row->menu()->choose(QStringLiteral("bills"));
    EXPECT_EQ(model->page(), before);  // the open window keeps its page
    EXPECT_EQ(pennrook::app::AppModel::startPage(), Page::bills);
    pennrook::platform::UserDefaults::standard().setString(settings::kStartPageKey, QStringLiteral("Bills"));
    EXPECT_EQ(pennrook::app::AppModel::startPage(), Page::creditCards);
}

TEST_F(SettingsWindowTest, EveryAppearanceChoiceIsWrittenAndReadBackTypedAfterARestart)
{
    openSettings(SettingsSection::appearance);
    // Each switch is clicked once, so the values expected after the restart are the opposites of
    // the defaults: decimals, for instance, start off and end on, while coloured amounts start on
    // and end off.
    for (const char* name : {"showDecimals", "showCurrencySymbol", "colorCodeAmounts", "reduceMotion", "showInMenuBar"}) {
        auto* row = inSettings<settings::SettingsToggleRow>(QString::fromLatin1(name));
        ASSERT_NE(row, nullptr) << name;
        click(row->toggle());
    }
    click(inSettings(QStringLiteral("themeButton.Dark")));
    click(inSettings(QStringLiteral("accentSwatch.teal")));
    settle();
    // Looked up only after the theme and accent changes have settled, as those may rebuild the
    // page and replace its controls.
    auto* wallet = inSettings<pennrook::ui::EntrySheetSwitch>(QStringLiteral("walletDisplay"));
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(inSettings(QStringLiteral("cardStackStyleRow")), nullptr);
    clickSegment(wallet, wallet->count() - 1);
    // Read before settle(), while the control is certain to exist; the new layout rebuilds the
    // page.
    EXPECT_EQ(wallet->selection(), QVariant(QStringLiteral("grid")));
    settle();
    // In the grid layout the card style row goes.
    EXPECT_EQ(inSettings(QStringLiteral("cardStackStyleRow")), nullptr);

    // A restart: the suites are read from their files again, by fresh stores.
    pennrook::platform::UserDefaults::resetSharedSuites();
    pennrook::locale::AmountDisplayStore amounts;
    EXPECT_TRUE(amounts.showDecimals());
    EXPECT_TRUE(amounts.showCurrencySymbol());
    EXPECT_FALSE(amounts.colorCodeAmounts());
    EXPECT_TRUE(amounts.reduceMotion());
    // Fetched after the reset, so that it refers to the suite read from its file again and not to
    // the one the clicks wrote through.
    const auto& defaults = pennrook::platform::UserDefaults::standard();
    EXPECT_EQ(defaults.boolValue(settings::kShowInMenuBarKey), false);
    EXPECT_EQ(pennrook::locale::AppAppearanceStore().appearance(), pennrook::locale::AppAppearance::dark);
    EXPECT_EQ(pennrook::ui::AccentStore().choice(), pennrook::ui::AccentChoice::teal);
    EXPECT_EQ(settings::storedWalletDisplay(), settings::WalletDisplay::grid);
}

TEST_F(SettingsWindowTest, ShowsTheModelsSectionAndFollowsTheModel)
{
    openWindow();
    // Demonstration mode offers the sections of a signed-in user without an account, so currency
    // has a page here.
    model->setDemo(true);
    openSettings(SettingsSection::currency);
    EXPECT_EQ(settingsWindow->showing(), SettingsWindow::Showing::page);
    EXPECT_NE(inSettings(QStringLiteral("currencySettings")), nullptr);

    // Clicking a row shows its section and tells the model.
    using Manager = pennrook::features::categories::CategoryManagerSettings;
    click(inSettings(QStringLiteral("settingsSidebarRow.categories")));
    EXPECT_EQ(model->settingsSection(), SettingsSection::categories);
    // The window rebuilds once the change has settled; on a loaded machine that takes a while.
    EXPECT_TRUE(testsupport::eventually([&] {
        auto* manager = settingsWindow->findChild<Manager*>();
        return manager && manager->isVisible();
    }));
    auto* row = inSettings<settings::SettingsSidebarRow>(QStringLiteral("settingsSidebarRow.categories"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isSelected());

    // Another screen asking for a section (the holdings sheet's Rates button) moves the window too.
    model->setSettingsSection(SettingsSection::currency);
    // Waits for the old page to be gone and not just for the model to change, because the
    // sidebar's selection is checked straight after.
    EXPECT_TRUE(testsupport::eventually([&] { return settingsWindow->findChild<Manager*>() == nullptr; }));
    EXPECT_FALSE(inSettings<settings::SettingsSidebarRow>(QStringLiteral("settingsSidebarRow.categories"))->isSelected());
    EXPECT_TRUE(inSettings<settings::SettingsSidebarRow>(QStringLiteral("settingsSidebarRow.currency"))->isSelected());
}

// The gear and Ctrl+, bring back a settings window the user minimized, and one that was maximized
// comes back maximized.
TEST_F(SettingsWindowTest, OpeningAgainBringsBackAMinimizedWindow)
{
    for (const Qt::WindowStates before : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
        openSettings(SettingsSection::appearance);
        settingsWindow->setWindowState(before | Qt::WindowMinimized);
        ASSERT_TRUE(settingsWindow->isMinimized());
        settingsWindow->open();
        EXPECT_FALSE(settingsWindow->isMinimized());
        EXPECT_TRUE(settingsWindow->isVisible());
        // Only the maximized bit is compared, since the window system may set others, such as the
        // active one, when the window comes back.
        EXPECT_EQ(settingsWindow->windowState() & Qt::WindowMaximized, before & Qt::WindowMaximized);
    }
}

}  // namespace settingsWindowTest
