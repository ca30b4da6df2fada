// The program as main() puts it together, walked the way a user reaches things: every sidebar page,
// every item of the File, Go and add menus, every sheet the main window presents, every link and
// notification route, and every section of the settings window. A route whose view is built must
// show that view; only the areas listed as not built yet may show the placeholder of a view to come,
// and an area drawn in the gallery counts as built.

#include "features/admin/AdminAccountSheets.h"
#include "features/admin/AdminUsersView.h"
#include "features/FeatureDocuments.h"
#include "features/shell/ShellTestSupport.h"

#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminErrorLogPage.h"
#include "features/admin/AdminFeedbackPage.h"
#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminTestersPage.h"
#include "features/admin/AdminTransactionsPage.h"
#include "features/admin/kit/AdminKitCsv.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "features/shell/SidebarView.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "gallery/Gallery.h"
#include "interface/AdminPage.h"
#include "interface/NotificationRoute.h"
#include "locale/AppAppearance.h"
#include "platform/KeptCaches.h"
#include "program/Composition.h"
#include "settings/SettingsSections.h"
#include "settings/SettingsWindow.h"
#include "shared/SharedLinks.h"
#include "store/AppDataStore.h"
#include "support/FreshProcess.h"
#include "support/IdleProbe.h"
#include "support/KeyWalk.h"
#include "support/TypedAmounts.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "locale/Localize.h"
#include "ui/entry/EntrySheet.h"
#include "ui/page/AddMenuButton.h"
#include "ui/page/PageFrame.h"
#include "ui/page/Registry.h"
#include "ui/Theme.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QScreen>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStackedWidget>

#include <map>
#include <set>

