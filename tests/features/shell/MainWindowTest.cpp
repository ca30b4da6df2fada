// The main window: the Go menu, the sidebar and the keyboard reach every page; the add menu puts the
// page's own item first; the admin entry shows only for administrators; images dropped become a
// capture; the sheets follow the model.

#include "interface/AdminPage.h"
#include "interface/CaptureInbox.h"
#include "ShellTestSupport.h"

#include "support/areas/StandInServices.h"
#include "ui/page/AddMenuButton.h"
#include "features/shell/MainWindow.h"
#include "ui/page/PageFrame.h"
#include "features/shell/RootView.h"
#include "ui/page/SheetHost.h"
#include "features/shell/SidebarView.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"

#include "locale/LanguageStore.h"
#include "ui/PlainText.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>

namespace mainWindowTest {

using namespace shelltest;
using pennrook::app::Page;
using pennrook::features::AddMenuButton;
using pennrook::features::MainWindow;
using pennrook::features::RootView;

namespace {

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        openWindow();
        ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
    }
    MainWindow* main() const { return window->rootView()->mainWindow(); }
    Page shown() const { return main()->pageContainer()->shownPage(); }
    QString shownName() const { return main()->pageContainer()->currentPage()->objectName(); }
    QStringList addMenuTexts() const
    {
        auto* page = qobject_cast<pennrook::features::PageScaffold*>(main()->pageContainer()->currentPage());
        EXPECT_NE(page, nullptr);
        if (!page) return {};
        page->addMenu()->rebuild();
        QStringList texts;
        for (const QAction* a : page->addMenu()->menu()->actions()) {
            QString text = a->isSeparator() ? QStringLiteral("---") : a->text();
            if (!a->shortcut().isEmpty()) text += QStringLiteral(" [") + a->shortcut().toString() + QLatin1Char(']');
            texts << text;
        }
        return texts;
    }
};

}  // namespace

TEST_F(MainWindowTest, GoMenuSidebarAndKeysReachEveryPage)
{
    auto* commands = window->commands();
    for (const Page page : pennrook::app::Pages::sidebarOrder()) {
        commands->pageAction(page)->trigger();
        EXPECT_EQ(shown(), page);
        EXPECT_EQ(shownName(), QStringLiteral("page.") + pennrook::app::Pages::rawValue(page));
    }
    for (const Page page : pennrook::app::Pages::allCases()) {
        click(main()->sidebar()->row(page));
        EXPECT_EQ(model->page(), page);
        EXPECT_EQ(shown(), page);
        EXPECT_TRUE(main()->sidebar()->row(page)->isSelected());
    }
    // Ctrl+1 to Ctrl+9 in sidebar order: Ctrl+8 is the capture inbox, Ctrl+9 the bills.
    const QList<Page> order = pennrook::app::Pages::sidebarOrder();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(commands->pageAction(order[i])->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
    EXPECT_TRUE(commands->pageAction(Page::loans)->shortcut().isEmpty());
    EXPECT_EQ(commands->pageAction(Page::captureInbox)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_8));
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(model->page(), Page::bills);

    // While the lock is closed, the page items are disabled.
    model->setLocked(true);
    EXPECT_FALSE(commands->pageAction(Page::bills)->isEnabled());
    EXPECT_FALSE(commands->addTransaction()->isEnabled());
    model->setLocked(false);
    EXPECT_TRUE(commands->pageAction(Page::bills)->isEnabled());
}

