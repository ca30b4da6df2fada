// The installments page as a user drives it: the empty state, the sort menu, the selection and a
// request from another page to show a plan, ticking months in the detail, and deleting a plan.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/loans/InstallmentDetail.h"
#include "features/loans/InstallmentsPage.h"
#include "features/loans/LoanCard.h"
#include "features/loans/LoanCardLabel.h"
#include "features/loans/LoanDetailHeader.h"
#include "features/loans/LoanSection.h"
#include "model/loans/InstallmentSchedule.h"
#include "ui/controls/GlassControls.h"
#include "locale/AppAppearance.h"
#include "locale/Localize.h"
#include "ui/Motion.h"
#include "ui/Theme.h"
#include "ui/page/services/AreaServices.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAccessible>

#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace installmentsPageTest {

using namespace featuretest;
using features::loans::InstallmentDetail;
using features::loans::InstallmentsPage;
using Sort = InstallmentsPage::Sort;

namespace {

// Builds a plan whose paid part is only implied by the amounts: total 12e6 with 7e6 remaining at
// 1e6 a month means five months paid. Every plan starts in January 2025 and falls due on the 10th,
// so three due days have passed on the fixture's day.
model::Installment plan(const char* id, const char* name, double total, double remaining, double monthly = 1'000'000)
{
    model::Installment i;
    i.id = QLatin1String(id);
    i.name = QString::fromUtf8(name);
    i.provider = QStringLiteral("-");
    i.totalAmount = total;
    i.remainingBalance = remaining;
    i.monthlyInstallment = monthly;
    // The cast drops the fraction: 2.5e6 remaining at 1e6 a month gives 2. The monthly amount must
    // not be zero.
    i.remainingMonths = qint64(remaining / monthly);
    i.dueDay = 10;
    i.firstPaymentMonth = QStringLiteral("2025-01");
    return i;
}

// Keeps the order of the page's cards, so comparing the result checks the sorting as well as the
// names.
QStringList cardTitles(const InstallmentsPage& page)
{
    QStringList out;
    for (const auto* card : page.cards()) out.append(card->content().title);
    return out;
}

// What a screen reader hears of a card: whether it is the selected one.
bool readsSelected(QWidget* card)
{
    // A card with no accessible interface counts as not selected, and so does one that reports
    // selected without being selectable.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(card);
    return face && face->state().selectable && face->state().selected;
}

// The colour a menu item's icon is drawn in (its most opaque pixel).
QColor iconInk(const QAction* action)
{
    const QImage image = action->icon().pixmap(QSize(16, 16)).toImage();
    QColor ink(0, 0, 0, 0);
    // The comparison is strict, so the first of several equally opaque pixels wins. The edges of a
    // drawn line are blended with transparency, which is why the strongest pixel stands for the
    // ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > ink.alpha()) ink = c;
    // Only the colour matters to the caller, so the pixel's own opacity is dropped. An icon with
    // nothing drawn comes out as opaque black.
    ink.setAlpha(255);
    return ink;
}

// Finds a plan by id and returns a reference into the document, so it must be used before that
// document is replaced; the tests look it up again at each poll. An unknown id gives a blank plan,
// which makes a comparison fail instead of crashing.
const model::Installment& stored(const model::AppData& d, const char* id)
{
    for (const auto& p : d.installments)
        if (p.id == QLatin1String(id)) return p;
    static const model::Installment none;
    return none;
}

// Pins the store to 20 March 2025, so that due dates and the next month don't depend on the day
// the tests run.
class InstallmentsPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the store is used on the next line.
        SheetTest::SetUp();
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 20)));
    }
    // The page comes back sized but not shown. Tests of what happens on screen call show()
    // themselves, and a focus request is read only then.
    std::unique_ptr<InstallmentsPage> page()
    {
        // One model object fills the first three parameters.
        auto p = std::make_unique<InstallmentsPage>(*model, *model, *model, store(), areaContext().services().cards());
        p->resize(1100, 800);
        return p;
    }
};

}  // namespace

TEST_F(InstallmentsPageTest, EmptyStateInvitesToAddAPlan)
{
    install(testlite::withCategories());
    auto p = page();
    EXPECT_TRUE(p->showsEmptyState());
    // isHidden() tells whether the button itself was hidden. isVisible() would be false here in
    // any case, because the page was never shown.
    EXPECT_TRUE(p->sortButton()->isHidden());
    EXPECT_EQ(p->detail(), nullptr);
    auto* add = p->findChild<QAbstractButton*>(QStringLiteral("addInstallment"));
    ASSERT_NE(add, nullptr);
    add->click();
    EXPECT_EQ(model->addForm(), app::AddForm::installment);
}

