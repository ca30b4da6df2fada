// The bills page: the list pipeline over filter, day, category and the loans switch, the switch
// kept across a restart, the empty and no-match states, the paid toggle from a card, and what a
// redraw rebuilds and repaints.

#include "features/FeaturesTestSupport.h"

#include "currency/MoneyText.h"

#include "features/bills/BillsCards.h"
#include "features/bills/BillsOverview.h"
#include "features/bills/BillsPage.h"
#include "features/bills/BillsRows.h"
#include "locale/Localize.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillsSections.h"
#include "platform/UserDefaults.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Motion.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>

namespace billsPageTest {

using namespace featuretest;
using features::bills::BillsPage;
using features::bills::BillsPaymentCard;
using model::Bill;
using model::bills::BillsFilter;

namespace {

const QDate kPageDay(2026, 3, 10);

Bill pageBill(const char* id, qint64 dueDay, const char* category, bool paid = false)
{
    Bill b;
    b.id = QString::fromLatin1(id);
    b.name = b.id;
    b.category = QString::fromLatin1(category);
    b.amount = 100'000;
    b.dueDay = dueDay;
    if (paid) b.paidPeriods = QList<QString>{model::calendar::dayKey(QDate(2026, 3, int(dueDay)))};
    return b;
}

// Rent paid on the 5th, the gym overdue since the 8th, power and internet due on the 15th, and a
// yearly domain due in July; a mortgage due on the 12th and a phone plan paid for the 20th.
struct PageFixture {
    model::AppData data;
    QHash<QString, QList<model::loans::MortgageMonthlyRow>> mortgageRows;
    QHash<QString, QList<model::loans::InstallmentMonthlyRow>> planRows;

    PageFixture()
    {
        Bill domain = pageBill("domain", 1, "subscriptions");
        domain.frequency = model::BillFrequency::yearly;
        domain.dueMonth = 7;
        data.bills = {pageBill("rent", 5, "housing_utilities", true), pageBill("gym", 8, "healthcare_insurance"),
                      pageBill("power", 15, "housing_utilities"), pageBill("net", 15, "internet_data"), domain};
        model::Mortgage home;
        home.id = QStringLiteral("home");
        home.propertyName = QStringLiteral("Home");
        home.remainingBalance = 500'000'000;
        model::Installment phone;
        phone.id = QStringLiteral("phone");
        phone.name = QStringLiteral("Phone");
        phone.remainingBalance = 3'000'000;
        data.mortgages = {home};
        data.installments = {phone};
        model::loans::MortgageMonthlyRow row;
        row.id = QStringLiteral("m14");
        row.month = 14;
        row.date = QStringLiteral("2026-03-12");
        row.amount = 7'000'000;
        mortgageRows[home.id] = {row};
        model::loans::InstallmentMonthlyRow plan;
        plan.id = QStringLiteral("m3");
        plan.date = QStringLiteral("2026-03-20");
        plan.amount = 1'000'000;
        plan.paid = true;
        planRows[phone.id] = {plan};
    }
    model::loans::LoanRowSources sources() const
    {
        return {[this](const model::Mortgage& m) { return mortgageRows.value(m.id); },
                [this](const model::Installment& i) { return planRows.value(i.id); }};
    }
};

QStringList cardIds(const model::bills::BillsSections& s)
{
    QStringList out;
    for (const model::bills::BillsPayableRow& r : s.rows) out.append(r.id());
    return out;
}

QStringList otherIds(const model::bills::BillsSections& s)
{
    QStringList out;
    for (const Bill& b : s.otherMonthBills) out.append(b.id);
    return out;
}

// The paint events the widgets of one page receive, by widget: what a change repainted.
class PagePaints : public QObject {
public:
    explicit PagePaints(QWidget& page) : m_page(page) { qApp->installEventFilter(this); }
    ~PagePaints() override { qApp->removeEventFilter(this); }
    QHash<const QWidget*, QRegion> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == &m_page || m_page.isAncestorOf(w)) painted[w] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget& m_page;
};

QStringList stackIds(const BillsPage& page)
{
    QStringList out;
    if (page.cardStack())
        for (auto* card : page.cardStack()->cards()) out.append(card->entry().id());
    return out;
}

// Which entries day `day` of the shown calendar marks paid, by id.
QStringList paidOnDay(const BillsPage& page, int day)
{
    QStringList out;
    for (const model::bills::BillsCalendarEntry& e : page.calendar()->grid()->state().entries.value(day))
        if (e.isPaid) out.append(e.id);
    return out;
}

// The event loop's next turn: queued work, layouts, then the paint of what was marked.
void settlePage(QWidget* page)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(page->window(), QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

}  // namespace

TEST(BillsPagePipeline, FilterDayCategoryAndLoansSwitch)
{
    const PageFixture f;
    const model::calendar::Clock clock = model::calendar::Clock::atDay(kPageDay);
    struct Case {
        BillsFilter filter;
        std::optional<int> day;
        std::optional<QString> category;
        bool loans;
        QStringList cards;
        QStringList other;
    };
    const QString paidPhone = QStringLiteral("loan-phone-m3");
    const QList<Case> cases = {
        {BillsFilter::all, {}, {}, true,
         {"bill-gym", "loan-home", "bill-power", "bill-net", "bill-rent", paidPhone}, {"domain"}},
        {BillsFilter::unpaid, {}, {}, true, {"bill-gym", "loan-home", "bill-power", "bill-net"}, {}},
        {BillsFilter::paid, {}, {}, true, {"bill-rent", paidPhone}, {}},
        {BillsFilter::all, 15, {}, true, {"bill-power", "bill-net"}, {}},
        {BillsFilter::all, {}, QStringLiteral("internet_data"), true, {"bill-net"}, {}},
        {BillsFilter::all, {}, {}, false, {"bill-gym", "bill-power", "bill-net", "bill-rent"}, {"domain"}},
        {BillsFilter::unpaid, {}, QStringLiteral("Mortgage"), true, {"loan-home"}, {}},
        {BillsFilter::unpaid, {}, QStringLiteral("Mortgage"), false, {}, {}},
        {BillsFilter::paid, 5, QStringLiteral("housing_utilities"), true, {"bill-rent"}, {}},
        {BillsFilter::all, {}, QStringLiteral("subscriptions"), true, {}, {"domain"}},
    };
    for (const Case& c : cases) {
        model::bills::BillsListOptions options;
        options.filter = c.filter;
        options.selectedDueDay = c.day;
        options.selectedCategory = c.category;
        model::bills::KeptBillsHistory memo;
        const auto d = BillsPage::derive(&f.data, c.loans, options, std::nullopt, f.sources(), clock, memo);
        SCOPED_TRACE(QStringLiteral("filter %1 day %2 category %3 loans %4")
                         .arg(int(c.filter))
                         .arg(c.day.value_or(0))
                         .arg(c.category.value_or(QStringLiteral("-")))
                         .arg(c.loans)
                         .toStdString());
        EXPECT_EQ(cardIds(d.sections), c.cards);
        EXPECT_EQ(otherIds(d.sections), c.other);
        EXPECT_TRUE(d.hasAnything);
    }
}

TEST(BillsPagePipeline, CategoryMenuListsBillsThenLoansAndKeepsAStaleChoice)
{
    const PageFixture f;
    model::bills::BillsListOptions options;
    options.selectedCategory = QStringLiteral("gone");
    model::bills::KeptBillsHistory memo;
    const auto d = BillsPage::derive(&f.data, true, options, std::nullopt, f.sources(), model::calendar::Clock::atDay(kPageDay), memo);
    EXPECT_EQ(d.categories, (QStringList{"housing_utilities", "healthcare_insurance", "internet_data", "subscriptions",
                                         "Mortgage", "Installment", "gone"}));
}

class BillsPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        platform::UserDefaults::standard().remove(model::bills::kShowLoansInBillsKey);
        store().setDayClockForTesting(model::calendar::Clock::atDay(kPageDay));
        model->setClockForTesting(model::calendar::Clock::atDay(kPageDay));
    }
    void TearDown() override
    {
        page.reset();
        platform::UserDefaults::standard().remove(model::bills::kShowLoansInBillsKey);
        SheetTest::TearDown();
    }
    BillsPage* open(const model::AppData& d)
    {
        install(d);
        page = std::make_unique<BillsPage>(*model, *model, *model, *model, store(), areaContext().services().cards());
        page->resize(1200, 900);
        page->show();
        QCoreApplication::processEvents();
        return page.get();
    }
    std::unique_ptr<BillsPage> page;
};