namespace programWalkTest {

using namespace shelltest;
using pennrook::app::Page;
using pennrook::app::SettingsSection;
using pennrook::app::SheetRoute;
using pennrook::model::transactions::TransactionTarget;
using pennrook::features::AddMenuButton;
using pennrook::features::MainWindow;
using pennrook::app::AddForm;
namespace app = pennrook::app;
namespace model = pennrook::model;

namespace {

// The views still to come, by the name of the route's view, with the names their screens will have
// in the gallery ("<area>-<view>"). Each of these shows a placeholder today. When one is built, wire
// it where the program reaches it and take it off this list: the walk fails while a listed view no
// longer shows its placeholder, and while a listed view already has screens in the gallery.
struct NotBuilt {
    const char* view;
    std::vector<const char*> galleryViews;
};
const std::vector<NotBuilt>& notBuiltYet()
{
    static const std::vector<NotBuilt> list = {};
    return list;
}

bool isNotBuiltYet(const QString& view)
{
    for (const NotBuilt& n : notBuiltYet())
        if (view == QLatin1String(n.view)) return true;
    return false;
}

QString pageView(Page page) { return QStringLiteral("page.") + app::Pages::rawValue(page); }

QString formView(AddForm form)
{
    switch (form) {
    case AddForm::transaction: return QStringLiteral("form.transaction");
    case AddForm::card: return QStringLiteral("form.card");
    case AddForm::bill: return QStringLiteral("form.bill");
    case AddForm::asset: return QStringLiteral("form.asset");
    case AddForm::goal: return QStringLiteral("form.goal");
    case AddForm::mortgage: return QStringLiteral("form.mortgage");
    case AddForm::installment: return QStringLiteral("form.installment");
    }
    return {};
}

QString addMenuView(AddMenuButton::Item item)
{
    using Item = AddMenuButton::Item;
    switch (item) {
    case Item::transaction: return QStringLiteral("newTransaction");
    case Item::capture: return QStringLiteral("capture");
    case Item::card: return formView(AddForm::card);
    case Item::bill: return formView(AddForm::bill);
    case Item::asset: return formView(AddForm::asset);
    case Item::goal: return formView(AddForm::goal);
    case Item::mortgage: return formView(AddForm::mortgage);
    case Item::installment: return formView(AddForm::installment);
    }
    return {};
}

QList<QDialog*> shownDialogs()
{
    QList<QDialog*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) shown.append(dialog);
    return shown;
}

// The areas register once per process, when the first windows are made. Registered before the
// first test, they are part of the state every test starts from, which the test main puts back after
// each test: a second test's windows would otherwise find the registries as they were before the
// first test, and registering again does nothing.
class AreasRegistered : public ::testing::Environment {
public:
    void SetUp() override { pennrook::program::registerAreas(); }
};
[[maybe_unused]] const ::testing::Environment* const kAreasRegistered =
    ::testing::AddGlobalTestEnvironment(new AreasRegistered);

class ProgramWalk : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A caret that blinks repaints its field twice a second: the one repaint an idle window
        // makes. A steady caret leaves the idle probe only what should not be there.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        // A new account, as a new user has it: the document holds nothing yet.
        registerDirectly(QStringLiteral("walk@example.com"), QStringLiteral("walker"));
        model = std::make_unique<app::AppModel>(*client, *session);
        windows = std::make_unique<pennrook::program::Windows>(*model);
        windows->main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows->main()));
        ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
    }
    void TearDown() override
    {
        for (QDialog* d : shownDialogs()) d->reject();
        windows.reset();
        QApplication::setCursorFlashTime(flashTime);
        ShellTest::TearDown();
    }

    MainWindow* main() const { return windows->main().rootView()->mainWindow(); }

    // Cards, a charge and an entry, so that the routes that name a record have one to show; bills
    // and loans, so that their pages show rows and days to reach.
    void addRecords()
    {
        pennrook::store::AppDataStore::Change change = [](const model::AppData& d) {
            model::AppData next = d;
            next.creditLines = {testlite::card("credit", model::CreditLineType::creditCard, std::nullopt,
                                               {testlite::charge("charge", 120'000)}),
                                testlite::card("debit", model::CreditLineType::debitCard)};
            next.spendingEntries = {testlite::entry("entry", 35'000)};
            for (const auto& [id, day] : {std::pair{"rent", 5}, std::pair{"power", 15}}) {
                model::Bill bill;
                bill.id = QString::fromLatin1(id);
                bill.name = bill.id;
                bill.category = QStringLiteral("housing_utilities");
                bill.amount = 250'000;
                bill.dueDay = day;
                next.bills.append(bill);
            }
            model::Installment phone;
            phone.id = QStringLiteral("phone");
            phone.name = QStringLiteral("Phone");
            phone.totalAmount = 6'000'000;
            phone.remainingBalance = 3'000'000;
            phone.monthlyInstallment = 500'000;
            phone.remainingMonths = 6;
            phone.dueDay = 20;
            next.installments = {phone};
            model::Mortgage home;
            home.id = QStringLiteral("home");
            home.propertyName = QStringLiteral("Home");
            home.bankName = QStringLiteral("Bank");
            home.originalLoan = 600'000'000;
            home.remainingBalance = 500'000'000;
            home.monthlyInstallment = 7'000'000;
            home.interestRate = 7.5;
            home.tenorMonths = 240;
            home.dueDay = 12;
            next.mortgages = {home};
            return std::optional(next);
        };
        ASSERT_TRUE(run(model->applyChange(std::move(change))));
        ASSERT_TRUE(eventually([&] { return loaded(); }));
    }

    // What the route showed: its view, a placeholder, or nothing at all.
    // `keys` is the window the view stands in: by default the sheet on top, else the main window.
    void record(const QString& how, const QString& view, bool placeholder, QWidget* keys = nullptr)
    {
        expectEverySheetAWindow(how);
        expectEveryWindowOnTheScreen(how);
        if (probeIdle) {
            const testsupport::IdleReport idle = testsupport::idleAfterSettling();
            EXPECT_TRUE(idle.quiet()) << how.toStdString() << " (" << view.toStdString() << ") left alone keeps working, "
                                      << idle.describe();
        }
        // A menu that is open has the keys of its own.
        if (walkKeys && !QApplication::activePopupWidget()) {
            QWidget* window = keys ? keys : QApplication::activeModalWidget();
            if (!window) window = &windows->main();
            const testsupport::KeyWalkReport walked = testsupport::walkByKeys(window);
            EXPECT_TRUE(walked.holds()) << how.toStdString() << " (" << view.toStdString() << ") by keys alone:" << walked.describe();
            walkedByKeys.insert(view);
        }
        const bool expected = isNotBuiltYet(view);
        EXPECT_EQ(placeholder, expected)
            << how.toStdString() << " (" << view.toStdString() << ") "
            << (placeholder ? "shows a placeholder, but its view is built: wire it where the program reaches it"
                            : "shows its view: take it off the list of views not built yet");
        reached.insert(view);
    }

    // Runs a trigger that should present a sheet, notes what it showed, then closes it the way the
    // model closes its requests.
    void expectSheet(const QString& how, const QString& view, const std::function<void()>& trigger,
                     const std::function<void(QDialog*)>& inspect = {})
    {
        const QList<QDialog*> before = shownDialogs();
        trigger();
        QDialog* shown = nullptr;
        const bool appeared = eventually([&] {
            for (QDialog* d : shownDialogs())
                if (!before.contains(d)) shown = d;
            return shown != nullptr;
        });
        EXPECT_TRUE(appeared) << how.toStdString() << " (" << view.toStdString() << ") opens no sheet";
        if (shown && walkKeys) expectTheKeysInAField(how, shown);
        if (shown) record(how, view, shown->objectName() == QStringLiteral("placeholderSheet"));
        if (shown && inspect) inspect(shown);
        if (shown && walkKeys) {
            expectAmountsKeepWhatTheyShow(how, shown);
            expectEscapeCloses(how, shown);
        }
        closeSheets();
    }

    // Every amount field of a sheet, typed key by key, mended in the middle or pasted, shows its
    // figure grouped and the sheet never calls it badly grouped or no number: what the sheet keeps
    // is the text the field shows.
    static void expectAmountsKeepWhatTheyShow(const QString& how, QDialog* sheet)
    {
        const auto opening = [](QStringView key) {
            const QString text = pennrook::locale::localize(key, {{u"example", QStringLiteral("\x01")}});
            return text.left(text.indexOf(u'\x01'));
        };
        const QStringList refusals = {opening(u"amount.grouping"), opening(u"amount.notANumber"), opening(u"amount.numberNotANumber")};
        for (QLineEdit* field : sheet->findChildren<QLineEdit*>()) {
            if (!pennrook::ui::AmountTyping::of(field) || !field->isVisible() || !field->isEnabled() || field->isReadOnly()) continue;
            const QString kept = field->text();
            for (const auto& t : testsupport::typedAmounts()) {
                if (!t.whole) continue;  // a decimal is refused where amounts are whole
                const std::string what = how.toStdString() + ": " + t.what + " into \"" + field->objectName().toStdString() + "\"";
                field->setFocus();
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Delete);
                t.type(field);
                settle();
                EXPECT_EQ(field->text(), QString::fromLatin1(t.shown)) << what;
                for (const auto* issue : sheet->findChildren<pennrook::ui::EntryIssueLine*>()) {
                    if (!issue->isVisible()) continue;
                    for (const QString& refusal : refusals) {
                        EXPECT_FALSE(issue->text().startsWith(refusal)) << what << " is refused: " << issue->text().toStdString();
                    }
                }
            }
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, kept);
        }
    }

    // A form opens with the keys in a field: what the user types at once goes there.
    static void expectTheKeysInAField(const QString& how, QDialog* sheet)
    {
        if (!qobject_cast<pennrook::ui::EntrySheet*>(sheet)) return;
        const auto typed = [](const QWidget* w) {
            const auto* field = qobject_cast<const QLineEdit*>(w);
            return field && !field->isReadOnly();
        };
        const QList<QLineEdit*> fields = sheet->findChildren<QLineEdit*>();
        if (std::none_of(fields.begin(), fields.end(), [&](QLineEdit* f) { return f->isVisible() && f->isEnabled() && typed(f); }))
            return;
        EXPECT_TRUE(eventually([&] {
            const QWidget* at = QApplication::focusWidget();
            return at && at->window() == sheet && typed(at);
        }, 3000)) << how.toStdString() << ": the form opens with the keys on " << testsupport::widgetName(QApplication::focusWidget()).toStdString();
    }

    // A sheet with a Cancel or a close goes with Escape, wherever the keys are in it.
    static void expectEscapeCloses(const QString& how, QDialog* sheet)
    {
        if (!sheet->isVisible()) return;
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at && at->window() == sheet ? at : sheet, Qt::Key_Escape);
        EXPECT_TRUE(eventually([&] { return !sheet->isVisible(); })) << how.toStdString() << ": Escape leaves the sheet open";
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // A form as the user meets it: a long text pasted into any of its fields never widens it and
    // never pushes its rows out of sight, and the rows that come and go with it (a refusal, a badge)
    // grow or shrink it downward: its top and its ✓ and ✕ stay under the pointer, on the screen.
    static void expectFormHoldsStill(const QString& how, QDialog* dialog)
    {
        auto* sheet = qobject_cast<pennrook::ui::EntrySheet*>(dialog);
        if (!sheet) return;
        settle();
        const int top = sheet->frameGeometry().top();
        const int width = sheet->width();
        const QPoint save = sheet->saveButton()->mapToGlobal(QPoint());
        const QPoint cancel = sheet->cancelButton()->mapToGlobal(QPoint());
        QApplication::clipboard()->setText(QString(2'000, QLatin1Char('9')));
        const QList<QLineEdit*> fields = sheet->findChildren<QLineEdit*>();
        for (QLineEdit* field : fields) {
            if (!field->isVisible() || field->isReadOnly() || !field->isEnabled()) continue;
            const std::string what = how.toStdString() + ": a paste into \"" + field->objectName().toStdString() + "\"";
            field->setFocus();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            settle();
            EXPECT_EQ(sheet->width(), width) << what;
            const QScrollArea* body = sheet->body()->scrollArea();
            EXPECT_LE(body->widget()->width(), body->viewport()->width()) << what;
            EXPECT_LE(field->mapTo(sheet, QPoint(field->width(), 0)).x(), sheet->width()) << what;
            EXPECT_EQ(sheet->frameGeometry().top(), top) << what;
            EXPECT_EQ(sheet->saveButton()->mapToGlobal(QPoint()), save) << what;
            EXPECT_EQ(sheet->cancelButton()->mapToGlobal(QPoint()), cancel) << what;
            expectEveryWindowOnTheScreen(QString::fromStdString(what));
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            settle();
        }
    }

    // The card form's gallery of card pictures, a sheet over the sheet: it opens on the screen,
    // over its form, and stays where it opened while it settles on its size.
    static void expectCardArtOverTheForm(const QString& how, QDialog* form)
    {
        auto* choose = form->findChild<QAbstractButton*>(QStringLiteral("chooseCardArt"));
        ASSERT_NE(choose, nullptr) << how.toStdString();
        choose->click();
        QDialog* gallery = nullptr;
        ASSERT_TRUE(eventually([&] {
            gallery = form->findChild<QDialog*>(QStringLiteral("cardArtGallery"));
            return gallery && gallery->isVisible();
        })) << how.toStdString() << ": Choose from Gallery opens no gallery";
        const int top = gallery->frameGeometry().top();
        QTest::qWait(100);
        settle();
        expectEveryWindowOnTheScreen(how + QStringLiteral(": card art gallery"));
        EXPECT_EQ(gallery->frameGeometry().top(), top) << how.toStdString() << ": the gallery moved after it opened";
        gallery->reject();
        settle();
    }

    // A sheet is a window of its own, framed by the desktop over its parent; one that became a
    // plain child widget would show without a frame in its parent's corner, even unasked.
    static void expectEverySheetAWindow(const QString& how)
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* sheet = qobject_cast<QDialog*>(widget); sheet && !sheet->isWindow())
                ADD_FAILURE() << how.toStdString() << ": the sheet " << sheet->metaObject()->className() << " \""
                              << sheet->objectName().toStdString() << "\" is no window of its own";
    }

    static std::string rectText(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    // Every window and sheet lies within its screen's available area, frame included, once what it
    // queued after opening (fitting its height to its rows) has run: the last change of size counts.
    static void expectEveryWindowOnTheScreen(const QString& how)
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) continue;
            const QScreen* screen = window->screen();
            if (!screen) continue;
            const QRect available = screen->availableGeometry();
            EXPECT_TRUE(available.contains(window->frameGeometry()))
                << how.toStdString() << ": " << window->metaObject()->className() << " \"" << window->objectName().toStdString()
                << "\" stands at " << rectText(window->frameGeometry()) << ", off the screen's available area "
                << rectText(available);
        }
    }

    void closeSheets()
    {
        model->setShowAddTransaction(false);
        model->setSheet(std::nullopt);
        model->setAddForm(std::nullopt);
        model->setCapture(std::nullopt);
        model->setEditingCard(std::nullopt);
        model->setEditingAsset(std::nullopt);
        EXPECT_TRUE(eventually([] { return shownDialogs().isEmpty(); })) << "a sheet stays open after its request went";
        for (QDialog* d : shownDialogs()) d->reject();
    }

    void expectPage(const QString& how, Page page, const std::function<void()>& trigger)
    {
        trigger();
        auto* container = main()->pageContainer();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->shownPage(), page) << how.toStdString();
        record(how, pageView(page), qobject_cast<pennrook::features::PlaceholderPage*>(container->currentPage()) != nullptr);
    }

    QAction* fileAction(const char* name) const
    {
        return windows->main().commands()->fileMenu()->findChild<QAction*>(QLatin1String(name));
    }

    // Every page, menu and sheet route, as the user reaches them.
    void walkEverything();

    std::unique_ptr<pennrook::program::Windows> windows;
    std::set<QString> reached;
    std::set<QString> walkedByKeys;
    // Every view the walk reaches, left alone, costs nothing: no layout pass, no paint, no timer
    // ticking as an animation's frames do.
    bool probeIdle = true;
    // Every view the walk reaches is walked again by keys alone.
    bool walkKeys = true;
    int flashTime = 0;
};

}  // namespace