TEST_F(InstallmentsPageTest, SortMenuReordersAndMarksAnOrderOtherThanAmount)
{
    model::AppData d = testlite::withCategories();
    // Stored out of order on purpose. By amount remaining, Apple has 12e6, Cicilan 5e6 and "bank"
    // 0 after the edits below, which is the order expected first.
    d.installments = {plan("b", "bank", 10e6, 5e6), plan("a", "Apple", 20e6, 12e6), plan("c", "Cicilan", 10e6, 5e6)};
    // "bank" has every month paid, so it comes last by due date.
    d.installments[0].firstPaymentMonth.reset();
    d.installments[0].remainingBalance = 0;
    d.installments[0].remainingMonths = 0;
    install(d);
    auto p = page();
    EXPECT_FALSE(p->showsEmptyState());
    EXPECT_EQ(cardTitles(*p), (QStringList{"Apple", "Cicilan", "bank"}));
    EXPECT_FALSE(p->sortButton()->isActive());

    const QList<QAction*> items = p->sortMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    items[2]->trigger();  // name
    EXPECT_EQ(p->sort(), Sort::name);
    // Sorting by name ignores case: by plain character codes the lower-case "bank" would come
    // after "Cicilan".
    EXPECT_EQ(cardTitles(*p), (QStringList{"Apple", "bank", "Cicilan"}));
    EXPECT_TRUE(p->sortButton()->isActive());
    // The actions are read from the menu again, so the check doesn't rely on the ones fetched
    // before the order changed.
    EXPECT_TRUE(p->sortMenu()->actions()[2]->isChecked());

    p->setSort(Sort::dueDate);
    // Only the last place is checked: the other two plans have the same due day and first month,
    // so the date alone doesn't order them.
    EXPECT_EQ(cardTitles(*p).last(), QStringLiteral("bank"));
    p->setSort(Sort::amount);
    EXPECT_FALSE(p->sortButton()->isActive());
}

TEST_F(InstallmentsPageTest, SelectionFollowsClicksAndFallsBackWhenThePlanGoes)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 9e6), plan("b", "Laptop", 10e6, 2.5e6)};
    install(d);
    auto p = page();
    ASSERT_NE(p->detail(), nullptr);
    // Nothing has been selected yet, so the detail falls back to the first plan of the order.
    EXPECT_EQ(p->detail()->installment().id, QStringLiteral("a"));
    EXPECT_TRUE(p->cards()[0]->content().isSelected);
    EXPECT_TRUE(readsSelected(p->cards()[0]));
    EXPECT_FALSE(readsSelected(p->cards()[1]));
    // Progress is the paid share of the total: (10e6 - 2.5e6) / 10e6 = 0.75.
    EXPECT_NEAR(p->cards()[1]->content().progress, 0.75, 1e-9);

    p->cards()[1]->click();
    EXPECT_EQ(p->selectedID(), QStringLiteral("b"));
    EXPECT_EQ(p->detail()->installment().id, QStringLiteral("b"));
    EXPECT_FALSE(p->cards()[0]->content().isSelected);
    EXPECT_TRUE(p->cards()[1]->content().isSelected);
    EXPECT_FALSE(readsSelected(p->cards()[0]));
    EXPECT_TRUE(readsSelected(p->cards()[1]));

    // The selected plan goes: the first plan of the order is shown; the selection is not rewritten.
    d.installments.removeAt(1);
    // The page already exists, so this also checks that it follows a document replaced beneath it.
    install(d);
    EXPECT_EQ(p->detail()->installment().id, QStringLiteral("a"));
    EXPECT_EQ(p->selectedID(), QStringLiteral("b"));
}

// On screen the accent border springs onto the chosen card and off the one left; the selection
// itself has changed at once. Off screen or with motion reduced nothing moves.
TEST_F(InstallmentsPageTest, SelectionSpringsBetweenCardsOnScreen)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 9e6), plan("b", "Laptop", 10e6, 2.5e6)};
    install(d);
    struct Case {
        const char* name;
        bool shown;
        bool reduced;
        bool springs;
    } const cases[] = {{"on screen", true, false, true}, {"off screen", false, false, false}, {"reduced", true, true, false}};
    // Each case gets a new page, so a selection or a running spring can't carry over to the next
    // one.
    for (const Case& c : cases) {
        // Declared before the page so that it outlives it: locals are destroyed in reverse order,
        // and the setting must hold through the click.
        ScopedReduceMotion motion(c.reduced);
        auto p = page();
        if (c.shown) p->show();
        p->cards()[1]->click();
        EXPECT_TRUE(p->cards()[1]->content().isSelected) << c.name;
        EXPECT_FALSE(p->cards()[0]->content().isSelected) << c.name;
        // Read straight after the click, while a spring that was started is still under way. Both
        // cards are checked, since one gains the border and the other loses it.
        EXPECT_EQ(p->cards()[1]->selectionMotion()->isRunning(), c.springs) << c.name;
        EXPECT_EQ(p->cards()[0]->selectionMotion()->isRunning(), c.springs) << c.name;
    }
}