TEST_F(BillsPageTest, LoansSwitchIsKeptAfterARestart)
{
    open(PageFixture().data);
    EXPECT_TRUE(page->showsLoans());
    page->setShowLoans(false);
    page.reset();
    open(PageFixture().data);
    EXPECT_FALSE(page->showsLoans());
    EXPECT_TRUE(page->data().loans.due.isEmpty());
    EXPECT_TRUE(page->categoryMenu()->actions().last()->isCheckable());
    EXPECT_FALSE(page->categoryMenu()->actions().last()->isChecked());
}

TEST_F(BillsPageTest, HeaderMenusMarkAChoiceAwayFromTheirDefault)
{
    open(PageFixture().data);
    const QString category = page->data().categories.value(0);
    ASSERT_FALSE(category.isEmpty());
    struct Case {
        const char* name;
        std::function<void()> change;
        bool sortMarked;
        bool categoryMarked;
    } const cases[] = {
        {"defaults", [] {}, false, false},
        {"sorted by amount", [&] { page->setSort(model::bills::BillsSort::amount); }, true, false},
        {"sorted by due date again", [&] { page->setSort(model::bills::BillsSort::dueDate); }, false, false},
        {"a category chosen", [&] { page->setCategory(category); }, false, true},
        {"every category again", [&] { page->setCategory(std::nullopt); }, false, false},
        {"loans left out", [&] { page->setShowLoans(false); }, false, true},
        {"loans shown again", [&] { page->setShowLoans(true); }, false, false},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(page->sortButton()->isActive(), c.sortMarked) << c.name;
        EXPECT_EQ(page->categoryButton()->isActive(), c.categoryMarked) << c.name;
    }
}

TEST_F(BillsPageTest, ALoanOfTheLoansTileOpensFocusedOnItsPage)
{
    model::AppData d = PageFixture().data;
    d.installments[0].remainingBalance = 0;  // paid off: not listed
    open(d);
    EXPECT_EQ(page->loansTile()->rowCount(), 1);
    auto* row = page->findChild<QWidget*>(QStringLiteral("billsLoan-home"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(model->focusLoanID(), QStringLiteral("home"));
    EXPECT_EQ(model->page(), app::Page::loans);
}

// The loans tile shows with the page when there are running loans, goes when they are paid off
// and comes back with a new one, while the page stays on screen.
TEST_F(BillsPageTest, TheLoansTileShowsWhileLoansRunAndGoesWhenTheyArePaidOff)
{
    model::AppData d = PageFixture().data;
    open(d);
    settlePage(page.get());
    EXPECT_TRUE(page->loansTile()->isVisible());
    struct Step {
        const char* what;
        bool running;
        bool shown;
    };
    const Step steps[] = {{"every loan paid off", false, false}, {"a loan running again", true, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        model::AppData next = *store().state();
        for (model::Mortgage& m : next.mortgages) m.remainingBalance = step.running ? 1'000 : 0;
        for (model::Installment& i : next.installments) i.remainingBalance = 0;
        install(next);
        settlePage(page.get());
        EXPECT_EQ(page->loansTile()->isVisible(), step.shown);
        EXPECT_EQ(page->loansTile()->rowCount(), step.running ? int(next.mortgages.size()) : 0);
    }
}

TEST_F(BillsPageTest, EmptyAccountShowsTheEmptyStateAndAddOpensTheForm)
{
    open(model::AppData::empty());
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->cardStack(), nullptr);
    EXPECT_FALSE(page->calendar()->earlierButton()->isEnabled());
    EXPECT_FALSE(page->calendar()->laterButton()->isEnabled());
    auto* add = page->findChild<QAbstractButton*>(QStringLiteral("billsAddBill"));
    ASSERT_NE(add, nullptr);
    add->click();
    EXPECT_EQ(model->addForm(), app::AddForm::bill);
}

// The calendar's arrows, clicked as a user clicks them, step through the months that have paid
// bills and back to this month; an arrow with no month that way does nothing and says so by its
// look (it is disabled).
TEST_F(BillsPageTest, TheCalendarsArrowsStepThroughTheMonthsWithPayments)
{
    model::AppData d = model::AppData::empty();
    Bill rent = pageBill("rent", 31, "housing_utilities");
    rent.paidPeriods = QList<QString>{QStringLiteral("2026-01-31"), QStringLiteral("2026-02-28")};
    d.bills = {rent};
    open(d);
    settlePage(page.get());
    auto* calendar = page->calendar();
    const auto click = [&](QAbstractButton* arrow) {
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
        settlePage(page.get());
    };
    const struct {
        bool earlier;
        const char* title;
        bool canGoBack, canGoForward;
    } steps[] = {
        {true, "February 2026", true, true},
        {true, "January 2026", false, true},
        {true, "January 2026", false, true},  // nothing before January: the click does nothing
        {false, "February 2026", true, true},
        {false, "March 2026", true, false},
        {false, "March 2026", true, false},   // never a month after this one
    };
    EXPECT_EQ(calendar->title(), QStringLiteral("March 2026"));
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.earlier ? "earlier to " : "later to ") + step.title);
        click(step.earlier ? calendar->earlierButton() : calendar->laterButton());
        EXPECT_EQ(calendar->title(), QString::fromLatin1(step.title));
        EXPECT_EQ(calendar->earlierButton()->isEnabled(), step.canGoBack);
        EXPECT_EQ(calendar->laterButton()->isEnabled(), step.canGoForward);
    }
    // February's paid rent shows on its last day, the 28th.
    click(calendar->earlierButton());
    EXPECT_EQ(calendar->grid()->state().entries.value(28).size(), 1);
}