TEST_F(ProgramWalk, EveryPageMenuAndSheetRouteReachesItsViewUnlessNotBuiltYet) { walkEverything(); }

// The same walk on the screens users have: every window and sheet it opens fits the screen's
// available area after its last change of size (each screen in a run of its own, the platform made
// for it).
class ProgramWalkOnScreen : public ProgramWalk, public ::testing::WithParamInterface<QSize> {};

TEST_P(ProgramWalkOnScreen, EveryWindowAndSheetFitsTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize size = GetParam();
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "walk", "x": 0, "y": 0, "width": %1, "height": %2,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
    }
    if (!testsupport::inFreshProcess({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config}}))
        return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), size);
    // The walk on the default screen watches every view left alone and walks it by keys.
    probeIdle = false;
    walkKeys = false;
    walkEverything();
}

INSTANTIATE_TEST_SUITE_P(Screens, ProgramWalkOnScreen, ::testing::Values(QSize(1600, 1000), QSize(1280, 720)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

void ProgramWalk::walkEverything()
{
    addRecords();
    auto& commands = *windows->main().commands();

    // ---- Pages: the sidebar, the Go menu.
    for (const Page page : app::Pages::sidebarOrder()) {
        const QString title = app::Pages::rawValue(page);
        expectPage(QStringLiteral("sidebar: ") + title, page, [&] { click(main()->sidebar()->row(page)); });
        expectPage(QStringLiteral("Go menu: ") + title, page, [&] { commands.pageAction(page)->trigger(); });
        // The page's own item of its add menu.
        auto* scaffold = qobject_cast<pennrook::features::PageScaffold*>(main()->pageContainer()->currentPage());
        ASSERT_NE(scaffold, nullptr) << title.toStdString();
        scaffold->addMenu()->rebuild();
        const AddMenuButton::Item own = AddMenuButton::primaryItem(page);
        expectSheet(QStringLiteral("add menu of ") + title, addMenuView(own),
                    [&] { scaffold->addMenu()->menu()->actions().first()->trigger(); });
    }

    // ---- The add menu, every entry (on the transactions page), and File > Add.
    model->showPage(Page::transactions);
    auto* scaffold = qobject_cast<pennrook::features::PageScaffold*>(main()->pageContainer()->currentPage());
    ASSERT_NE(scaffold, nullptr);
    scaffold->addMenu()->rebuild();
    const QList<std::optional<AddMenuButton::Item>> entries = AddMenuButton::entries(Page::transactions);
    const QList<QAction*> toolbarActions = scaffold->addMenu()->menu()->actions();
    ASSERT_EQ(toolbarActions.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        expectSheet(QStringLiteral("add menu: ") + toolbarActions[i]->text(), addMenuView(*entries[i]),
                    [&] { toolbarActions[i]->trigger(); });
    }
    QMenu* fileAdd = commands.addMenu();
    Q_EMIT fileAdd->aboutToShow();
    const QList<QAction*> fileActions = fileAdd->actions();
    ASSERT_EQ(fileActions.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        expectSheet(QStringLiteral("File > Add: ") + fileActions[i]->text(), addMenuView(*entries[i]),
                    [&] { fileActions[i]->trigger(); });
    }

    // ---- The File menu's own items; Ctrl+N from the keyboard.
    expectSheet(QStringLiteral("File: Add Transaction"), QStringLiteral("newTransaction"),
                [&] { fileAction("command.addTransaction")->trigger(); });
    expectSheet(QStringLiteral("Ctrl+N"), QStringLiteral("newTransaction"), [&] {
        // The shortcut belongs to the active window: wait until the desktop made it so.
        windows->main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&windows->main()));
        QTest::keyClick(&windows->main(), Qt::Key_N, Qt::ControlModifier);
    });
    expectSheet(QStringLiteral("File: Log from Message or Receipt"), QStringLiteral("capture"),
                [&] { fileAction("command.logFromMessageReceipt")->trigger(); });
    expectSheet(QStringLiteral("File: Log from Clipboard"), QStringLiteral("capture"),
                [&] { fileAction("command.logFromClipboard")->trigger(); });

    // ---- Every sheet of the main window, by its request on the model.
    using Request = model::transactions::NewTransactionRequest;
    const auto newTransaction = [](std::optional<QString> line, model::SpendingType type, bool payment) {
        return SheetRoute::newTransaction(Request{std::move(line), type, payment});
    };
    const struct {
        const char* how;
        const char* view;
        std::function<void(app::AppModel&)> open;
    } sheets[] = {
        {"new transaction", "newTransaction", [](app::AppModel& m) { m.setShowAddTransaction(true); }},
        {"sheet: card transaction", "sheet.transaction",
         [](app::AppModel& m) { m.setSheet(SheetRoute::transaction(TransactionTarget::card("credit", "charge"))); }},
        {"sheet: entry", "sheet.transaction",
         [](app::AppModel& m) { m.setSheet(SheetRoute::transaction(TransactionTarget::manual("entry"))); }},
        {"sheet: edit card transaction", "sheet.editTransaction",
         [](app::AppModel& m) { m.setSheet(SheetRoute::editTransaction(TransactionTarget::card("credit", "charge"))); }},
        {"sheet: edit entry", "sheet.editTransaction",
         [](app::AppModel& m) { m.setSheet(SheetRoute::editTransaction(TransactionTarget::manual("entry"))); }},
        {"sheet: new expense", "sheet.newTransaction",
         [=](app::AppModel& m) { m.setSheet(newTransaction(std::nullopt, model::SpendingType::expense, false)); }},
        {"sheet: new charge on a card", "sheet.newTransaction",
         [=](app::AppModel& m) { m.setSheet(newTransaction(QStringLiteral("credit"), model::SpendingType::expense, false)); }},
        {"sheet: new income on a debit card", "sheet.newTransaction",
         [=](app::AppModel& m) { m.setSheet(newTransaction(QStringLiteral("debit"), model::SpendingType::income, false)); }},
        {"sheet: new card payment", "sheet.newTransaction",
         [=](app::AppModel& m) { m.setSheet(newTransaction(std::nullopt, model::SpendingType::expense, true)); }},
        {"sheet: budget category", "sheet.budgetCategory",
         [](app::AppModel& m) { m.setSheet(SheetRoute::budgetCategory(QStringLiteral("foods_groceries"))); }},
        {"sheet: asset", "sheet.asset", [](app::AppModel& m) { m.setSheet(SheetRoute::asset(QStringLiteral("asset"))); }},
        {"sheet: miles programmes", "sheet.milesPrograms",
         [](app::AppModel& m) { m.setSheet(SheetRoute::milesPrograms(QStringLiteral("credit"))); }},
        {"sheet: redeem miles", "sheet.redeemMiles",
         [](app::AppModel& m) { m.setSheet(SheetRoute::redeemMiles(QStringLiteral("credit"))); }},
        {"sheet: loyalty balances", "sheet.loyaltyBalances", [](app::AppModel& m) { m.setSheet(SheetRoute::loyaltyBalances()); }},
        {"sheet: redemption history", "sheet.redemptionHistory",
         [](app::AppModel& m) { m.setSheet(SheetRoute::redemptionHistory()); }},
        {"edit card", "edit.card", [](app::AppModel& m) { m.setEditingCard(m.creditLine(QStringLiteral("credit"))); }},
        {"edit wallet", "edit.card", [](app::AppModel& m) { m.setEditingCard(m.creditLine(QStringLiteral("debit"))); }},
        {"edit asset", "edit.asset", [](app::AppModel& m) { m.setEditingAsset(model::Asset{}); }},
        {"capture", "capture", [](app::AppModel& m) { m.setCapture(app::AppModel::CaptureRequest{}); }},
    };
    for (const auto& s : sheets) expectSheet(QString::fromUtf8(s.how), QString::fromUtf8(s.view), [&] { s.open(*model); });
    for (const AddForm form : {AddForm::transaction, AddForm::card, AddForm::bill, AddForm::asset, AddForm::goal,
                               AddForm::mortgage, AddForm::installment})
        expectSheet(QStringLiteral("add form ") + formView(form), formView(form), [&] { model->setAddForm(form); },
                    [&](QDialog* sheet) {
                        if (form == AddForm::card) expectCardArtOverTheForm(QStringLiteral("add form card"), sheet);
                        expectFormHoldsStill(QStringLiteral("add form ") + formView(form), sheet);
                    });

    // ---- Links of the application's scheme and notification routes.
    const auto link = [](const QString& path) {
        return QUrl(pennrook::shared::sharedURLScheme() + QStringLiteral("://open/") + path);
    };
    const struct {
        const char* path;
        Page page;
    } pageLinks[] = {{"bills", Page::bills},        {"budget", Page::budget},        {"spending", Page::transactions},
                     {"dashboard", Page::netWorth}, {"cards", Page::creditCards},    {"card/debit", Page::debitCards}};
    for (const auto& l : pageLinks)
        expectPage(QStringLiteral("link ") + QLatin1String(l.path), l.page, [&] { model->openURL(link(QLatin1String(l.path))); });
    expectSheet(QStringLiteral("link add"), QStringLiteral("newTransaction"), [&] { model->openURL(link(QStringLiteral("add"))); });

    using Route = app::NotificationRoute;
    const struct {
        Route::Kind kind;
        std::optional<Page> page;
        const char* sheetView;
    } routes[] = {{Route::Kind::card, Page::debitCards, nullptr},     {Route::Kind::installment, Page::installments, nullptr},
                  {Route::Kind::bills, Page::bills, nullptr},         {Route::Kind::budget, Page::budget, nullptr},
                  {Route::Kind::spending, Page::transactions, nullptr}, {Route::Kind::dashboard, Page::netWorth, nullptr},
                  {Route::Kind::rewards, Page::rewards, nullptr},     {Route::Kind::inbox, Page::captureInbox, nullptr},
                  {Route::Kind::addEntry, std::nullopt, "newTransaction"},
                  {Route::Kind::scanReceipt, std::nullopt, "capture"},
                  {Route::Kind::addCard, std::nullopt, "form.card"},
                  {Route::Kind::addAsset, std::nullopt, "form.asset"}};
    for (const auto& r : routes) {
        const Route route{r.kind, r.kind == Route::Kind::card ? QStringLiteral("debit") : QString()};
        const QString how = QStringLiteral("notification route %1").arg(int(r.kind));
        if (r.page) expectPage(how, *r.page, [&] { model->openRoute(route); });
        else expectSheet(how, QString::fromUtf8(r.sheetView), [&] { model->openRoute(route); });
    }

    // ---- The console, for administrators: the sidebar row and Ctrl+0, then every console page
    // from the console's sidebar, the add-app sheet of its settings page, a notification's tap and
    // the way back.
    model->setDemoAdmin(true);
    auto* detail = main()->findChild<QStackedWidget*>(QStringLiteral("detail"));
    ASSERT_NE(detail, nullptr);
    for (const bool fromSidebar : {true, false}) {
        if (fromSidebar) click(main()->sidebar()->adminRow());
        else commands.adminAction()->trigger();
        ASSERT_TRUE(model->adminPage());
        record(fromSidebar ? QStringLiteral("sidebar: admin console") : QStringLiteral("Go menu: admin console"),
               QStringLiteral("console"), detail->currentWidget()->objectName() == QStringLiteral("console"));
        if (fromSidebar) model->setAdminPage(std::nullopt);
    }
    const char* consolePages[] = {"overview", "users",    "downloads", "retention", "revenue", "transactions",
                                  "alerts",   "settings", "feedback",  "testers",   "errors"};
    for (const char* raw : consolePages) {
        const QString name = QString::fromLatin1(raw);
        auto* row = main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.") + name);
        ASSERT_NE(row, nullptr) << raw;
        click(row);
        const bool shown = eventually([&] {
            return detail->currentWidget()->findChild<QWidget*>(QStringLiteral("admin.page.") + name) != nullptr;
        });
        record(QStringLiteral("console sidebar: ") + name, QStringLiteral("console.") + name, !shown);
    }
    // The money pages' menus (display currency, period) and the sheet of one purchase.
    click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.revenue")));
    for (const char* menuName : {"admin-currency-picker", "admin.periodMenu"}) {
        auto* opener = detail->currentWidget()->findChild<QAbstractButton*>(QString::fromLatin1(menuName));
        ASSERT_NE(opener, nullptr) << menuName;
        click(opener);
        const bool opened = eventually([] { return QApplication::activePopupWidget() != nullptr; });
        EXPECT_TRUE(opened) << menuName << " opens no menu";
        record(QStringLiteral("console revenue: ") + QString::fromLatin1(menuName), QStringLiteral("console.menu"), !opened);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
    click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.transactions")));
    auto* transactions = detail->currentWidget()->findChild<pennrook::features::admin::AdminTransactionsPage*>();
    ASSERT_NE(transactions, nullptr);
    pennrook::model::admin::AdminActivityEvent purchase;
    purchase.id = QStringLiteral("walk");
    purchase.account = QStringLiteral("walker");
    purchase.date = QStringLiteral("2025-03-01T10:00:00Z");
    purchase.amount = 49000;
    transactions->select(purchase);
    QDialog* transactionSheet = nullptr;
    EXPECT_TRUE(eventually([&] {
        for (QDialog* d : shownDialogs())
            if (d->objectName() == QStringLiteral("admin.transactionSheet")) transactionSheet = d;
        return transactionSheet != nullptr;
    })) << "a purchase opens no sheet";
    record(QStringLiteral("console transactions: a purchase"), QStringLiteral("console.transaction"), transactionSheet == nullptr);
    if (transactionSheet) transactionSheet->close();
    EXPECT_TRUE(eventually([] { return shownDialogs().isEmpty(); }));
    // The inbox pages' menus, every item of them, and their questions (which belong to the page:
    // the walk closes them).
    {
        const auto pageDialog = [&](const QString& how, const QString& view, const QString& name,
                                    const std::function<void()>& trigger) {
            trigger();
            QDialog* shown = nullptr;
            EXPECT_TRUE(eventually([&] {
                for (QDialog* d : shownDialogs())
                    if (d->objectName() == name) shown = d;
                return shown != nullptr;
            })) << how.toStdString() << " opens nothing";
            record(how, view, shown == nullptr);
            if (shown) shown->reject();
            EXPECT_TRUE(eventually([] { return shownDialogs().isEmpty(); }));
        };
        using pennrook::features::admin::AdminErrorLogPage;
        using pennrook::features::admin::AdminFeedbackPage;
        click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.feedback")));
        AdminFeedbackPage* feedback = nullptr;
        ASSERT_TRUE(eventually([&] { return (feedback = detail->currentWidget()->findChild<AdminFeedbackPage*>()) != nullptr; }));
        auto* filters = feedback->findChild<QMenu*>(QStringLiteral("admin.feedbackFilterMenu"));
        ASSERT_NE(filters, nullptr);
        for (QAction* action : filters->actions()) action->trigger();
        record(QStringLiteral("console feedback: filter menu"), QStringLiteral("console.feedbackFilter"),
               filters->actions().size() != 3 || feedback->filter() != QStringLiteral("issue"));
        pennrook::model::admin::AdminFeedbackItem item;
        item.id = 1;
        pageDialog(QStringLiteral("console feedback: Delete"), QStringLiteral("console.deleteFeedback"),
                   QStringLiteral("admin.confirmDeleteFeedback"), [&] { feedback->askToDelete(item)->open(); });

        click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.errors")));
        AdminErrorLogPage* errors = nullptr;
        ASSERT_TRUE(eventually([&] { return (errors = detail->currentWidget()->findChild<AdminErrorLogPage*>()) != nullptr; }));
        auto* origins = errors->findChild<QMenu*>(QStringLiteral("admin.errorOriginMenu"));
        ASSERT_NE(origins, nullptr);
        for (QAction* action : origins->actions()) action->trigger();
        record(QStringLiteral("console error log: origin menu"), QStringLiteral("console.errorOrigin"),
               errors->origin() != QStringLiteral("Web"));
        pageDialog(QStringLiteral("console error log: Clear"), QStringLiteral("console.clearErrors"),
                   QStringLiteral("admin.confirmClearErrors"), [&] { errors->askToClear()->open(); });
        pageDialog(QStringLiteral("console error log: Export CSV"), QStringLiteral("console.errorCsv"),
                   QStringLiteral("admin.csvDialog"), [&] { errors->timeline()->exportButton()->openDialog(); });
    }
    // The overview, downloads, retention and testers pages show their own views (never the empty
    // scaffold), their menus open, and so do the country sheet and the testers' confirmation.
    for (const char* raw : {"overview", "downloads", "retention", "testers"}) {
        const QString name = QString::fromLatin1(raw);
        click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.") + name));
        QWidget* page = nullptr;
        ASSERT_TRUE(eventually([&] {
            page = detail->currentWidget()->findChild<QWidget*>(QStringLiteral("admin.page.") + name);
            return page != nullptr;
        })) << raw;
        EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("admin.empty")), nullptr) << raw << " shows the empty scaffold";
        for (auto* menu : page->findChildren<pennrook::features::admin::GrowthMenuButton*>()) {
            menu->menu()->popup(menu->mapToGlobal(QPoint(0, menu->height())));
            record(QStringLiteral("console ") + name + QStringLiteral(": menu ") + menu->objectName(),
                   QStringLiteral("console.") + menu->objectName(), !eventually([&] { return menu->menu()->isVisible(); }));
            menu->menu()->close();
        }
        if (qobject_cast<pennrook::features::admin::AdminOverviewPage*>(page)) {  // a key figure's history
            // The walk's console has no server behind it, so no daily figures: the first tile is
            // given two days of its own, and its sparkline opens the history sheet.
            auto* tile = page->findChild<pennrook::features::admin::GrowthTile*>(QStringLiteral("overview.metric.users"));
            if (tile) {
                auto data = tile->data();
                const QDateTime day(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
                data.trend = {1, 2};
                data.dates = {day, day.addDays(1)};
                tile->setData(data);
            }
            QAbstractButton* spark = tile ? tile->historyButton() : nullptr;
            if (spark) click(spark);
            QWidget* history = nullptr;
            const bool opened = spark && eventually([&] {
                history = page->window()->findChild<QWidget*>(QStringLiteral("admin.metricHistory"));
                return history && history->isVisible();
            });
            record(QStringLiteral("console overview: key figure history"), QStringLiteral("console.metricHistory"), !opened);
            if (history) history->close();
            // A top country's sheet.
            auto* overview = static_cast<pennrook::features::admin::AdminOverviewPage*>(page);
            overview->openCountry(QStringLiteral("ID"));
            record(QStringLiteral("console overview: country sheet"), QStringLiteral("console.countrySheet"),
                   !eventually([&] { return overview->countrySheet() && overview->countrySheet()->isVisible(); }));
            if (overview->countrySheet()) overview->countrySheet()->close();
        }
        if (auto* downloads = qobject_cast<pennrook::features::admin::AdminDownloadsPage*>(page)) {
            downloads->openCountry(QStringLiteral("ID"));
            record(QStringLiteral("console downloads: country sheet"), QStringLiteral("console.countrySheet"),
                   !eventually([&] { return downloads->countrySheet() && downloads->countrySheet()->isVisible(); }));
            downloads->countrySheet()->close();
        }
        if (auto* testers = qobject_cast<pennrook::features::admin::AdminTestersPage*>(page)) {
            QPointer<QMessageBox> ask = testers->confirm({model::admin::AdminTesterConfirmation::Kind::markAllAdded, {}});
            ask->open();
            record(QStringLiteral("console testers: confirmation"), QStringLiteral("console.testersConfirm"),
                   !eventually([&] { return ask && ask->isVisible(); }));
            if (ask) ask->reject();
        }
    }
    EXPECT_TRUE(eventually([] { return shownDialogs().isEmpty(); }));
    click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.settings")));
    // The console's sheet belongs to its page, not to a request of the model: the walk closes it.
    click(detail->currentWidget()->findChild<QAbstractButton*>(QStringLiteral("admin.addApp")));
    QDialog* addApp = nullptr;
    EXPECT_TRUE(eventually([&] {
        for (QDialog* d : shownDialogs())
            if (d->objectName() == QStringLiteral("admin.appSheet")) addApp = d;
        return addApp != nullptr;
    })) << "the console's Add App opens no sheet";
    record(QStringLiteral("console settings: Add App"), QStringLiteral("console.addApp"), addApp == nullptr);
    if (addApp) addApp->reject();
    EXPECT_TRUE(eventually([] { return shownDialogs().isEmpty(); }));
    // The users page: its search, its menus, the account sheets and the delete confirmation.
    click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.row.users")));
    pennrook::features::admin::AdminUsersView* users = nullptr;
    EXPECT_TRUE(eventually([&] { return (users = detail->currentWidget()->findChild<pennrook::features::admin::AdminUsersView*>()); }));
    record(QStringLiteral("console users page"), QStringLiteral("console.users.page"), users == nullptr);
    if (users) {
        users->setSearch(QStringLiteral("anna"));
        for (const char* menu : {"admin.users.tier", "admin.users.sort"}) {
            auto* button = users->findChild<QAbstractButton*>(QString::fromLatin1(menu));
            record(QStringLiteral("console users: ") + QString::fromLatin1(menu), QStringLiteral("console.users.menu"), button == nullptr);
            if (!button) continue;
            click(button);
            QMenu* opened = nullptr;
            EXPECT_TRUE(eventually([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) opened = m;
                return opened != nullptr;
            })) << menu;
            if (opened) opened->close();
        }
        pennrook::model::admin::AdminUser someone;
        someone.id = 7;
        someone.username = QStringLiteral("anna");
        someone.email = QStringLiteral("anna@example.com");
        users->editUsername(someone)->present();
        users->setPassword(someone)->present();
        users->confirmDelete(someone)->open();
        int sheets = 0;
        EXPECT_TRUE(eventually([&] { return (sheets = int(shownDialogs().size())) == 3; }));
        record(QStringLiteral("console users: account sheets"), QStringLiteral("console.users.sheets"), sheets != 3);
        for (QDialog* d : shownDialogs()) d->reject();
        EXPECT_TRUE(eventually([] { return shownDialogs().isEmpty(); }));
    }
    model->setAdminPage(std::nullopt);
    model->openRoute(Route{Route::Kind::adminAlerts, {}});
    EXPECT_EQ(model->adminPage(), app::AdminPage::alerts);
    record(QStringLiteral("notification route: console alerts"), QStringLiteral("console.alerts"),
           !eventually([&] { return detail->currentWidget()->findChild<QWidget*>(QStringLiteral("admin.page.alerts")); }));
    click(main()->findChild<QAbstractButton*>(QStringLiteral("admin.back")));
    EXPECT_EQ(model->adminPage(), std::nullopt);

    // ---- The settings window, from the File menu, at every section its sidebar offers.
    fileAction("command.settings")->trigger();
    pennrook::settings::SettingsWindow* settingsWindow = windows->settings();
    ASSERT_NE(settingsWindow, nullptr);
    EXPECT_TRUE(settingsWindow->isVisible());
    expectEveryWindowOnTheScreen(QStringLiteral("settings window"));
    for (const QList<SettingsSection>& group : pennrook::settings::sidebarGroups(true))
        for (const SettingsSection section : group) {
            const QString view = QStringLiteral("settings.") + pennrook::settings::rawValue(section);
            // The window builds the section's page anew once the choice has settled.
            const QWidget* before = settingsWindow->page();
            const bool already = model->settingsSection() == section;
            click(find(settingsWindow, QStringLiteral("settingsSidebarRow.") + pennrook::settings::rawValue(section)));
            ASSERT_TRUE(eventually([&] {
                return model->settingsSection() == section && settingsWindow->page() &&
                       (already || settingsWindow->page() != before) &&
                       settingsWindow->showing() == pennrook::settings::SettingsWindow::Showing::page;
            })) << view.toStdString();
            record(QStringLiteral("settings sidebar"), view,
                   settingsWindow->page()->objectName() == QStringLiteral("settingsPlaceholder"), settingsWindow);
        }
    // By keys: the window opens with the keys on its section, Down and Up choose the next and the
    // previous one, and Escape and Ctrl+W close it.
    if (walkKeys) {
        const QList<SettingsSection> sections = settingsWindow->sidebar()->sections();
        ASSERT_GE(sections.size(), 2);
        settingsWindow->close();
        model->setSettingsSection(sections.first());
        fileAction("command.settings")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
        EXPECT_TRUE(eventually([&] {
            const auto* row = qobject_cast<const pennrook::settings::SettingsSidebarRow*>(QApplication::focusWidget());
            return row && row->section() == sections.first();
        })) << "the settings window opens without the keys on its section";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(eventually([&] { return model->settingsSection() == sections[1]; })) << "Down does not choose the next section";
        EXPECT_TRUE(eventually([&] {
            const auto* row = qobject_cast<const pennrook::settings::SettingsSidebarRow*>(QApplication::focusWidget());
            return row && row->section() == sections[1];
        })) << "the keys do not follow Down to the next section";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_TRUE(eventually([&] { return model->settingsSection() == sections.first(); })) << "Up does not choose the previous section";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(eventually([&] { return !settingsWindow->isVisible(); })) << "Escape leaves the settings window open";
        fileAction("command.settings")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : settingsWindow, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(eventually([&] { return !settingsWindow->isVisible(); })) << "Ctrl+W leaves the settings window open";
    }
    // A notification route to a section opens the window there.
    model->openRoute(Route{Route::Kind::notifications, {}});
    EXPECT_TRUE(eventually([&] { return model->settingsSection() == SettingsSection::notifications; }));

    // Every page and sheet the areas register was walked by keys, a route registered later too.
    if (walkKeys)
        for (const QString& route : pennrook::features::Registry::active().owners().keys())
            if (!route.startsWith(QLatin1String("service."))) {
                EXPECT_TRUE(walkedByKeys.count(route)) << route.toStdString() << " is registered but the walk never reaches it by keys";
            }

    // Every view of the list was walked, so the list names nothing the program does not route to.
    for (const NotBuilt& n : notBuiltYet())
        EXPECT_TRUE(reached.count(QLatin1String(n.view))) << n.view << " is listed as not built yet but no route leads to it";
}