// The menu bar by the keyboard alone: every title and item has a letter of its own (in Japanese the
// English one in brackets), in every menu and in the languages' own letters.
TEST_F(MainWindowTest, EveryMenuTitleAndItemHasALetterOfItsOwn)
{
    auto* commands = window->commands();
    QMenuBar* bar = window->menuBar();
    const auto english = qScopeGuard([] { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); });
    model->setDemoAdmin(true);
    for (const auto language : {pennrook::locale::AppLanguage::en, pennrook::locale::AppLanguage::de, pennrook::locale::AppLanguage::ja,
                                pennrook::locale::AppLanguage::ar, pennrook::locale::AppLanguage::hi}) {
        pennrook::locale::LanguageStore::shared().setLanguage(language);
        for (QMenu* menu : {static_cast<QMenu*>(nullptr), commands->fileMenu(), commands->goMenu(), commands->addMenu()}) {
            const QList<QAction*> actions = menu ? menu->actions() : bar->actions();
            QList<QKeySequence> keys;
            for (const QAction* a : actions) {
                if (a->isSeparator() || !a->isVisible()) continue;
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                EXPECT_FALSE(key.isEmpty()) << int(language) << " " << a->text().toStdString();
                EXPECT_FALSE(keys.contains(key)) << int(language) << " " << a->text().toStdString();
                keys.append(key);
            }
        }
    }
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::ja);
    EXPECT_EQ(commands->fileMenu()->title(), QStringLiteral("ファイル(&F)"));
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    EXPECT_EQ(commands->fileMenu()->title(), QStringLiteral("&File"));
    model->setDemoAdmin(false);
}

// Alt and a title's letter open its menu, F10 opens the first menu on its first item, and Alt
// pressed alone takes the keys to the bar's first title; Escape leaves them all.
class MenuBarKeys : public MainWindowTest {
protected:
    void press(std::string_view way)
    {
        auto* commands = window->commands();
        QMenuBar* bar = window->menuBar();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (way == "Alt+G") {
            QTest::keyClick(window.get(), Qt::Key_G, Qt::AltModifier);
            EXPECT_TRUE(eventually([&] { return commands->goMenu()->isVisible(); }));
        } else if (way == "F10") {
            QTest::keyClick(window.get(), Qt::Key_F10);
            EXPECT_TRUE(eventually([&] { return commands->fileMenu()->isVisible(); }));
            QAction* first = nullptr;
            for (QAction* a : commands->fileMenu()->actions())
                if (!first && !a->isSeparator() && a->isVisible() && a->isEnabled()) first = a;
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(commands->fileMenu()->activeAction(), first);
        } else {
            QTest::keyClick(window.get(), Qt::Key_Alt);
            EXPECT_TRUE(eventually([&] { return bar->activeAction() == commands->fileMenu()->menuAction(); }));
        }
        for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (bar->activeAction()) QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar->activeAction(), nullptr);
    }
};

TEST_F(MenuBarKeys, AltAndATitlesLetterOpenItsMenu) { press("Alt+G"); }
TEST_F(MenuBarKeys, F10OpensTheFirstMenuOnItsFirstItem) { press("F10"); }
TEST_F(MenuBarKeys, AltAloneTakesTheKeysToTheBar) { press("Alt"); }

// Quitting is the application's: it reaches from another of its windows (the settings window).
TEST_F(MainWindowTest, QuittingReachesFromEveryWindowOfTheApplication)
{
    QAction* quit = nullptr;
    for (QAction* a : window->commands()->fileMenu()->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q)) quit = a;
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcutContext(), Qt::ApplicationShortcut);
}

