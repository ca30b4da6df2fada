// The tray panel: what it says when nobody is signed in, while locked and while loading, and its
// figures for a table of documents. No amount shows while the app is locked.

#include "features/SessionTestSupport.h"

#include "currency/MoneyText.h"
#include "ui/page/ShellKit.h"
#include "features/tray/TrayPanel.h"
#include "ui/controls/Figures.h"
#include "ui/KitPainter.h"
#include "locale/KeyNames.h"
#include "locale/LanguageStore.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeySequence>

namespace trayPanelTest {

using namespace sessiontest;
using pennrook::features::TrayPanel;
using namespace pennrook::model;

namespace {

// Fixture with a tray panel built on the session's context. The tests change the model, rebuild
// the panel where a step needs it, and read the result back by object name.
class Tray : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The model is opened before the panel is built, so the panel's first state is that of an
        // open model with nobody signed in.
        openModel();
        // The first action counts its calls in opened, which the click on tray.open checks; the
        // second does nothing here.
        panel = std::make_unique<TrayPanel>(*context, TrayPanel::Actions{[this] { ++opened; }, [] {}});
        panel->show();
    }
    void TearDown() override
    {
        // The panel was built on *context, so it goes before the base class tears down. Left to
        // the member's own destructor, it would outlive TearDown.
        panel.reset();
        SessionTest::TearDown();
    }
    // A figure that is not there reads as an empty string, so a missing amount fails the
    // comparison instead of crashing the test.
    QString text(const char* name) const
    {
        auto* figure = panel->findChild<pennrook::ui::Figure*>(QString::fromUtf8(name));
        return figure ? figure->text() : QString();
    }
    // The named widget must exist: the result of the search is used without a check.
    bool enabled(const char* name) const { return panel->findChild<QWidget*>(QString::fromUtf8(name))->isEnabled(); }
    // Counts the figures at any depth under the panel, hidden ones included, so 0 means that no
    // amount exists in it, not merely that none is visible.
    int amountsShown() const { return int(panel->findChildren<pennrook::ui::Figure*>().size()); }
    // Shows a document without signing in: a store of its own is filled with it and handed to the
    // model as the demonstration, and the panel is rebuilt from that.
    void showDocument(const AppData& document, QDate today)
    {
        auto demo = std::make_unique<pennrook::store::AppDataStore>(*client, model->storeEffects(), demoFolder.path());
        // Fixes the store's day, so that due days and today's spending do not depend on when the
        // test runs.
        demo->setDayClockForTesting(calendar::Clock::atDay(today));
        demo->replaceState(document);
        // The model takes ownership of the store; demo is null from here on.
        model->showDemo(std::move(demo));
        panel->rebuild();
    }

    std::unique_ptr<TrayPanel> panel;
    // The folder is removed when the fixture is destroyed, which is after TearDown.
    QTemporaryDir demoFolder;
    int opened = 0;
};

// The date is a day key such as "2025-03-02"; the id serves as the description too.
Transaction charge(const char* id, const QString& date, double amount)
{
    Transaction t;
    t.id = QString::fromUtf8(id);
    t.date = date;
    t.description = t.id;
    t.amount = amount;
    t.category = QStringLiteral("dining");
    return t;
}

// With a group, the card's own limit is not added to the credit remaining; the group's limit
// counts once for its cards.
CreditLine card(const char* id, double limit, QList<Transaction> transactions, std::optional<QString> group = std::nullopt)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.bankName = l.id;
    l.type = CreditLineType::creditCard;
    l.totalLimit = limit;
    l.dueDay = 25;
    l.transactions = TransactionList(std::move(transactions));
    l.sharedLimitGroupId = std::move(group);
    return l;
}

// Only the name and the due day matter to the expected values; the amount is no part of them, not
// even of the spending.
Bill bill(const char* id, qint64 dueDay)
{
    Bill b;
    b.id = QString::fromUtf8(id);
    b.name = QString::fromUtf8(id);
    b.category = QStringLiteral("housing_utilities");
    b.amount = 250'000;
    b.dueDay = dueDay;
    return b;
}

}  // namespace