namespace {

// A cache of the test's own, drawn in the look of the moment: nothing else fills it again.
struct DrawnInTheLook final : pennrook::platform::KeptQCache<int, int> {
    DrawnInTheLook() : KeptQCache("the walk's own pictures", Follows::look, 8) {}
};

}  // namespace

// Every cache the program keeps beside its views, as its pages fill them: each has a name of its
// own and stays within its bound; a change of the look empties what follows the look, emptying
// that empties every cache drawn in it and only those, and the tests' reset empties them all.
TEST_F(ProgramWalk, EveryKeptCacheStaysBoundedAndGoesWithWhatItFollows)
{
    using pennrook::platform::KeptCache;
    addRecords();
    for (const Page page : app::Pages::sidebarOrder()) {
        click(main()->sidebar()->row(page));
        settle();
        (void)windows->main().grab();
    }
    auto& owner = pennrook::platform::KeptCaches::shared();
    std::map<std::string, qsizetype> filled;
    for (const KeptCache* cache : owner.caches()) {
        const pennrook::platform::KeptCacheFill fill = cache->fill();
        EXPECT_TRUE(filled.emplace(cache->name(), fill.entries).second) << cache->name() << " names two caches";
        EXPECT_GT(fill.bound, 0) << cache->name();
        EXPECT_LE(fill.cost, fill.bound) << cache->name();
    }
    for (const char* drawn : {"rounded fills", "symbol pictures", "symbol drawings", "label sizes"})
        EXPECT_GT(filled[drawn], 0) << drawn << ": nothing kept of the pages drawn";

    auto& own = owner.of<DrawnInTheLook>();
    own.cache().insert(1, new int(1));
    auto& appearance = pennrook::locale::AppAppearanceStore::shared();
    const bool dark = pennrook::ui::Theme::shared().isDark();
    appearance.setAppearance(dark ? pennrook::locale::AppAppearance::light : pennrook::locale::AppAppearance::dark);
    EXPECT_EQ(own.fill().entries, 0) << "a change of the look keeps what was drawn in the one before";

    owner.clear(KeptCache::Follows::look);
    for (const KeptCache* cache : owner.caches()) {
        if (cache->follows() == KeptCache::Follows::look)
            EXPECT_EQ(cache->fill().entries, 0) << cache->name();
        else
            EXPECT_GE(cache->fill().entries, filled[cache->name()]) << cache->name();
    }
    owner.clear();
    for (const KeptCache* cache : owner.caches()) EXPECT_EQ(cache->fill().entries, 0) << cache->name();
}