// A new monthly bill due on the 31st, followed through a February as a user does: it is due on
// February's last day in that month's calendar, marking it paid keeps it there, and from March the
// earlier arrow reaches February and shows it paid on that day. Later months are never shown:
// their arrow stays disabled.
TEST_F(BillsPageTest, ADueDayOf31FallsOnFebruarysLastDayInTheCalendar)
{
    const auto click = [&](QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settlePage(page.get());
    };
    const auto setToday = [&](QDate day) {
        store().setDayClockForTesting(model::calendar::Clock::atDay(day));
        model->setClockForTesting(model::calendar::Clock::atDay(day));
    };
    const struct {
        int year;
        int lastDay;
    } cases[] = {{2027, 28}, {2028, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        setToday(QDate(c.year, 2, 10));
        model::AppData d = model::AppData::empty();
        d.bills = {pageBill("rent", 31, "housing_utilities")};
        open(d);
        settlePage(page.get());
        auto* calendar = page->calendar();
        const QString february = QStringLiteral("February %1").arg(c.year);
        EXPECT_EQ(calendar->title(), february);
        const auto due = calendar->grid()->state().entries.value(c.lastDay);
        ASSERT_EQ(due.size(), 1);
        EXPECT_EQ(due[0].id, QStringLiteral("bill-rent"));
        EXPECT_FALSE(due[0].isPaid);
        EXPECT_FALSE(calendar->earlierButton()->isEnabled());
        EXPECT_FALSE(calendar->laterButton()->isEnabled());
        click(calendar->laterButton());
        EXPECT_EQ(calendar->title(), february);

        auto* card = page->cardStack() ? page->cardStack()->card(QStringLiteral("bill-rent")) : nullptr;
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->payButton(), nullptr);
        click(card->payButton());
        ASSERT_TRUE(eventually([&] { return page->working().isEmpty() && store().state()->bills[0].paidPeriods; }));
        settlePage(page.get());
        const QString paidDay = QStringLiteral("%1-02-%2").arg(c.year).arg(c.lastDay);
        EXPECT_EQ(store().state()->bills[0].paidPeriods.value_or(QList<QString>{}), QList<QString>{paidDay});
        EXPECT_EQ(calendar->title(), february);
        EXPECT_EQ(paidOnDay(*page, c.lastDay), QStringList{QStringLiteral("bill-rent")});

        // In March the paid February is one click back, and nothing lies ahead.
        const model::AppData paid = *store().state();
        page.reset();
        setToday(QDate(c.year, 3, 10));
        open(paid);
        settlePage(page.get());
        calendar = page->calendar();
        EXPECT_EQ(calendar->title(), QStringLiteral("March %1").arg(c.year));
        EXPECT_FALSE(calendar->laterButton()->isEnabled());
        ASSERT_TRUE(calendar->earlierButton()->isEnabled());
        click(calendar->earlierButton());
        EXPECT_EQ(calendar->title(), february);
        const auto record = calendar->grid()->state().entries.value(c.lastDay);
        ASSERT_EQ(record.size(), 1);
        EXPECT_EQ(record[0].name, QStringLiteral("rent"));
        EXPECT_TRUE(record[0].isPaid);
        page.reset();
    }
}

TEST_F(BillsPageTest, NoMatchTextDependsOnTheFilters)
{
    model::AppData d = model::AppData::empty();
    d.bills = {pageBill("rent", 5, "housing_utilities", true)};
    open(d);
    page->setFilter(BillsFilter::unpaid);
    EXPECT_EQ(page->noMatchText(), locale::localize(u"mac.everythingDueMonthPaid"));
    page->setCategory(QStringLiteral("internet_data"));
    EXPECT_EQ(page->noMatchText(), locale::localize(u"mac.billsNoneMatch"));
}

TEST_F(BillsPageTest, CardsAndOtherMonthRowsFollowTheSections)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    ASSERT_NE(page->cardStack(), nullptr);
    QStringList shown;
    for (auto* card : page->cardStack()->cards()) shown.append(card->entry().id());
    EXPECT_EQ(shown, (QStringList{"bill-gym", "bill-power", "bill-net", "bill-rent"}));
    ASSERT_EQ(page->otherMonthRows().size(), 1);
    EXPECT_EQ(page->otherMonthRows()[0]->bill().id, "domain");
    // A day of the calendar narrows the cards and hides the other months.
    page->selectDay(15);
    shown.clear();
    for (auto* card : page->cardStack()->cards()) shown.append(card->entry().id());
    EXPECT_EQ(shown, (QStringList{"bill-power", "bill-net"}));
    EXPECT_TRUE(page->otherMonthRows().isEmpty());
    page->selectDay(15);
    EXPECT_FALSE(page->options().selectedDueDay.has_value());
}

// A card under the next one shows only its strip; opened, it shows its due date and buttons, and
// closed again it hides them.
TEST_F(BillsPageTest, AnOpenedCardShowsItsDetailsAndAClosedOneHidesThem)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    settlePage(page.get());
    auto* gym = page->cardStack()->card(QStringLiteral("bill-gym"));
    ASSERT_NE(gym, nullptr);
    const auto detailsShown = [](BillsPaymentCard* card) {
        const auto* due = card->findChild<QWidget*>(QStringLiteral("billsCardDue"));
        return due && card->payButton() && card->payButton()->isVisibleTo(card) && due->isVisibleTo(card);
    };
    EXPECT_FALSE(detailsShown(gym));
    page->cardStack()->select(QStringLiteral("bill-gym"));
    ASSERT_TRUE(detailsShown(gym));
    EXPECT_EQ(gym->payButton()->objectName(), "bills-pay-bill-gym");
    EXPECT_EQ(gym->findChild<ui::KitLabel*>(QStringLiteral("billsCardDue"))->text(), gym->entry().due);
    page->cardStack()->select(QStringLiteral("bill-gym"));
    EXPECT_FALSE(detailsShown(gym));
}

// Choosing a day springs its look in on screen (the choice itself is made at once), and not with
// motion reduced.
TEST_F(BillsPageTest, ChosenDaySpringsInUnlessMotionIsReduced)
{
    open(PageFixture().data);
    auto* grid = page->calendar()->grid();
    for (const bool reduced : {false, true}) {
        featuretest::ScopedReduceMotion motion(reduced);
        page->selectDay(15);
        EXPECT_EQ(grid->state().selectedDay, 15) << reduced;
        EXPECT_EQ(grid->selectionMotion()->isRunning(), !reduced) << reduced;
        page->selectDay(15);
        EXPECT_FALSE(grid->state().selectedDay) << reduced;
    }
}