// A switch puts the new page in place at once (the old one is gone at once); only pictures of the
// two pages fade above it, and not at all when motion is reduced.
TEST_F(MainWindowTest, ASwitchShowsTheNewPageAtOnceAndFadesOnlyPictures)
{
    using pennrook::features::PageContainer;
    PageContainer* pages = main()->pageContainer();
    auto* fade = pages->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(fade, nullptr);
    auto* pictures = pages->findChild<QWidget*>(QStringLiteral("pageFade"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(pictures, nullptr);
    const auto visiblePages = [&] {
        QStringList names;
        for (QWidget* child : pages->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child->objectName().startsWith(QStringLiteral("page."))) names << child->objectName();
        return names;
    };
    const auto settle = [&] {
        if (fade->state() != QAbstractAnimation::Stopped) fade->setCurrentTime(fade->duration());
    };

    model->setPage(Page::bills);
    settle();
    EXPECT_FALSE(pages->isFading());
    EXPECT_FALSE(pictures->isVisible());
    QPointer<QWidget> bills = pages->currentPage();

    model->setPage(Page::loans);
    EXPECT_EQ(shown(), Page::loans);
    EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("page.loans")});
    EXPECT_TRUE(!bills || !bills->isVisible());
    EXPECT_TRUE(pages->isFading());
    EXPECT_TRUE(pictures->isVisible());
    EXPECT_EQ(pictures->geometry(), pages->rect());

    // Another switch during the fade starts from what is on screen; still one page in place.
    fade->setCurrentTime(fade->duration() / 2);
    model->setPage(Page::goals);
    EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("page.goals")});
    EXPECT_TRUE(pages->isFading());
    EXPECT_TRUE(eventually([&] { return !pages->isFading(); }));
    EXPECT_FALSE(pictures->isVisible());
    EXPECT_TRUE(pages->currentPage()->isVisible());

    // Motion reduced during a fade: the fade is at its end at once; later switches do not fade.
    model->setPage(Page::assets);
    ASSERT_TRUE(pages->isFading());
    pennrook::locale::AmountDisplayStore::shared().setReduceMotion(true);
    EXPECT_FALSE(pages->isFading());
    EXPECT_FALSE(pictures->isVisible());
    model->setPage(Page::netWorth);
    EXPECT_FALSE(pages->isFading());
    EXPECT_FALSE(pictures->isVisible());
    EXPECT_EQ(visiblePages(), QStringList{QStringLiteral("page.netWorth")});
    pennrook::locale::AmountDisplayStore::shared().setReduceMotion(false);

    // A resize during a fade ends it: the pictures are of the old size.
    model->setPage(Page::portfolio);
    ASSERT_TRUE(pages->isFading());
    window->resize(window->width() + 40, window->height());
    EXPECT_TRUE(eventually([&] { return !pages->isFading(); }));
    EXPECT_FALSE(pictures->isVisible());
    EXPECT_EQ(pages->currentPage()->geometry(), pages->rect());
}

TEST_F(MainWindowTest, TheAddMenuPutsThePagesItemFirst)
{
    model->showPage(Page::transactions);
    EXPECT_EQ(addMenuTexts(),
              (QStringList{QStringLiteral("Add Transaction [Ctrl+N]"), QStringLiteral("---"),
                           QStringLiteral("Log from Message or Receipt…"), QStringLiteral("---"), QStringLiteral("Add Card"),
                           QStringLiteral("Add Bill"), QStringLiteral("Add Asset"), QStringLiteral("New Goal"),
                           QStringLiteral("---"), QStringLiteral("Add Mortgage"), QStringLiteral("Add Installment")}));
    model->showPage(Page::captureInbox);
    EXPECT_EQ(addMenuTexts(),
              (QStringList{QStringLiteral("Log from Message or Receipt…"), QStringLiteral("---"),
                           QStringLiteral("Add Transaction [Ctrl+N]"), QStringLiteral("---"), QStringLiteral("Add Card"),
                           QStringLiteral("Add Bill"), QStringLiteral("Add Asset"), QStringLiteral("New Goal"),
                           QStringLiteral("---"), QStringLiteral("Add Mortgage"), QStringLiteral("Add Installment")}));
    model->showPage(Page::loans);
    EXPECT_EQ(addMenuTexts(),
              (QStringList{QStringLiteral("Add Mortgage"), QStringLiteral("---"), QStringLiteral("Add Transaction [Ctrl+N]"),
                           QStringLiteral("Log from Message or Receipt…"), QStringLiteral("---"), QStringLiteral("Add Card"),
                           QStringLiteral("Add Bill"), QStringLiteral("Add Asset"), QStringLiteral("New Goal"),
                           QStringLiteral("---"), QStringLiteral("Add Installment")}));

    // Choosing an entry only sets the request; the window presents its sheet.
    auto* page = qobject_cast<pennrook::features::PageScaffold*>(main()->pageContainer()->currentPage());
    page->addMenu()->menu()->actions().first()->trigger();
    EXPECT_EQ(model->addForm(), pennrook::app::AddForm::mortgage);
    ASSERT_TRUE(eventually([&] { return window->findChild<QDialog*>(QStringLiteral("placeholderSheet")) != nullptr; }));
    auto* sheet = window->findChild<QDialog*>(QStringLiteral("placeholderSheet"));
    EXPECT_TRUE(sheet->isVisible());
    // Closing the sheet resets its request and nothing else.
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !model->addForm(); }));
    EXPECT_EQ(model->page(), Page::loans);

    // Ctrl+N from the File menu.
    window->commands()->addTransaction()->trigger();
    EXPECT_TRUE(model->showAddTransaction());
}