// Ctrl+N on a new account: the expense typed in the entry form moves to the card form of the card
// chosen there; the window keeps the one request for whichever form is open, and closing the card
// form ends it.
TEST_F(ProgramWalk, TheAddSheetFollowsTheExpenseToTheCardForm)
{
    addRecords();
    windows->main().activateWindow();
    QTest::keyClick(&windows->main(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(model->showAddTransaction());
    pennrook::features::spending::SpendingEntryFormSheet* entry = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QDialog* d : shownDialogs())
            if (auto* form = qobject_cast<pennrook::features::spending::SpendingEntryFormSheet*>(d)) entry = form;
        return entry != nullptr;
    }));
    QPointer<QDialog> entryForm(entry);
    QTest::keyClicks(entry->amountField()->field(), QStringLiteral("42000"));
    entry->chooseExpenseCard(QStringLiteral("credit"));
    entry->moreCardOptions();

    pennrook::features::CardTransactionFormSheet* card = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QDialog* d : shownDialogs())
            if (auto* form = qobject_cast<pennrook::features::CardTransactionFormSheet*>(d)) card = form;
        return card != nullptr && (!entryForm || !entryForm->isVisible());
    }));
    EXPECT_EQ(card->form().line.id, QStringLiteral("credit"));
    EXPECT_EQ(card->form().amount.text, QStringLiteral("42,000"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->showAddTransaction());  // the entry form's closing did not end the request
    EXPECT_EQ(shownDialogs().size(), 1);

    card->reject();
    EXPECT_TRUE(eventually([&] { return !model->showAddTransaction() && shownDialogs().isEmpty(); }));
}