TEST_F(InstallmentsPageTest, DetailMenuIconsFollowTheAppearance)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 9e6)};
    install(d);
    auto p = page();
    ASSERT_NE(p->detail(), nullptr);
    // The actions are fetched once, before the appearance changes, so the same actions have to
    // take on the new ink.
    const QList<QAction*> items = p->detail()->header()->menu()->actions();
    // The appearance is shared by the whole process. The guard puts light back however the test
    // ends, so later tests don't inherit dark.
    const auto restore = qScopeGuard([] { locale::AppAppearanceStore::shared().setAppearance(locale::AppAppearance::light); });
    // Light comes twice so that the way back from dark is checked too, not just the first change.
    for (const auto appearance : {locale::AppAppearance::light, locale::AppAppearance::dark, locale::AppAppearance::light}) {
        locale::AppAppearanceStore::shared().setAppearance(appearance);
        const QColor ink = ui::Theme::shared().color(ui::DesignTokens::inkPrimary());
        for (const QAction* item : items)
            if (!item->isSeparator()) {
                EXPECT_EQ(iconInk(item).rgb(), ink.rgb()) << item->text().toStdString();
            }
    }
}

TEST_F(InstallmentsPageTest, FocusRequestSelectsAPlanAndLeavesOtherIdsForTheLoansPage)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 9e6), plan("b", "Laptop", 10e6, 2.5e6)};
    install(d);
    {
        // No plan has this id, so the page must leave the request in the model and show its first
        // plan. The block destroys this page before the next request is made, so only the second
        // page can answer that one.
        model->setFocusLoanID(QStringLiteral("mortgage-1"));
        auto p = page();
        p->show();
        EXPECT_EQ(model->focusLoanID(), QStringLiteral("mortgage-1"));
        EXPECT_EQ(p->detail()->installment().id, QStringLiteral("a"));
    }
    model->setFocusLoanID(QStringLiteral("b"));
    auto p = page();
    EXPECT_EQ(p->detail()->installment().id, QStringLiteral("a"));  // read when it comes into view
    p->show();
    // A request that matches a plan is cleared once taken, so it can't select the plan again
    // later.
    EXPECT_EQ(model->focusLoanID(), std::nullopt);
    EXPECT_EQ(p->detail()->installment().id, QStringLiteral("b"));
}

TEST_F(InstallmentsPageTest, DetailTicksAndUnticksAWholeMonth)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 12e6)};
    install(d);
    auto p = page();
    InstallmentDetail* detail = p->detail();
    ASSERT_NE(detail->markPaidButton(), nullptr);
    EXPECT_EQ(detail->header()->title(), QStringLiteral("Phone"));

    detail->markPaidButton()->click();
    const QString record = QStringLiteral("installment-a-2025-01");  // the month the tick paid
    // The click returns before the change reaches the store, hence the wait. Comparing doubles
    // exactly is fine here: 12e6 - 1e6 is a whole number that a double holds exactly.
    ASSERT_TRUE(eventually([&] { return stored(*store().state(), "a").remainingBalance == 11e6; }));
    const auto recorded = [&] {
        for (const auto& e : store().state()->spendingEntries)
            if (e.id == record) return true;
        return false;
    };
    EXPECT_TRUE(recorded());
    // The same detail follows the document and leaves no month busy.
    EXPECT_EQ(p->detail(), detail);
    EXPECT_TRUE(detail->updating().isEmpty());
    ASSERT_FALSE(detail->monthRows().isEmpty());
    const auto* first = detail->monthRows().first();
    EXPECT_TRUE(first->row().paid);
    EXPECT_EQ(first->toolTip(), locale::localize(u"loans.markUnpaidHint"));

    // A click on the paid month unticks it.
    detail->monthRows().first()->click();
    ASSERT_TRUE(eventually([&] { return stored(*store().state(), "a").remainingBalance == 12e6; }));
    EXPECT_FALSE(recorded());
}