// The add menu of a page made ahead reads for that page once it is shown; while the page waits
// hidden, a page change does not build its menu again.
TEST_F(MainWindowTest, APageMadeAheadShowsItsOwnAddMenuItemFirst)
{
    using pennrook::features::PageScaffold;
    auto* pages = main()->pageContainer();
    const auto firstEntry = [&] {
        auto* page = qobject_cast<PageScaffold*>(pages->currentPage());
        return page && !page->addMenu()->menu()->actions().isEmpty() ? page->addMenu()->menu()->actions().first()->text()
                                                                     : QString();
    };
    model->showPage(Page::loans);
    model->showPage(Page::goals);
    model->showPage(Page::bills);
    pages->prepareReadyPages();
    ASSERT_TRUE(pages->hasReadyPage(Page::loans));
    ASSERT_TRUE(pages->hasReadyPage(Page::goals));
    auto* holder = pages->findChild<QWidget*>(QStringLiteral("readyPages"));
    ASSERT_NE(holder, nullptr);
    QList<QPointer<QAction>> waiting;
    for (auto* button : holder->findChildren<AddMenuButton*>())
        for (QAction* action : button->menu()->actions()) waiting << action;
    ASSERT_FALSE(waiting.isEmpty());
    model->showPage(Page::assets);  // made at the switch; the menus of the pages waiting stay as they were
    EXPECT_TRUE(std::ranges::all_of(waiting, [](const QPointer<QAction>& action) { return !action.isNull(); }));

    const struct {
        Page page;
        QString first;
    } visits[] = {{Page::loans, QStringLiteral("Add Mortgage")}, {Page::goals, QStringLiteral("New Goal")},
                  {Page::bills, QStringLiteral("Add Bill")}};
    for (const auto& visit : visits) {
        SCOPED_TRACE(pennrook::app::Pages::rawValue(visit.page).toStdString());
        pages->prepareReadyPages();
        ASSERT_TRUE(pages->hasReadyPage(visit.page));
        model->showPage(visit.page);
        EXPECT_EQ(firstEntry(), visit.first);
    }
}

TEST_F(MainWindowTest, TheAdminEntryShowsOnlyForAdministrators)
{
    EXPECT_FALSE(main()->sidebar()->showsAdmin());
    EXPECT_FALSE(window->commands()->adminAction()->isVisible());
    model->setDemoAdmin(true);
    EXPECT_TRUE(main()->sidebar()->showsAdmin());
    EXPECT_TRUE(window->commands()->adminAction()->isVisible());
    EXPECT_EQ(pennrook::ui::shownMnemonicText(window->commands()->adminAction()->text()), QStringLiteral("Admin Console"));

    // Ctrl+0 toggles between the pages and the console; clicking the entry changes no page.
    const Page before = model->page();
    click(main()->sidebar()->adminRow());
    EXPECT_EQ(model->adminPage(), pennrook::app::AdminPage::overview);
    EXPECT_EQ(model->page(), before);
    EXPECT_EQ(pennrook::ui::shownMnemonicText(window->commands()->adminAction()->text()), QStringLiteral("Back to Pennrook"));
    window->commands()->adminAction()->trigger();
    EXPECT_FALSE(model->adminPage());

    // Leaving gives the console's picture way on a spring over the personal window, which is in
    // place underneath and takes the clicks; the picture goes once the spring settles.
    QWidget* leaving = main()->consoleLeaving();
    ASSERT_NE(leaving, nullptr);
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_EQ(leaving->geometry(), main()->rect());
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(main()->sidebar()->isVisible());
    EXPECT_TRUE(eventually([&] { return main()->consoleLeaving() == nullptr; }));

    // With motion reduced the window changes at once.
    window->commands()->adminAction()->trigger();
    ASSERT_TRUE(model->adminPage());
    pennrook::locale::AmountDisplayStore::shared().setReduceMotion(true);
    window->commands()->adminAction()->trigger();
    EXPECT_FALSE(model->adminPage());
    EXPECT_EQ(main()->consoleLeaving(), nullptr);
    pennrook::locale::AmountDisplayStore::shared().setReduceMotion(false);
}