// Choosing a category, and letting it go from the menu or its chip, shows the matching bills at
// once and springs the list in on screen; with motion reduced nothing moves, and at rest the list
// is drawn without a fade.
TEST_F(BillsPageTest, CategoryChoiceSpringsTheListInUnlessMotionIsReduced)
{
    open(PageFixture().data);
    const QString category = page->data().categories.value(0);
    ASSERT_FALSE(category.isEmpty());
    auto* list = qobject_cast<QWidget*>(page->listMotion()->parent());
    ASSERT_TRUE(list);
    for (const bool reduced : {false, true}) {
        featuretest::ScopedReduceMotion motion(reduced);
        page->setCategory(category);
        EXPECT_EQ(page->options().selectedCategory, category) << reduced;
        for (const model::Bill& bill : page->data().sections.otherMonthBills) EXPECT_EQ(bill.category, category) << reduced;
        for (const model::bills::BillsPayableRow& row : page->data().sections.rows)
            if (row.bill()) { EXPECT_EQ(row.bill()->category, category) << reduced; }
        EXPECT_EQ(page->listMotion()->isRunning(), !reduced) << reduced;
        EXPECT_EQ(list->graphicsEffect() != nullptr, !reduced) << reduced;
        page->listMotion()->finish();
        EXPECT_EQ(list->graphicsEffect(), nullptr) << reduced;

        page->setCategory(category);  // the same choice again: nothing to move
        EXPECT_FALSE(page->listMotion()->isRunning()) << reduced;
        auto* chip = page->findChild<QAbstractButton*>(QStringLiteral("billsCategoryChip"));
        ASSERT_TRUE(chip);
        chip->click();
        EXPECT_FALSE(page->options().selectedCategory) << reduced;
        EXPECT_EQ(page->listMotion()->isRunning(), !reduced) << reduced;
        page->listMotion()->finish();
    }
}

TEST_F(BillsPageTest, ChipsMoveUnderTheTitleWhenTheRowIsTooNarrow)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    page->resize(520, 900);
    page->selectDay(15);
    page->setCategory(QStringLiteral("internet_data"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->headerIsTwoRows());
    page->clearDay();
    page->setCategory(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->headerIsTwoRows());
}

TEST_F(BillsPageTest, MarkPaidOnACardPaysOnceAndMovesTheCardAmongThePaid)
{
    model::AppData d = model::AppData::empty();
    d.bills = {pageBill("power", 15, "housing_utilities")};
    open(d);
    auto* card = page->cardStack()->card(QStringLiteral("bill-power"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->payButton(), nullptr);
    EXPECT_EQ(card->payButton()->objectName(), "bills-pay-bill-power");
    page->cardStack()->select(QStringLiteral("bill-power"));
    // Two presses before the first has run: the second is ignored by the working set.
    const Bill shown = d.bills[0];
    auto first = page->toggleBill(shown);
    auto second = page->toggleBill(shown);
    run(std::move(first));
    run(std::move(second));
    ASSERT_TRUE(eventually([&] { return page->working().isEmpty(); }));
    const Bill stored = store().state()->bills[0];
    EXPECT_EQ(stored.paidPeriods.value_or(QList<QString>{}), (QList<QString>{"2026-03-15"}));
    card = page->cardStack()->card(QStringLiteral("bill-power"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->entry().paid);
    EXPECT_EQ(card->payButton()->text(), locale::localize(u"bills.unpay"));
    EXPECT_EQ(page->cardStack()->selection(), QStringLiteral("bill-power"));  // still open after the redraw
}

TEST_F(BillsPageTest, MarkPaidOnABillASyncAlreadyPaidKeepsItPaid)
{
    model::AppData d = model::AppData::empty();
    d.bills = {pageBill("power", 15, "housing_utilities")};
    open(d);
    const Bill shownUnpaid = d.bills[0];
    model::AppData synced = d;
    synced.bills[0].paidPeriods = QList<QString>{QStringLiteral("2026-03-15")};
    install(synced);
    run(page->toggleBill(shownUnpaid));
    EXPECT_EQ(store().state()->bills[0].paidPeriods.value_or(QList<QString>{}), (QList<QString>{"2026-03-15"}));
}

TEST_F(BillsPageTest, ARedrawOfTheSameDocumentRepaintsNothing)
{
    // Cards, a bill of another month, both loans in the tile and a paid rent in the summary.
    open(PageFixture().data);
    settlePage(page.get());
    ASSERT_NE(page->cardStack(), nullptr);
    ASSERT_EQ(page->otherMonthRows().size(), 1);
    PagePaints paints(*page);
    page->refresh();
    settlePage(page.get());
    EXPECT_TRUE(paints.painted.isEmpty());
}

TEST_F(BillsPageTest, MarkPaidBuildsOnlyThePaidCardAndKeepsTheRest)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    settlePage(page.get());
    auto* gym = page->cardStack()->card(QStringLiteral("bill-gym"));
    auto* power = page->cardStack()->card(QStringLiteral("bill-power"));
    const auto* domain = page->otherMonthRows().value(0);
    ASSERT_TRUE(gym && power && domain);
    const QRect gymPlace = gym->geometry();
    const QRect powerPlace = power->geometry();
    // Cards made during the press: the paid one, and the working one only if the payment was still
    // being written when the event loop came round; never one per redraw.
    int cardsMade = 0;
    struct CardCount : QObject {
        int* made;
        explicit CardCount(int* m) : made(m) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType()) ++*made;
            return false;
        }
    } count(&cardsMade);
    page->cardStack()->installEventFilter(&count);
    run(page->toggleBill(d.bills[3]));  // the internet, due on the 15th
    settlePage(page.get());
    page->cardStack()->removeEventFilter(&count);
    ASSERT_TRUE(page->cardStack()->card(QStringLiteral("bill-net"))->entry().paid);
    EXPECT_GE(cardsMade, 1);
    EXPECT_LE(cardsMade, 2);
    // The cards before it and the other months' row stay as they were, where they were.
    EXPECT_EQ(page->cardStack()->card(QStringLiteral("bill-gym")), gym);
    EXPECT_EQ(page->cardStack()->card(QStringLiteral("bill-power")), power);
    EXPECT_EQ(gym->geometry(), gymPlace);
    EXPECT_EQ(power->geometry(), powerPlace);
    EXPECT_EQ(page->otherMonthRows().value(0), domain);
}