// The steps build on one another: signed out, signed in with no document, loaded, locked, and last
// the demonstration with the lock still on.
TEST_F(Tray, SignedOutLockedAndLoadingShowAMessageInPlaceOfTheFigures)
{
    EXPECT_EQ(panel->status(), TrayPanel::Status::signedOut);
    EXPECT_EQ(panel->statusMessage(), QStringLiteral("Log in from the Pennrook window to see your figures here."));
    EXPECT_FALSE(enabled("tray.add"));
    EXPECT_FALSE(enabled("tray.addTransaction"));
    EXPECT_FALSE(enabled("tray.logFromClipboard"));
    EXPECT_TRUE(enabled("tray.open"));
    EXPECT_TRUE(enabled("tray.quit"));
    click(panel->findChild<QWidget*>(QStringLiteral("tray.open")));
    EXPECT_EQ(opened, 1);

    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    model->bindAccount();
    panel->rebuild();  // the store has no document yet
    EXPECT_EQ(panel->status(), TrayPanel::Status::loading);
    EXPECT_EQ(panel->statusMessage(), QStringLiteral("Loading your data…"));

    ASSERT_TRUE(eventually([&] { return loaded(); }));
    // No rebuild is called here: the panel has to follow the loaded document by itself, hence the
    // wait.
    ASSERT_TRUE(eventually([&] { return panel->status() == TrayPanel::Status::figures; }));
    // Shows that there are amounts to lose, without which the count of 0 under the lock would
    // prove nothing.
    EXPECT_GT(amountsShown(), 0);
    EXPECT_TRUE(enabled("tray.addTransaction"));

    // Neither a rebuild nor a wait follows: the amounts must be gone by the time setLocked
    // returns.
    model->setLocked(true);
    EXPECT_EQ(panel->status(), TrayPanel::Status::locked);
    EXPECT_EQ(panel->statusMessage(), QStringLiteral("Pennrook is locked"));
    EXPECT_EQ(amountsShown(), 0);
    EXPECT_FALSE(enabled("tray.addTransaction"));

    // In demonstration mode the lock does not hide the figures.
    model->setDemo(true);
    panel->rebuild();
    EXPECT_EQ(panel->status(), TrayPanel::Status::figures);
}

// The key hints are the key sequences' own text, as the menus write them, with the modifiers named
// in the reader's language once the application's key names are installed: "Strg+Umschalt+V".
TEST_F(Tray, TheKeyHintsAreTheKeySequencesOwnTextInTheReadersLanguage)
{
    using pennrook::locale::AppLanguage;
    pennrook::locale::KeyNamesTranslator names;
    QCoreApplication::installTranslator(&names);
    // German renames both modifiers, French only Shift, and Japanese keeps the English names.
    const struct {
        AppLanguage language;
        const char* add;
        const char* clipboard;
    } cases[] = {{AppLanguage::en, "Ctrl+N", "Ctrl+Shift+V"},
                 {AppLanguage::de, "Strg+N", "Strg+Umschalt+V"},
                 {AppLanguage::fr, "Ctrl+N", "Ctrl+Maj+V"},
                 {AppLanguage::ja, "Ctrl+N", "Ctrl+Shift+V"}};
    for (const auto& c : cases) {
        pennrook::locale::LanguageStore::shared().setLanguage(c.language);
        panel->rebuild();
        // The rows are looked up again after each rebuild instead of being kept across it.
        auto* add = panel->findChild<pennrook::features::TrayRow*>(QStringLiteral("tray.addTransaction"));
        auto* clipboard = panel->findChild<pennrook::features::TrayRow*>(QStringLiteral("tray.logFromClipboard"));
        ASSERT_TRUE(add && clipboard);
        EXPECT_EQ(add->shortcut(), QString::fromUtf8(c.add)) << c.language.code().toStdString();
        EXPECT_EQ(clipboard->shortcut(), QString::fromUtf8(c.clipboard)) << c.language.code().toStdString();
    }
    // The language store is shared by the whole process, so English is put back for later tests.
    // The last check shows that the hint follows the change back.
    QCoreApplication::removeTranslator(&names);
    pennrook::locale::LanguageStore::shared().setLanguage(AppLanguage::en);
    panel->rebuild();
    EXPECT_EQ(panel->findChild<pennrook::features::TrayRow*>(QStringLiteral("tray.addTransaction"))->shortcut(),
              QStringLiteral("Ctrl+N"));
}

// Each action's title shows whole beside its shortcut in every language; the panel widens for the
// longest one (German: "Aus der Zwischenablage erfassen") and keeps its width in English.
TEST_F(Tray, EveryActionsTitleShowsWholeBesideItsShortcut)
{
    using pennrook::locale::AppLanguage;
    // The room is worked out in this font, so the sum holds only while the rows paint their text
    // in it.
    const QFont font = pennrook::ui::kitFont(pennrook::ui::DesignTokens::typeSize::callout);
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ru, AppLanguage::fr}) {
        pennrook::locale::LanguageStore::shared().setLanguage(language);
        panel->rebuild();
        // Takes up the width that the new titles ask for, before the rows are measured.
        panel->adjustSize();
        if (language == AppLanguage::en) { EXPECT_EQ(panel->width(), 320); }
        // The expected shortcut comes from Qt's own conversion, so this test is about room; the
        // wording is pinned in the test before it.
        const auto keys = [](QKeyCombination c) { return QKeySequence(c).toString(QKeySequence::NativeText); };
        const std::pair<const char*, QString> rows[] = {{"tray.addTransaction", keys(Qt::CTRL | Qt::Key_N)},
                                                        {"tray.logFromClipboard", keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
                                                        {"tray.open", QString()},
                                                        {"tray.quit", keys(Qt::CTRL | Qt::Key_Q)}};
        for (const auto& [name, shortcut] : rows) {
            auto* row = panel->findChild<pennrook::features::TrayRow*>(QString::fromUtf8(name));
            ASSERT_NE(row, nullptr) << name;
            EXPECT_EQ(row->shortcut(), shortcut) << name;
            // 10 at each end and 6 between the title and the shortcut.
            const double room = row->width() - 20 - (shortcut.isEmpty() ? 0 : pennrook::ui::paint::textWidth(font, shortcut) + 6);
            // A row 300 wide with a shortcut of 60 leaves 300 - 20 - 66 = 214 for the title;
            // without a shortcut it leaves 280.
            EXPECT_GE(room, pennrook::ui::paint::textWidth(font, row->label())) << int(language) << " " << name;
        }
    }
    pennrook::locale::LanguageStore::shared().setLanguage(AppLanguage::en);
}