TEST_F(MainWindowTest, SidebarCountsNamesAndSyncState)
{
    EXPECT_EQ(main()->sidebar()->accountDetail(), QStringLiteral("Synced"));
    EXPECT_EQ(main()->sidebar()->row(Page::bills)->badgeText(), QString());
    main()->sidebar()->setCounts(3, 150);
    EXPECT_EQ(main()->sidebar()->row(Page::bills)->badgeText(), QStringLiteral("3"));
    EXPECT_EQ(main()->sidebar()->row(Page::captureInbox)->badgeText(), QStringLiteral("150"));
    EXPECT_EQ(main()->sidebar()->row(Page::loans)->badgeText(), QString());
    main()->sidebar()->setCounts(0, -1);
    EXPECT_EQ(main()->sidebar()->row(Page::bills)->badgeText(), QString());

    // The inbox's own count: what waits in the account's capture inbox (the application's, which
    // a test before this one in the same run may have left captures in).
    auto& inbox = pennrook::app::CaptureInbox::shared();
    for (const QString& id : [&] {
             QStringList ids;
             for (const auto& waiting : inbox.inbox()) ids.append(waiting.id);
             return ids;
         }())
        inbox.removeFromInbox(id);
    pennrook::model::capture::CapturedTransaction capture;
    capture.id = QStringLiteral("sidebar-count");
    inbox.addToInbox(capture);
    EXPECT_EQ(main()->sidebar()->row(Page::captureInbox)->badgeText(), QStringLiteral("1"));
    inbox.removeFromInbox(capture.id);
    EXPECT_EQ(main()->sidebar()->row(Page::captureInbox)->badgeText(), QString());

    // The longest sync state reads whole in the sidebar's width: it wraps rather than being cut.
    main()->sidebar()->setAccount(QStringLiteral("ann"), pennrook::locale::localize(u"mac.syncOffline"));
    auto* detail = find<QLabel>(main()->sidebar(), QStringLiteral("sidebar.accountDetail"));
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(eventually([&] {
        const QRect needed = detail->fontMetrics().boundingRect(QRect(0, 0, detail->width(), 1000),
                                                                Qt::TextWordWrap, detail->text());
        return detail->width() > 0 && needed.width() <= detail->width() && needed.height() <= detail->height();
    })) << detail->width() << "x" << detail->height();

    struct Case {
        const char* name;
        const char* initials;
    } cases[] = {{"jane doe", "JD"}, {"jane.doe_smith", "JD"}, {"jane", "J"}, {"élodie martin", "ÉM"}, {"", "·"}, {" ._ ", "·"}};
    for (const Case& c : cases)
        EXPECT_EQ(pennrook::features::SidebarView::initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST_F(MainWindowTest, ADroppedImageBecomesACaptureWhileEditingIsAllowed)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    model->setLocked(true);
    EXPECT_FALSE(main()->acceptImage(image));
    EXPECT_FALSE(model->capture());
    model->setLocked(false);
    EXPECT_TRUE(main()->acceptImage(image));
    ASSERT_TRUE(model->capture());
    EXPECT_FALSE(model->capture()->image.isNull());
    EXPECT_FALSE(model->capture()->receipt);

    // A dropped file is handed to the capture sheet unread: it reads it off the window's thread.
    model->setCapture(std::nullopt);
    model->setLocked(true);
    EXPECT_FALSE(main()->acceptFile(QStringLiteral("/tmp/receipt.png")));
    EXPECT_FALSE(model->capture());
    model->setLocked(false);
    EXPECT_TRUE(main()->acceptFile(QStringLiteral("/tmp/receipt.png")));
    ASSERT_TRUE(model->capture());
    EXPECT_EQ(model->capture()->file, QStringLiteral("/tmp/receipt.png"));
    EXPECT_TRUE(model->capture()->image.isNull());
}

TEST_F(MainWindowTest, TheSheetHostKeepsASheetOfTheSameIdentity)
{
    using pennrook::app::SheetRoute;
    using pennrook::model::transactions::TransactionTarget;
    model->setSheet(SheetRoute::transaction(TransactionTarget::card(QStringLiteral("A"), QStringLiteral("B-C"))));
    ASSERT_TRUE(eventually([&] { return window->findChild<QDialog*>(QStringLiteral("placeholderSheet")) != nullptr; }));
    QPointer<QDialog> first = window->findChild<QDialog*>(QStringLiteral("placeholderSheet"));
    // The same identity keeps the sheet; what once collided ("A-B" and "C") is another sheet.
    model->setSheet(SheetRoute::transaction(TransactionTarget::card(QStringLiteral("A"), QStringLiteral("B-C"))));
    EXPECT_TRUE(first && first->isVisible());
    model->setSheet(SheetRoute::transaction(TransactionTarget::card(QStringLiteral("A-B"), QStringLiteral("C"))));
    EXPECT_TRUE(!first || !first->isVisible());
    model->setSheet(std::nullopt);
}

TEST_F(MainWindowTest, FileAddReachesEveryFormOfTheAddMenu)
{
    using pennrook::app::AddForm;
    QMenu* add = window->commands()->addMenu();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(window->commands()->fileMenu()->actions().contains(add->menuAction()));

    // The same entries as the page's add menu, in the same order; only the File item owns Ctrl+N.
    for (const Page page : {Page::transactions, Page::loans, Page::captureInbox}) {
        model->showPage(page);
        QStringList fromToolbar = addMenuTexts();
        fromToolbar.replaceInStrings(QStringLiteral(" [Ctrl+N]"), QString());
        QStringList fromFile;
        for (const QAction* a : add->actions()) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
            fromFile << (a->isSeparator() ? QStringLiteral("---") : pennrook::ui::shownMnemonicText(a->text()));
        }
        EXPECT_EQ(fromFile, fromToolbar) << pennrook::app::Pages::rawValue(page).toStdString();
    }

    // Each entry sets its own request, and the window shows a sheet for it.
    struct Case {
        const char16_t* key;
        std::optional<AddForm> form;  // none: the transaction or the capture request
    } cases[] = {{u"spending.addEntry", std::nullopt},       {u"mac.logFromMessageReceipt", std::nullopt},
                 {u"cards.addCard", AddForm::card},           {u"bills.addBill", AddForm::bill},
                 {u"assets.addAsset", AddForm::asset},        {u"mac.newGoal", AddForm::goal},
                 {u"loans.addMortgage", AddForm::mortgage},   {u"installments.addInstallment", AddForm::installment}};
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        QAction* action = nullptr;
        for (QAction* a : add->actions())
            if (a->objectName() == QStringLiteral("command.add.") + key) action = a;
        ASSERT_NE(action, nullptr) << key.toStdString();
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        if (c.form) EXPECT_EQ(model->addForm(), c.form) << key.toStdString();
        else if (key == QStringLiteral("spending.addEntry")) EXPECT_TRUE(model->showAddTransaction());
        else EXPECT_TRUE(model->capture() && model->capture()->text.isEmpty() && !model->capture()->receipt);
        ASSERT_TRUE(eventually([&] {
            const auto dialogs = window->findChildren<QDialog*>();
            return std::any_of(dialogs.begin(), dialogs.end(), [](QDialog* d) { return d->isVisible(); });
        })) << key.toStdString();
        model->setShowAddTransaction(false);
        model->setCapture(std::nullopt);
        model->setAddForm(std::nullopt);
        ASSERT_TRUE(eventually([&] {
            const auto dialogs = window->findChildren<QDialog*>();
            return std::none_of(dialogs.begin(), dialogs.end(), [](QDialog* d) { return d->isVisible(); });
        })) << key.toStdString();
    }

    // Locked, nothing can be added from the menu bar.
    model->setLocked(true);
    EXPECT_FALSE(add->menuAction()->isEnabled());
    const QList<QAction*> lockedActions = add->actions();
    EXPECT_TRUE(std::none_of(lockedActions.begin(), lockedActions.end(),
                             [](const QAction* a) { return !a->isSeparator() && a->isEnabled(); }));
    model->setLocked(false);
}