TEST_F(InstallmentsPageTest, ScheduleShowsSixMonthsAroundTheNextOneUntilAskedForAll)
{
    model::AppData d = testlite::withCategories();
    // Twelve months, the first five paid before tracking began (implied by the amounts).
    d.installments = {plan("a", "Phone", 12e6, 7e6)};
    install(d);
    auto p = page();
    InstallmentDetail* detail = p->detail();
    const QList<model::loans::InstallmentMonthlyRow> shown = detail->shownRows();
    ASSERT_EQ(shown.size(), 6);
    // The window starts two months before the next one: 6 - 2 = 4, so it holds months 4 to 9, and
    // months 4 and 5 are the implied ones.
    EXPECT_EQ(shown.first().month, 4);  // the next month (6) third from the top
    const auto rows = detail->monthRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[0]->row().impliedPaid);
    EXPECT_EQ(rows[0]->toolTip(), locale::localize(u"mac.paidBeforeTrackingStarted"));
    EXPECT_TRUE(rows[2]->isNext());
    // The card counts the month the detail names as the next payment.
    auto* next = detail->findChild<features::loans::LoanCardLabel*>(QStringLiteral("installmentNextLabel"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), locale::localize(u"installments.nextPayment", {{u"month", QStringLiteral("6")}}));
    ASSERT_EQ(p->cards().size(), 1);
    EXPECT_EQ(p->cards().first()->content().footerLeading,
              locale::localize(u"loans.monthOf", {{u"paid", QStringLiteral("6")}, {u"total", QStringLiteral("12")}}));

    // A month paid by implication takes no clicks.
    const model::AppData before = *store().state();
    rows[0]->click();
    // Lets queued work run first; otherwise a change started by the click could arrive after the
    // comparison and go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(*store().state(), before);

    auto* link = detail->findChild<features::loans::LoanShowAllLink*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->title(), locale::localize(u"mac.showAll", {{u"count", QStringLiteral("12")}}));
    link->click();
    EXPECT_TRUE(detail->showsAllRows());
    EXPECT_EQ(detail->monthRows().size(), 12);
}

// Ticking the months one after another leaves the six rows where they stand: the row under the
// pointer is the next month each time, never one the list slid there.
TEST_F(InstallmentsPageTest, TickingMonthsLeavesTheScheduleRowsWhereTheyStand)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 12e6)};
    install(d);
    auto p = page();
    InstallmentDetail* detail = p->detail();
    ASSERT_EQ(detail->shownRows().size(), 6);
    // Month 1 is next, and two before it would fall outside the plan, so the window starts at 1.
    ASSERT_EQ(detail->shownRows().first().month, 1);
    // The later rounds are the ones that count. After month 3 is ticked the next is 4, and a
    // window placed anew would start at 2; the check for month 1 fails if the rows slide.
    for (int month = 1; month <= 4; ++month) {
        SCOPED_TRACE(month);
        const auto rows = detail->monthRows();
        ASSERT_EQ(rows.size(), 6);
        ASSERT_EQ(rows[month - 1]->row().month, month);
        ASSERT_FALSE(rows[month - 1]->row().paid);
        rows[month - 1]->click();
        const double left = 12e6 - month * 1e6;
        // Waiting for the busy months to clear as well as for the balance keeps the next click
        // from landing while this change is still running.
        ASSERT_TRUE(eventually([&] { return stored(*store().state(), "a").remainingBalance == left && detail->updating().isEmpty(); }));
        EXPECT_EQ(detail->shownRows().first().month, 1);
        EXPECT_TRUE(detail->monthRows()[month - 1]->row().paid);
    }
    // Shown whole and back to six, the rows begin around the next month again.
    detail->setShowsAllRows(true);
    detail->setShowsAllRows(false);
    // Four months are paid, so the next is 5 and the new window starts at 5 - 2 = 3.
    EXPECT_EQ(detail->shownRows().first().month, 3);
}

TEST_F(InstallmentsPageTest, DeletingAPlanRemovesItsPaymentsAndShowsTheNextPlan)
{
    model::AppData d = testlite::withCategories();
    d.installments = {plan("a", "Phone", 12e6, 12e6), plan("b", "Laptop", 10e6, 2.5e6)};
    install(d);
    auto p = page();
    // Pays a month first, so that the plan has a spending record for the deletion to remove.
    p->detail()->markPaidButton()->click();
    ASSERT_TRUE(eventually([&] { return !store().state()->spendingEntries.isEmpty(); }));

    QMenu* menu = p->cardMenu(p->plans().first());
    // Triggering the action only opens the confirmation and returns; the plan stays until the
    // button in the box is clicked.
    menu->findChild<QAction*>(QStringLiteral("deleteInstallment"))->trigger();
    ASSERT_TRUE(p->deleting());
    auto* box = qobject_cast<QMessageBox*>(p->openDialog().data());
    ASSERT_NE(box, nullptr);
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return store().state()->installments.size() == 1; }));
    EXPECT_TRUE(store().state()->spendingEntries.isEmpty());
    EXPECT_FALSE(p->deleting());
    EXPECT_EQ(p->detail()->installment().id, QStringLiteral("b"));
    // The menu made for this card is the test's to free.
    delete menu;
}

}  // namespace installmentsPageTest