// Signing out from the settings window while it stands over the main window: the main window shows
// the sign-in screen on the screen itself, not only in its widgets. What the screen holds of the
// window (its backing store) is compared with a fresh drawing of it; a window left unpainted after
// its pages went would hold black or the pages of the account that signed out.
TEST_F(ProgramWalk, SigningOutFromSettingsRepaintsTheMainWindowWithTheSignInScreen)
{
    addRecords();
    click(main()->sidebar()->row(Page::transactions));
    QAction* openSettings = windows->main().commands()->fileMenu()->findChild<QAction*>(QStringLiteral("command.settings"));
    ASSERT_NE(openSettings, nullptr);
    openSettings->trigger();
    pennrook::settings::SettingsWindow* settingsWindow = windows->settings();
    ASSERT_NE(settingsWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsWindow));
    click(find(settingsWindow, QStringLiteral("settingsSidebarRow.account")));
    QWidget* signOut = nullptr;
    ASSERT_TRUE(eventually([&] { return (signOut = find(settingsWindow, QStringLiteral("signOutRow"))) && signOut->isVisible(); }));
    click(signOut);

    auto* root = windows->main().rootView();
    ASSERT_TRUE(eventually([&] {
        return root->screen() == pennrook::features::RootView::Screen::login && root->loginView() &&
               root->loginView()->isVisible();
    }));
    EXPECT_EQ(main(), nullptr);
    EXPECT_TRUE(settingsWindow->isVisible()) << "the settings window stays open, now for a signed-out user";

    QWidget& window = windows->main();
    const auto onScreen = [&] {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto differingShare = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size() || a.isNull()) return 1.0;
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) differing += qRgb(qRed(la[x]), qGreen(la[x]), qBlue(la[x])) !=
                                                                 qRgb(qRed(lb[x]), qGreen(lb[x]), qBlue(lb[x]));
        }
        return double(differing) / (qint64(a.width()) * a.height());
    };
    // A drawing of the window as it stands now; the text cursor may blink between the two, so a
    // sliver may differ.
    const auto drawn = [&] { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    double share = 1.0;
    EXPECT_TRUE(eventually([&] { return (share = differingShare(onScreen(), drawn())) < 0.01; }))
        << "the screen shows " << share * 100 << "% of the main window other than the sign-in screen drawn now";
    // And what the screen holds is the sign-in screen's background, not a window left black.
    const QImage shown = onScreen();
    const QPoint corner = root->loginView()->mapTo(&window, QPoint(4, 4));
    EXPECT_NE(QColor(shown.pixel(corner)), QColor(Qt::black));
    EXPECT_EQ(QColor(shown.pixel(corner)), root->loginView()->grab().toImage().pixelColor(4, 4));
}

// A view drawn in the gallery is built: it cannot stay on the list of views the program does not
// reach yet.
TEST(ProgramViews, NothingTheGalleryDrawsIsListedAsNotBuilt)
{
    const auto& shots = pennrook::gallery::Registry::shared().shots();
    ASSERT_FALSE(shots.empty());
    for (const NotBuilt& n : notBuiltYet())
        for (const char* galleryView : n.galleryViews) {
            const QString prefix = QLatin1String(galleryView);
            for (const pennrook::gallery::Shot& shot : shots)
                EXPECT_FALSE(shot.name == prefix || shot.name.startsWith(prefix + u'-'))
                    << "the gallery draws " << shot.name.toStdString() << ", so " << n.view
                    << " is built: wire it where the program reaches it and take it off the list";
        }
}

}  // namespace programWalkTest