TEST_F(Tray, FiguresOfATableOfDocuments)
{
    const QDate today(2025, 3, 21);
    const QString key = calendar::dayKey(today);
    struct Case {
        const char* name;
        AppData document;
        double remaining;
        double spentToday;
        // No value means that the tray.safeToSpend widget is absent, not that it shows zero.
        std::optional<double> perDay;
        QStringList bills;  // name: due text
    };
    AppData full;
    // Both charges lower the credit, 15,000,000 - 3,000,000, but only the first is dated today.
    // The one of 2 March counts towards the month alone.
    full.creditLines = {card("BCA", 10'000'000, {charge("t1", key, 2'500'000)}),
                        card("Mandiri", 5'000'000, {charge("t2", QStringLiteral("2025-03-02"), 500'000)})};
    // Spending outside the cards: it brings today's total to 2,550,000 and leaves the credit as it
    // was.
    SpendingEntry lunch;
    lunch.id = QStringLiteral("e1");
    lunch.category = QStringLiteral("dining");
    lunch.amount = 50'000;
    lunch.date = key;
    full.spendingEntries = {lunch};
    // The month's spending is 2,500,000 + 500,000 + 50,000 = 3,050,000. That leaves 950,000 of
    // this budget, or 95,000 for each of the ten days after the 21st.
    Budget total;
    total.id = QStringLiteral("b");
    total.categoryKey = QStringLiteral("__total__");
    total.month = QStringLiteral("total:2025-03");
    total.amount = 4'000'000;
    full.budgets = {total};
    // Seen from the 21st, day 1 is overdue, 21 is today and 22 is tomorrow. Gym, seven days off,
    // is expected to be left out.
    full.bills = {bill("Rent", 1), bill("Phone", 21), bill("Internet", 22), bill("Gym", 28)};

    AppData shared;
    // Two cards of 8,000,000 under one shared limit of 8,000,000: the credit remaining is
    // 7,000,000 after the charge, not 15,000,000.
    shared.creditLines = {card("A", 8'000'000, {charge("t", key, 1'000'000)}, QStringLiteral("g")),
                          card("B", 8'000'000, {}, QStringLiteral("g"))};
    SharedLimitGroup group;
    group.id = QStringLiteral("g");
    group.name = QStringLiteral("BCA");
    group.totalLimit = 8'000'000;
    shared.sharedLimitGroups = {group};

    const Case cases[] = {
        {"full", full, 15'000'000 - 3'000'000, 2'550'000, (4'000'000 - 3'050'000) / 10.0,
         {QStringLiteral("Rent: Overdue"), QStringLiteral("Phone: Due today"), QStringLiteral("Internet: Tomorrow")}},
        {"empty", AppData::empty(), 0, 0, std::nullopt, {}},
        {"shared limit", shared, 7'000'000, 1'000'000, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        showDocument(c.document, today);
        ASSERT_EQ(panel->status(), TrayPanel::Status::figures) << c.name;
        EXPECT_EQ(text("tray.creditRemaining"), pennrook::currency::formatMoney(c.remaining)) << c.name;
        EXPECT_EQ(text("tray.spentToday"), pennrook::currency::formatMoney(c.spentToday)) << c.name;
        if (c.perDay) EXPECT_EQ(text("tray.safePerDay"), pennrook::currency::formatMoney(*c.perDay)) << c.name;
        else EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("tray.safeToSpend")), nullptr) << c.name;
        QStringList bills;
        // The bills are read from the panel's figures rather than its widgets, and compared as a
        // list, so their order counts too.
        for (const auto& due : panel->figures().bills) bills << due.bill.name + QStringLiteral(": ") + pennrook::model::tray::dueText(due.days);
        EXPECT_EQ(bills, c.bills) << c.name;
    }
}

}  // namespace trayPanelTest