// The cards of a page made hidden show with it, laid out at their places in the stack, and a card
// made while the stack is on screen shows too.
TEST_F(BillsPageTest, CardsShowWithTheStackAndACardMadeOnScreenShowsToo)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    settlePage(page.get());
    const auto expectShownInPlace = [](BillsPaymentCard* card) {
        SCOPED_TRACE(card->entry().id().toStdString());
        EXPECT_TRUE(card->isVisible());
        const auto* name = card->findChild<ui::KitLabel*>(QStringLiteral("billsCardName"));
        const auto* amount = card->findChild<ui::KitLabel*>(QStringLiteral("billsCardAmount"));
        ASSERT_TRUE(name && amount);
        EXPECT_TRUE(name->isVisible());
        EXPECT_GT(name->width(), 0);
        // The strip spans the card as the stack placed it, not the size the card was made at.
        EXPECT_GT(amount->mapTo(card, QPoint()).x(), card->width() / 2);
        EXPECT_LE(amount->mapTo(card, QPoint(amount->width(), 0)).x(), card->width());
        // Its focus ring is the one that shows on a card's dark or deep-coloured face.
        ASSERT_NE(ui::KeyboardReach::of(card), nullptr);
        EXPECT_TRUE(ui::KeyboardReach::of(card)->ringOnArtwork());
    };
    ASSERT_NE(page->cardStack(), nullptr);
    ASSERT_GE(page->cardStack()->cards().size(), 2);
    for (BillsPaymentCard* card : page->cardStack()->cards()) expectShownInPlace(card);
    run(page->toggleBill(d.bills[3]));  // the internet: its card is made again, paid
    settlePage(page.get());
    BillsPaymentCard* paid = page->cardStack()->card(QStringLiteral("bill-net"));
    ASSERT_TRUE(paid && paid->entry().paid);
    expectShownInPlace(paid);
}

TEST_F(BillsPageTest, MarkPaidMovesTheCardAmongThePaidAndCountsItInTheSummaryAndCalendar)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    settlePage(page.get());
    ASSERT_EQ(stackIds(*page), (QStringList{"bill-gym", "bill-power", "bill-net", "bill-rent"}));
    ASSERT_EQ(page->summaryTile()->summary().count, 1);  // the rent
    run(page->toggleBill(d.bills[3]));                   // the internet, due on the 15th
    settlePage(page.get());
    EXPECT_EQ(stackIds(*page), (QStringList{"bill-gym", "bill-power", "bill-rent", "bill-net"}));
    EXPECT_TRUE(page->cardStack()->card(QStringLiteral("bill-net"))->entry().paid);
    EXPECT_EQ(page->summaryTile()->summary().count, 2);
    EXPECT_EQ(page->summaryTile()->summary().total, 200'000);
    EXPECT_EQ(paidOnDay(*page, 15), QStringList{"bill-net"});
    // And back: the card returns among the due ones, and the figures drop again.
    run(page->toggleBill(store().state()->bills[3]));
    settlePage(page.get());
    EXPECT_EQ(stackIds(*page), (QStringList{"bill-gym", "bill-power", "bill-net", "bill-rent"}));
    EXPECT_FALSE(page->cardStack()->card(QStringLiteral("bill-net"))->entry().paid);
    EXPECT_EQ(page->summaryTile()->summary().count, 1);
    EXPECT_TRUE(paidOnDay(*page, 15).isEmpty());
}

TEST_F(BillsPageTest, AChangeMadeElsewhereShowsOnCardsSummaryAndCalendar)
{
    // Each change arrives as a sync would install it, after the page's own payment of the internet.
    struct Case {
        const char* name;
        std::function<void(model::AppData&)> change;
        QStringList cards;
        int paidCount;
        QStringList paidOn15;
        QString gymAmount;
    };
    // The fixture's bills in document order: rent, gym, power, net, domain.
    enum { rent, gym, power, net };
    const QList<Case> cases = {
        {"power paid elsewhere",
         [](model::AppData& d) { d.bills[power].paidPeriods = QList<QString>{QStringLiteral("2026-03-15")}; },
         {"bill-gym", "bill-rent", "bill-power", "bill-net"}, 3, {"bill-power", "bill-net"}, {}},
        {"the page's own payment taken back elsewhere", [](model::AppData& d) { d.bills[net].paidPeriods.reset(); },
         {"bill-gym", "bill-power", "bill-net", "bill-rent"}, 1, {}, {}},
        {"gym amount changed", [](model::AppData& d) { d.bills[gym].amount = 250'000; },
         {"bill-gym", "bill-power", "bill-rent", "bill-net"}, 2, {"bill-net"}, currency::formatMoney(250'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::AppData d = model::AppData::empty();
        d.bills = PageFixture().data.bills;
        open(d);
        run(page->toggleBill(d.bills[net]));
        settlePage(page.get());
        ASSERT_EQ(page->summaryTile()->summary().count, 2);
        model::AppData synced = *store().state();
        c.change(synced);
        install(synced);
        settlePage(page.get());
        EXPECT_EQ(stackIds(*page), c.cards);
        EXPECT_EQ(page->summaryTile()->summary().count, c.paidCount);
        EXPECT_EQ(paidOnDay(*page, 15), c.paidOn15);
        if (!c.gymAmount.isEmpty()) {
            EXPECT_EQ(page->cardStack()->card(QStringLiteral("bill-gym"))->entry().amount, c.gymAmount);
        }
        page.reset();
    }
}

TEST_F(BillsPageTest, MarkPaidNeitherCollapsesTheListNorRepaintsTheHeader)
{
    model::AppData d = model::AppData::empty();
    d.bills = PageFixture().data.bills;
    open(d);
    settlePage(page.get());
    QWidget* list = page->cardStack()->parentWidget();
    const int listHeight = list->height();
    // Every size the list takes while the press runs and the page settles.
    struct Sizes : QObject {
        QList<int> heights;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize) heights.append(static_cast<QResizeEvent*>(event)->size().height());
            return false;
        }
    } sizes;
    list->installEventFilter(&sizes);
    PagePaints paints(*page);
    run(page->toggleBill(d.bills[3]));  // the internet, due on the 15th: one card more among the paid
    settlePage(page.get());
    list->removeEventFilter(&sizes);
    for (const int h : sizes.heights) EXPECT_EQ(h, listHeight);
    EXPECT_FALSE(paints.painted.contains(page->findChild<QWidget*>(QStringLiteral("billsListHeader"))));
}


// Forty bills, one a day from the 11th on (none overdue), so that most of the stack lies below the
// page's view.
model::AppData fortyBills()
{
    model::AppData d = model::AppData::empty();
    for (int i = 0; i < 40; ++i) {
        Bill b = pageBill("bill", 11 + i % 18, i % 2 ? "subscriptions" : "housing_utilities");
        b.id = QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'));
        b.name = QStringLiteral("Bill %1").arg(i);
        b.amount = 10'000 * (i + 1);
        d.bills.append(b);
    }
    d.bills[7].autoDebit = true;
    return d;
}

// The widgets inside a card as they stand: kind, name, text, place on the card and whether shown.
QStringList cardContents(const BillsPaymentCard& card)
{
    QStringList out;
    for (const QWidget* w : card.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const ui::KitLabel*>(w);
        const QRect place(w->mapTo(&card, QPoint()), w->size());
        out.append(QStringLiteral("%1 %2 '%3' %4,%5 %6x%7 %8")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), label ? label->text() : QString())
                       .arg(place.x())
                       .arg(place.y())
                       .arg(place.width())
                       .arg(place.height())
                       .arg(w->isVisibleTo(&card) ? "shown" : "hidden"));
    }
    return out;
}