TEST_F(MainWindowTest, TheAssetsFrameOpensTheCurrencyHoldingsOnce)
{
    // Without the assets area the page is a placeholder, whose frame keeps the currency area's
    // holdings within reach.
    model->showPage(Page::assets);
    // The empty state's note wraps within its measure and shows every line of it.
    auto* note = find<QLabel>(main()->pageContainer()->currentPage(), QStringLiteral("emptyState.description"));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(eventually([&] { return note->isVisible() && note->width() > 0; }));
    EXPECT_GT(note->heightForWidth(note->width()), note->fontMetrics().height() * 3 / 2);  // two lines or more
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));

    auto* button = find<QAbstractButton>(main()->pageContainer()->currentPage(), QStringLiteral("assets.currencies"));
    ASSERT_NE(button, nullptr);
    click(button);
    const QString holdings = testsupport::standInName("currency", "openHoldings");
    ASSERT_TRUE(eventually([&] {
        auto* sheet = window->findChild<QWidget*>(holdings);
        return sheet && sheet->isVisible();
    }));
    // A second click while it is open opens no second sheet.
    click(button);
    EXPECT_EQ(window->findChildren<QWidget*>(holdings).size(), 1);

    // Other pages' frames carry no such button.
    model->showPage(Page::portfolio);
    EXPECT_EQ(find<QAbstractButton>(main()->pageContainer()->currentPage(), QStringLiteral("assets.currencies")), nullptr);
}