// The cards whose strips lie below the page's view, in stack order.
QList<BillsPaymentCard*> cardsBelowView(const BillsPage& page)
{
    QList<BillsPaymentCard*> out;
    const QWidget* viewport = page.scrollArea()->viewport();
    for (BillsPaymentCard* card : page.cardStack()->cards())
        if (card->mapTo(viewport, QPoint()).y() >= viewport->height()) out.append(card);
    return out;
}

// A card off screen has no widgets until it comes into view; scrolled into view, it shows what a
// card built at once shows, and its strip and buttons answer as any card's.
TEST_F(BillsPageTest, ACardOffScreenIsBuiltWhenScrolledIntoViewAsIfBuiltAtOnce)
{
    open(fortyBills());
    settlePage(page.get());
    ASSERT_EQ(page->cardStack()->cards().size(), 40);
    // Every card can be found by name, built or not.
    for (BillsPaymentCard* card : page->cardStack()->cards())
        EXPECT_EQ(page->findChild<BillsPaymentCard*>(QStringLiteral("bills-card-") + card->entry().id()), card);
    // The first card is in view; the last lies in front in full and is built for its buttons.
    EXPECT_TRUE(page->cardStack()->cards().first()->isBuilt());
    EXPECT_TRUE(page->cardStack()->cards().last()->isBuilt());
    ASSERT_NE(page->cardStack()->cards().last()->payButton(), nullptr);
    const QList<BillsPaymentCard*> below = cardsBelowView(*page);
    ASSERT_GE(below.size(), 3);
    BillsPaymentCard* card = below[below.size() / 2];
    ASSERT_NE(card, page->cardStack()->cards().last());
    for (BillsPaymentCard* c : below)
        if (c != page->cardStack()->cards().last()) {
            SCOPED_TRACE(c->entry().id().toStdString());
            EXPECT_FALSE(c->isBuilt());
            EXPECT_TRUE(c->findChildren<QWidget*>().isEmpty());
        }

    page->scrollArea()->ensureWidgetVisible(card);
    ASSERT_TRUE(card->isBuilt());  // before the next paint, not after it
    settlePage(page.get());
    BillsPaymentCard eager(card->entry());
    eager.build();
    eager.resize(card->size());
    eager.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cardContents(*card).isEmpty());
    EXPECT_EQ(cardContents(*card), cardContents(eager));

    // A click on its strip opens it; its pay button pays its bill.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 10));
    EXPECT_EQ(page->cardStack()->selection(), card->entry().id());
    ASSERT_NE(card->payButton(), nullptr);
    ASSERT_TRUE(card->payButton()->isVisible());
    const QString id = card->entry().id();
    QTest::mouseClick(card->payButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return page->working().isEmpty() && page->cardStack()->card(id)->entry().paid; }));
}

// A redraw after a change builds a changed card off screen no sooner than the first build did, and
// keeps the cards it keeps as they were.
TEST_F(BillsPageTest, ARedrawAfterAChangeLeavesCardsOffScreenUnbuilt)
{
    open(fortyBills());
    settlePage(page.get());
    const QList<BillsPaymentCard*> below = cardsBelowView(*page);
    ASSERT_GE(below.size(), 3);
    BillsPaymentCard* changed = below[0];
    BillsPaymentCard* kept = below[1];
    ASSERT_FALSE(changed->isBuilt() || kept->isBuilt());
    const QString changedId = changed->entry().id();
    model::AppData synced = *store().state();
    for (Bill& b : synced.bills)
        if (QStringLiteral("bill-") + b.id == changedId) b.name = QStringLiteral("Renamed");
    install(synced);
    settlePage(page.get());
    BillsPaymentCard* remade = page->cardStack()->card(changedId);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->entry().name, "Renamed");
    EXPECT_FALSE(remade->isBuilt());
    EXPECT_EQ(page->cardStack()->card(kept->entry().id()), kept);
    EXPECT_FALSE(kept->isBuilt());
    EXPECT_TRUE(page->cardStack()->cards().first()->isBuilt());
    // Scrolled to, the remade card shows its new name.
    page->scrollArea()->ensureWidgetVisible(remade);
    settlePage(page.get());
    ASSERT_TRUE(remade->isBuilt());
    EXPECT_EQ(remade->findChild<ui::KitLabel*>(QStringLiteral("billsCardName"))->text(), "Renamed");
}

// A dozen running plans under the home loan, short and long names, so that the loans tile runs
// below the page's view.
model::AppData manyLoans()
{
    model::AppData d = PageFixture().data;
    for (int i = 0; i < 12; ++i) {
        model::Installment plan;
        plan.id = QStringLiteral("plan%1").arg(i, 2, 10, QLatin1Char('0'));
        plan.name = i % 3 ? QStringLiteral("Plan %1").arg(i) : QStringLiteral("A laptop, a phone and a sofa on plan %1").arg(i);
        plan.provider = i % 2 ? QStringLiteral("-") : QStringLiteral("Kredivo");
        plan.remainingBalance = 1'000'000.0 * (i + 1) + 0.5;
        d.installments.append(plan);
    }
    return d;
}

// A row as it stands: its name, its place on `on` and what it shows (kind, name, text and place of
// each part, on the row).
QString rowAsItStands(const QWidget& row, const QWidget& on)
{
    QStringList parts;
    for (const QWidget* w : row.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const ui::KitLabel*>(w);
        parts.append(QStringLiteral("%1 %2 '%3' %4,%5 %6x%7")
                         .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                              label ? label->text() : QString())
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height()));
    }
    const QRect place(row.mapTo(&on, QPoint()), row.size());
    return QStringLiteral("%1 %2,%3 %4x%5 [%6]")
        .arg(row.objectName())
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(parts.join(QStringLiteral("; ")));
}

// The loans tile's rows as they stand, placed on the tile.
QStringList loanRows(const QWidget& tile)
{
    QStringList out;
    for (const QWidget* row : tile.findChildren<QWidget*>())
        if (row->objectName().startsWith(QStringLiteral("billsLoan-"))) out.append(rowAsItStands(*row, tile));
    return out;
}

// A loan row below the page's view makes its parts only once scrolled into view; until then it
// takes the room it takes built, so the tile, the column and the page stand as they do with every
// row built at once, and a click on it opens its loan as on any row.
TEST_F(BillsPageTest, ALoanRowOffScreenIsBuiltWhenScrolledIntoViewAsIfBuiltAtOnce)
{
    const model::AppData d = manyLoans();
    // Tall enough for every row to lie in view: the rows as built at once.
    open(d);
    page->resize(1200, 4000);
    settlePage(page.get());
    ASSERT_TRUE(page->loansTile()->allRowsBuilt());
    const QStringList eager = loanRows(*page->loansTile());
    const auto sideHint = [&] { return page->findChild<QWidget*>(QStringLiteral("billsSideColumn"))->sizeHint(); };
    const QSize eagerSide = sideHint();
    ASSERT_EQ(eager.size(), 14);

    page.reset();
    open(d);
    page->resize(1200, 900);
    settlePage(page.get());
    QWidget* tile = page->loansTile();
    ASSERT_FALSE(page->loansTile()->allRowsBuilt());
    QList<QWidget*> unbuilt;
    for (QWidget* row : tile->findChildren<QWidget*>())
        if (row->objectName().startsWith(QStringLiteral("billsLoan-")) && row->findChildren<QWidget*>().isEmpty())
            unbuilt.append(row);
    ASSERT_GE(unbuilt.size(), 3);
    // Every row can be found by name, and the unbuilt ones take the room the built ones take.
    QStringList places;
    for (const QString& row : eager) places.append(row.section(u'[', 0, 0));
    QStringList placesNow;
    for (const QString& row : loanRows(*tile)) placesNow.append(row.section(u'[', 0, 0));
    EXPECT_EQ(placesNow, places);
    EXPECT_EQ(sideHint(), eagerSide);

    page->scrollArea()->ensureWidgetVisible(unbuilt.last());
    EXPECT_FALSE(unbuilt.last()->findChildren<QWidget*>().isEmpty());  // before the next paint, not after it
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
    settlePage(page.get());
    EXPECT_TRUE(page->loansTile()->allRowsBuilt());
    EXPECT_EQ(loanRows(*tile), eager);
    for (QWidget* row : unbuilt)
        for (QWidget* part : row->findChildren<QWidget*>()) EXPECT_TRUE(part->isVisible()) << row->objectName().toStdString();

    QTest::mouseClick(unbuilt.last(), Qt::LeftButton);
    EXPECT_EQ(model->focusLoanID(), QStringLiteral("plan11"));
    EXPECT_EQ(model->page(), app::Page::installments);
}

// The bills of other months below a stack of forty, their rows as they stand, placed on the page's
// content.
QStringList otherMonthRows(const BillsPage& page)
{
    QStringList out;
    const QWidget* content = page.scrollArea()->widget();
    for (const features::bills::BillListRow* row : page.otherMonthRows()) out.append(rowAsItStands(*row, *content));
    return out;
}