TEST_F(MainWindowTest, ArabicMirrorsTheWholeWindowAndAnotherLanguageRestoresIt)
{
    using pennrook::locale::AppLanguage;
    auto& languages = pennrook::locale::LanguageStore::shared();
    const QString englishGo = window->commands()->goMenu()->title();
    struct Case {
        AppLanguage language;
        bool mirrored;
    } cases[] = {{AppLanguage::ar, true}, {AppLanguage::id, false}, {AppLanguage::ar, true}, {AppLanguage::en, false}};
    for (const Case& c : cases) {
        languages.setLanguage(c.language);
        EXPECT_EQ(window->isRightToLeft(), c.mirrored) << int(c.language);
        EXPECT_EQ(main()->sidebar()->isRightToLeft(), c.mirrored) << int(c.language);
        EXPECT_EQ(main()->pageContainer()->currentPage()->isRightToLeft(), c.mirrored) << int(c.language);
    }
    EXPECT_EQ(window->commands()->goMenu()->title(), englishGo);
    // A sheet opened under Arabic lays out right to left as well.
    languages.setLanguage(AppLanguage::ar);
    model->setAddForm(pennrook::app::AddForm::bill);
    ASSERT_TRUE(eventually([&] { return window->findChild<QDialog*>(QStringLiteral("placeholderSheet")) != nullptr; }));
    EXPECT_TRUE(window->findChild<QDialog*>(QStringLiteral("placeholderSheet"))->isRightToLeft());
    model->setAddForm(std::nullopt);
    languages.setLanguage(AppLanguage::en);
}

}  // namespace mainWindowTest