// A row of another month's bill below the page's view makes its parts only once scrolled into
// view; until then it takes the room it takes built, so the list and the page stand as they do
// with every row built at once. The rows: a brand's and a category's face, a mark for automatic
// payment, a name far longer than the column, a platform and a paying card in the due line.
TEST_F(BillsPageTest, AnOtherMonthsRowOffScreenIsBuiltWhenScrolledIntoViewAsIfBuiltAtOnce)
{
    model::AppData d = fortyBills();
    const char* names[] = {"Netflix", "Domain",
                           "A yearly membership with a name far longer than the column it lies in, so long that the row "
                           "asks for more room than the page has to give it, however wide the window",
                           "Insurance", "Spotify"};
    model::CreditLine line;
    line.id = QStringLiteral("line");
    line.bankName = QStringLiteral("BCA");
    line.productName = QStringLiteral("Card 1");
    d.creditLines = {line};
    for (int i = 0; i < 5; ++i) {
        Bill b = pageBill("yearly", 3 + i, i % 2 ? "subscriptions" : "healthcare_insurance");
        b.id = QStringLiteral("y%1").arg(i);
        b.name = QString::fromLatin1(names[i]);
        b.frequency = model::BillFrequency::yearly;
        b.dueMonth = 7 + i;
        b.autoDebit = i == 1 || i == 4;
        if (i == 3) b.platform = QStringLiteral("Online");
        if (i == 2) b.paymentCreditLineId = line.id;
        d.bills.append(b);
    }
    open(d);
    settlePage(page.get());
    ASSERT_EQ(page->otherMonthRows().size(), 5);
    for (const auto* row : page->otherMonthRows()) {
        SCOPED_TRACE(row->objectName().toStdString());
        EXPECT_FALSE(row->isBuilt());
        EXPECT_TRUE(row->findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(page->findChild<features::bills::BillListRow*>(row->objectName()), row);
    }
    const auto places = [](const QStringList& rows) {
        QStringList out;
        for (const QString& row : rows) out.append(row.section(u'[', 0, 0));
        return out;
    };
    const QStringList unbuilt = places(otherMonthRows(*page));
    const int viewWidth = page->scrollArea()->viewport()->width();
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
    EXPECT_TRUE(page->otherMonthRows().first()->isBuilt());  // before the next paint, not after it
    settlePage(page.get());
    const QStringList scrolled = otherMonthRows(*page);
    // Built, the rows lie where they waited.
    EXPECT_EQ(places(scrolled), unbuilt);
    for (const auto* row : page->otherMonthRows())
        for (const QWidget* part : row->findChildren<QWidget*>()) EXPECT_TRUE(part->isVisible()) << row->objectName().toStdString();

    // Tall enough for every row to lie in view, and as wide inside: the rows as built at once.
    page.reset();
    open(d);
    page->resize(1200, 9000);
    settlePage(page.get());
    page->resize(1200 - (page->scrollArea()->viewport()->width() - viewWidth), 9000);
    settlePage(page.get());
    for (const auto* row : page->otherMonthRows()) ASSERT_TRUE(row->isBuilt());
    EXPECT_EQ(scrolled, otherMonthRows(*page));
}

// A reader that starts listening once the page is shown reads every card and row, in view or not:
// whatever waited to come into view is made as it starts.
TEST_F(BillsPageTest, AReaderStartingAfterThePageIsShownFindsEveryCardAndRowMade)
{
    model::AppData d = fortyBills();
    d.installments = manyLoans().installments;
    for (int i = 0; i < 3; ++i) {
        Bill b = pageBill("yearly", 3 + i, "subscriptions");
        b.id = QStringLiteral("y%1").arg(i);
        b.frequency = model::BillFrequency::yearly;
        b.dueMonth = 7 + i;
        d.bills.append(b);
    }
    open(d);
    settlePage(page.get());
    const auto everyCardMade = [&] {
        const QList<BillsPaymentCard*> cards = page->cardStack()->cards();
        return std::all_of(cards.cbegin(), cards.cend(), [](const BillsPaymentCard* c) { return c->isBuilt(); });
    };
    const auto everyRowMade = [&] {
        const auto rows = page->otherMonthRows();
        return std::all_of(rows.cbegin(), rows.cend(), [](const features::bills::BillListRow* r) { return r->isBuilt(); });
    };
    ASSERT_EQ(page->otherMonthRows().size(), 3);
    ASSERT_FALSE(everyCardMade());
    ASSERT_FALSE(everyRowMade());
    ASSERT_FALSE(page->loansTile()->allRowsBuilt());

    QAccessible::setActive(true);
    const auto quiet = qScopeGuard([] { QAccessible::setActive(false); });
    EXPECT_TRUE(everyCardMade());
    EXPECT_TRUE(everyRowMade());
    EXPECT_TRUE(page->loansTile()->allRowsBuilt());
    settlePage(page.get());
    for (const auto* row : page->otherMonthRows())
        EXPECT_FALSE(row->findChildren<QWidget*>().isEmpty()) << row->objectName().toStdString();
}

using features::bills::BillsPaymentCardEntry;

// A card's face copied from its kept picture has the pixels of the face filled whole: for the
// graphite face and brand colours, whole cards and covered ones cut at a whole or a part-pixel
// height, at either pixel ratio, placed anywhere on an opaque or a translucent target, and drawn
// by the widget itself into a window's worth of picture.
TEST(BillsCardFaces, AKeptFaceDrawsTheSamePixelsAsFillingIt)
{
    const QList<model::bills::BillBrand>& brands = model::bills::BillBrand::all();
    ASSERT_GE(brands.size(), 2);
    QList<BillsPaymentCardEntry> entries(3);
    entries[1].brand = &brands[0];
    entries[2].brand = &brands[brands.size() - 1];
    const QSizeF sizes[] = {{520, 328}, {733, 462}};
    const double visibleHeights[] = {-1, 80, 96.8};
    const QPoint places[] = {{0, 0}, {17, 93}};
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    for (const QImage::Format format : formats)
        for (const qreal ratio : {1.0, 2.0})
            for (const QSizeF& size : sizes)
                for (const double visible : visibleHeights)
                    for (const QPoint& place : places)
                        for (qsizetype e = 0; e < entries.size(); ++e) {
                            SCOPED_TRACE(testing::Message() << "format " << int(format) << ", ratio " << ratio << ", width "
                                                            << size.width() << ", visible " << visible << ", at "
                                                            << place.x() << ", entry " << e);
                            const auto paint = [&](BillsPaymentCard::FaceDrawing drawing) {
                                QImage image(QSize(780, 600) * ratio, format);
                                image.setDevicePixelRatio(ratio);
                                image.fill(format == QImage::Format_RGB32 ? QColor(242, 240, 236) : QColor(30, 60, 90, 140));
                                QPainter p(&image);
                                p.translate(place);
                                BillsPaymentCard::paintFace(p, size, entries[e], visible, drawing);
                                p.end();
                                return image;
                            };
                            EXPECT_TRUE(paint(BillsPaymentCard::FaceDrawing::kept) ==
                                        paint(BillsPaymentCard::FaceDrawing::direct));
                        }
    EXPECT_GT(BillsPaymentCard::keptFacesBytes(), 0);  // the pictures were used, not passed over
    EXPECT_LE(BillsPaymentCard::keptFacesBytes(), BillsPaymentCard::keptFacesBudget());

    // The widget painting itself, as a window repaint does, at a place in a larger picture.
    for (const double visible : visibleHeights) {
        SCOPED_TRACE(visible);
        BillsPaymentCard card(entries[1]);
        card.resize(611, 385);
        card.setVisibleHeight(visible);
        QImage drawn(700, 500, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(QColor(242, 240, 236));
        card.render(&drawn, QPoint(31, 47), QRegion(), QWidget::DrawChildren);
        QImage filled(700, 500, QImage::Format_ARGB32_Premultiplied);
        filled.fill(QColor(242, 240, 236));
        QPainter p(&filled);
        p.translate(31, 47);
        BillsPaymentCard::paintFace(p, QSizeF(611, 385), entries[1], visible, BillsPaymentCard::FaceDrawing::direct);
        p.end();
        EXPECT_TRUE(drawn == filled);
    }
}

// A card's status capsule copied from its kept picture has the pixels of the capsule filled: in
// the overdue red and the translucent tint, for a short and a long status, at either pixel ratio,
// placed on whole pixels or between them, on an opaque or a translucent target.
TEST(BillsCardFaces, AKeptStatusCapsuleDrawsTheSamePixelsAsFillingIt)
{
    const QColor fills[] = {QColor(255, 59, 48), QColor::fromRgbF(0, 0, 0, 0.42)};
    const QRect rects[] = {{0, 0, 44, 20}, {5, 3, 97, 20}};
    const QPointF places[] = {{0, 0}, {213, 77}, {10.5, 4.25}};
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    for (const QImage::Format format : formats)
        for (const qreal ratio : {1.0, 2.0})
            for (const QColor& fill : fills)
                for (const QRect& rect : rects)
                    for (const QPointF& place : places) {
                        SCOPED_TRACE(testing::Message() << "format " << int(format) << ", ratio " << ratio << ", alpha "
                                                        << fill.alpha() << ", width " << rect.width() << ", at " << place.x());
                        const auto paint = [&](features::bills::StatusDrawing drawing) {
                            QImage image(QSize(340, 120) * ratio, format);
                            image.setDevicePixelRatio(ratio);
                            image.fill(format == QImage::Format_RGB32 ? QColor(38, 92, 180) : QColor(30, 60, 90, 140));
                            QPainter p(&image);
                            p.translate(place);
                            features::bills::paintBillsCardStatus(p, rect, QStringLiteral("Overdue"), fill, drawing);
                            p.end();
                            return image;
                        };
                        EXPECT_TRUE(paint(features::bills::StatusDrawing::kept) == paint(features::bills::StatusDrawing::direct));
                    }
}

// However many colours the cards come in, the kept pictures stay within their budget.
TEST(BillsCardFaces, KeptFacesStayWithinTheirBudget)
{
    const QList<model::bills::BillBrand>& brands = model::bills::BillBrand::all();
    QImage image(QSize(760, 500) * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    for (qsizetype i = 0; i < std::min<qsizetype>(brands.size(), 60); ++i) {
        BillsPaymentCardEntry entry;
        entry.brand = &brands[i];
        QPainter p(&image);
        BillsPaymentCard::paintFace(p, QSizeF(733, 462), entry, -1);
        p.end();
        EXPECT_LE(BillsPaymentCard::keptFacesBytes(), BillsPaymentCard::keptFacesBudget());
    }
    // A card far larger than any column is filled as it is, its picture not kept.
    const qsizetype before = BillsPaymentCard::keptFacesBytes();
    BillsPaymentCardEntry large;
    large.brand = &brands[0];
    const auto paintLarge = [&](BillsPaymentCard::FaceDrawing drawing) {
        QImage big(QSize(2100, 1330) * 2, QImage::Format_ARGB32_Premultiplied);
        big.setDevicePixelRatio(2);
        big.fill(QColor(242, 240, 236));
        QPainter p(&big);
        BillsPaymentCard::paintFace(p, QSizeF(2080, 1312), large, -1, drawing);
        p.end();
        return big;
    };
    EXPECT_TRUE(paintLarge(BillsPaymentCard::FaceDrawing::kept) == paintLarge(BillsPaymentCard::FaceDrawing::direct));
    EXPECT_EQ(BillsPaymentCard::keptFacesBytes(), before);
}

}  // namespace billsPageTest
