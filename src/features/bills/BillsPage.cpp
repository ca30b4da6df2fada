/*
 * Draws the bills page: a calendar, a summary tile and a loans tile in a side column, next to a
 * list of payable cards and rows for other months. Widgets are built once; after that, changes of
 * view state, document or language lead to refresh(), which derives one BillsPageData from the
 * stored document and the options, then refills the tiles, menus, header and list from it. The
 * derived data must therefore be in place before any of the rebuild steps run. Marking a payment
 * runs as a coroutine that records a key in m_working, and that set both blocks a second press and
 * makes redraws for document changes wait. The list keeps its card stack and its other-month rows
 * across redraws where it can, so most of the care in the list code goes into which widgets stay
 * and which are retired.
 */
#include "features/bills/BillsPage.h"

#include "interface/CurrentChoices.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/AppEvents.h"
#include "interface/BillActions.h"
#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "interface/WindowNavigation.h"
#include "interface/DocumentView.h"
#include "currency/MoneyText.h"
#include "features/bills/BillDetailSheet.h"
#include "features/bills/BillFormSheet.h"
#include "features/bills/BillsCards.h"
#include "features/bills/BillsInView.h"
#include "features/bills/BillsOverview.h"
#include "features/bills/BillsRows.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillStatus.h"
#include "model/categories/CategoryStyle.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/KeptLoanRows.h"
#include "platform/UserDefaults.h"
#include "ui/DesignTokens.h"
#include "ui/Motion.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/FilterChip.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "ui/page/SheetHost.h"
#include "ui/tokens/Bills.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

constexpr double kBillsGlassMenuSize = T::bills::glassMenuSize;

// Fallback for a callback whose page has gone: the caller still gets a task it can await, and that
// task finishes without doing anything.
QCoro::Task<> noBillsPageAction(model::Bill) { co_return; }

// The parameters are copied into the coroutine's own frame, so the bill stays valid across the
// await whatever happens to the caller's copy. The actions come as a plain reference, which can't
// tell whether its object still exists, so the tracked events pointer is tested before the
// reference is used.
QCoro::Task<> deleteBillThrough(QPointer<app::AppEvents> app, app::BillActions& bills, model::Bill bill)
{
    if (app) co_await bills.deleteBill(bill);
}

ui::AdaptiveColor billsPageHex(const model::categories::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

}  // namespace

// ---- Page

BillsPage::BillsPage(app::BillActions& bills, app::LoanActions& loans, app::WindowNavigation& navigation,
                     app::AppEvents& events, app::DocumentView& store, const CardServices* cards, QWidget* parent)
    : PageScaffold(localize(u"bills.title"), navigation, events, parent), m_bills(bills), m_loanActions(loans),
      m_navigation(navigation), m_app(&events), m_store(store), m_cards(cards)
{
    // The order matters here: the menus and buttons come first, then the columns, and refresh()
    // last, because refresh() writes into all of them without null checks.
    setObjectName(QStringLiteral("page.bills"));
    m_sortMenu = new QMenu(this);
    m_sortMenu->setObjectName(QStringLiteral("billsSortMenu"));
    m_sortButton = new ui::GlassMenuButton(QStringLiteral("arrow.up.arrow.down"), localize(u"spending.sortByLabel"), m_sortMenu,
                                           kBillsGlassMenuSize, {2, 2}, this);
    m_sortButton->setObjectName(QStringLiteral("billsSort"));
    addTrailing(m_sortButton);
    m_categoryMenu = new QMenu(this);
    m_categoryMenu->setObjectName(QStringLiteral("billsCategoryMenu"));
    m_categoryButton = new ui::GlassMenuButton(QStringLiteral("line.3.horizontal.decrease"),
                                               localize(u"spending.categoryFilterTitle"), m_categoryMenu, kBillsGlassMenuSize,
                                               {2, 2}, this);
    m_categoryButton->setObjectName(QStringLiteral("billsCategoryFilter"));
    addTrailing(m_categoryButton);
    buildColumns();
    // Document changes go through documentChanged(), which may put off the redraw while a payment
    // is being written; the other two signals redraw directly.
    followWhileShown(this, &store, &app::DocumentView::stateChanged, [this] { documentChanged(); });
    followWhileShown(this, &store, &app::DocumentView::fxRevisionChanged, [this] { refresh(); });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &BillsPage::refresh);
    refresh();
}

// Read from the user defaults on each call and not cached in the page, so setShowLoans() only has
// to write the setting and refresh for every reader here to agree.
bool BillsPage::showsLoans() const { return model::bills::showLoansInBills(platform::UserDefaults::standard()); }

model::loans::LoanRowSources BillsPage::loanRows() const
{
    // Both schedules are the account's kept ones, per loan for the day: a redraw (every toggle,
    // every change) then neither works out the plans' months again nor compares them row by row
    // with the ones the paid history was made of.
    return m_store.kept().of<model::loans::KeptLoanRows>().sources(m_store.dayClock());
}

// Fetches the paid history from the given memo and hands it to the overload below, which does the
// actual work. Without a document the memo isn't asked and the records stay empty.
BillsPageData BillsPage::derive(const model::AppData* data, bool showLoans, const model::bills::BillsListOptions& options,
                                std::optional<QString> calendarMonth, const model::loans::LoanRowSources& rows,
                                const model::calendar::Clock& clock, model::bills::KeptBillsHistory& memo,
                                const model::bills::BillBrandLookup& brands)
{
    QList<model::bills::BillsHistoryRecord> records;
    if (data) records = memo.records(*data, showLoans, rows, app::currentCategoryLooks(), brands);
    return derive(data, showLoans, options, std::move(calendarMonth), rows, clock, std::move(records), brands);
}

// Works out everything a redraw shows without touching a widget. Besides its arguments it reads
// only the current language and the category looks. A null document is allowed and leaves the
// bills and records empty, while the months and the current month still come from the clock.
BillsPageData BillsPage::derive(const model::AppData* data, bool showLoans, const model::bills::BillsListOptions& options,
                                std::optional<QString> calendarMonth, const model::loans::LoanRowSources& rows,
                                const model::calendar::Clock& clock, QList<model::bills::BillsHistoryRecord> records,
                                const model::bills::BillBrandLookup& brands)
{
    const auto language = locale::LanguageStore::shared().language();
    BillsPageData d;
    if (data) d.bills = data->bills;
    d.loans = model::bills::billsLoanLists(data, showLoans, rows, clock);
    if (data) d.records = std::move(records);
    d.months = model::bills::billsHistoryMonths(d.records, clock);
    // The first seven characters of a day key serve as the month key, so 2025-03-09 gives 2025-03.
    // The same cut is made where a payment moves the calendar, and both must match the keys in the
    // list of months.
    d.currentMonth = model::calendar::dayKey(clock.today()).left(7);
    // A requested month counts only while the history has it; otherwise the current month is
    // shown. The request itself stays in m_calendarMonth, so it takes effect again if that month
    // comes back.
    d.shownMonth = calendarMonth && d.months.contains(*calendarMonth) ? *calendarMonth : d.currentMonth;
    // indexOf() gives -1 when the shown month is not in the list, which can happen for the current
    // month. Clamping to 0 keeps the index usable for the earlier and later steps.
    d.monthIndex = std::max<int>(0, int(d.months.indexOf(d.shownMonth)));
    // Each bill's current period, worked out once for the calendar and the lists.
    const QList<model::bills::BillPeriod> periods = model::bills::billPeriods(d.bills, clock);
    // The current month is drawn from the live bills and loans, so unpaid ones appear too; any
    // other month is drawn from the paid history alone. Neither call receives the chosen filter,
    // category or day, so the calendar isn't narrowed by them as the lists are.
    if (d.shownMonth == d.currentMonth)
        d.calendarEntries = model::bills::BillsCalendarEntry::currentMonth(d.bills, periods, d.loans.joined(), options.sort,
                                                                           clock, language, app::currentCategoryLooks(), QLocale(), brands);
    else
        d.calendarEntries = model::bills::BillsCalendarEntry::fromRecords(d.records, d.shownMonth, language);
    d.sections = model::bills::billsSections(d.bills, periods, d.loans, options, clock);
    d.hasAnything = model::bills::billsPageHasAnything(d.bills, d.loans);
    // Categories are collected in order of first appearance, bills before loans and without
    // repeats: bills in A, B, A and a loan in C give A, B, C.
    for (const model::Bill& b : d.bills)
        if (!d.categories.contains(b.category)) d.categories.append(b.category);
    for (const model::bills::BillsLoanPayment& p : d.loans.joined())
        if (!d.categories.contains(p.item.category)) d.categories.append(p.item.category);
    // The chosen category stays in the menu even when its last bill has gone, so the menu still
    // has an entry to show as checked.
    if (options.selectedCategory && !d.categories.contains(*options.selectedCategory))
        d.categories.append(*options.selectedCategory);
    return d;
}

// Creates the fixed widgets of the page, mostly without text, and wires their signals. It runs
// once, from the constructor; later redraws fill these widgets, and only the contents of m_body
// are taken apart and rebuilt.
void BillsPage::buildColumns()
{
    auto* columns = new QWidget(this);
    auto* layout = new ui::Columns(T::bills::pageRow, columns);

    // The columns paint nothing of their own: a tile growing by a line repaints what moved, not
    // the whole page.
    columns->setAttribute(Qt::WA_StaticContents);
    auto* side = new QWidget(columns);
    side->setObjectName(QStringLiteral("billsSideColumn"));
    side->setAttribute(Qt::WA_StaticContents);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(T::spacing::block);
    m_calendar = new BillCalendar(side);
    connect(m_calendar, &BillCalendar::previousRequested, this, &BillsPage::showEarlierMonth);
    connect(m_calendar, &BillCalendar::nextRequested, this, &BillsPage::showLaterMonth);
    connect(m_calendar, &BillCalendar::daySelected, this, &BillsPage::selectDay);
    sideLayout->addWidget(m_calendar);
    m_summary = new BillsSummaryTile(m_store, side);
    connect(m_summary, &BillsSummaryTile::periodChosen, this, &BillsPage::setSummaryPeriod);
    sideLayout->addWidget(m_summary);
    m_loans = new LoansTile(side);
    // The loan to focus is set before the page is switched, so it is already in place when the
    // other page comes up.
    connect(m_loans, &LoansTile::loanOpened, this, [this](const QString& id, app::Page page) {
        m_navigation.setFocusLoanID(id);
        m_navigation.showPage(page);
    });
    sideLayout->addWidget(m_loans);
    sideLayout->addStretch(1);

    m_main = new QWidget(columns);
    m_main->setObjectName(QStringLiteral("billsLists"));
    m_main->setAttribute(Qt::WA_StaticContents);
    m_mainLayout = new QVBoxLayout(m_main);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(T::spacing::ml);

    m_header = new QWidget(m_main);
    m_header->setObjectName(QStringLiteral("billsListHeader"));
    m_header->setMinimumHeight(T::bills::headerMinHeight);
    auto* headerColumn = new QVBoxLayout(m_header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(T::spacing::m);
    m_headerTop = new QHBoxLayout;
    m_headerTop->setContentsMargins(0, 0, 0, 0);
    m_headerTop->setSpacing(T::spacing::m);
    headerColumn->addLayout(m_headerTop);
    // This second header row starts out empty and hidden. placeHeaderChips() moves the chips into
    // it when the top row gets too narrow, and the stretch keeps them at the leading edge.
    m_headerChips = new QWidget(m_header);
    auto* chipsRow = new QHBoxLayout(m_headerChips);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    chipsRow->setSpacing(T::spacing::s);
    chipsRow->addStretch(1);
    headerColumn->addWidget(m_headerChips);
    m_headerChips->hide();
    m_headerTitle = new ui::ThemedLabel(QString(), T::typeSize::headline, ui::FontWeight::semibold, T::inkPrimary(),
                                        ui::TextLines::single, m_header);
    m_headerTitle->setObjectName(QStringLiteral("billsListTitle"));
    // The top row's order is title, day chip, category chip, stretch, filter button.
    // placeHeaderChips() puts the chips back at positions 1 and 2, so a widget added before them
    // here means changing those numbers too.
    m_headerTop->addWidget(m_headerTitle);
    m_dayChip = new ui::FilterChip(QString(), m_header);
    m_dayChip->setObjectName(QStringLiteral("billsDayChip"));
    connect(m_dayChip, &QAbstractButton::clicked, this, &BillsPage::clearDay);
    m_headerTop->addWidget(m_dayChip);
    m_categoryChip = new ui::FilterChip(QString(), m_header);
    m_categoryChip->setObjectName(QStringLiteral("billsCategoryChip"));
    connect(m_categoryChip, &QAbstractButton::clicked, this, [this] { setCategory(std::nullopt); });
    m_headerTop->addWidget(m_categoryChip);
    m_headerTop->addStretch(1);
    m_filterMenu = new QMenu(this);
    m_filterMenu->setObjectName(QStringLiteral("billsFilterMenu"));
    m_filterButton = new ui::CapsuleMenu(QString(), m_filterMenu, m_header);
    m_filterButton->setObjectName(QStringLiteral("billsFilter"));
    m_headerTop->addWidget(m_filterButton);
    // The page watches the header's resize events because whether the chips fit beside the title
    // depends on the header's width.
    m_header->installEventFilter(this);
    m_mainLayout->addWidget(m_header);
    // The list has a widget of its own below the header, so rebuilding and fading it leave the
    // header alone.
    m_body = new QWidget(m_main);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(T::spacing::ml);
    m_mainLayout->addWidget(m_body);
    m_listMotion = new ui::Motion(m_body, T::selectionSpring());
    connect(m_listMotion, &ui::Motion::frame, this, &BillsPage::stepListMotion);
    m_mainLayout->addStretch(1);

    layout->addWidget(side);
    layout->addWidget(m_main);
    addContent(columns, 1);
}

void BillsPage::documentChanged()
{
    // A press of the page's own pay button changes the document and ends, in the same turn of the
    // event loop, with a redraw of its own; nothing is painted in between, so the redraw for the
    // change waits for that one (or for the next turn, should the press still be waiting).
    if (m_working.isEmpty()) refresh();
    else refreshSoon();
}

// Asks for one redraw on the next turn of the event loop, however often it is called before then.
// m_refreshPosted prevents a second queued call, and m_refreshDue records that a redraw is still
// wanted. Two calls here followed by a direct refresh() give one redraw: the queued call then
// finds m_refreshDue cleared and does nothing.
void BillsPage::refreshSoon()
{
    m_refreshDue = true;
    if (m_refreshPosted) return;
    m_refreshPosted = true;
    // The call is queued with the page as its context object, so Qt drops it if the page is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPosted = false;
            if (m_refreshDue) refresh();
        },
        Qt::QueuedConnection);
}

model::bills::BillBrandLookup BillsPage::brands() const
{
    return model::bills::BillBrandLookup::kept(m_store.kept().of<model::bills::BillBrandMemo>());
}

// Redraws the whole page from the store and the view state. The derive step has to come first,
// since the calendar, the menus, the header and the list all read m_data.
void BillsPage::refresh()
{
    // Cleared at the start so that a redraw still waiting in the event queue is skipped; a request
    // made while this one runs sets it again.
    m_refreshDue = false;
    const model::AppData* data = m_store.state() ? &*m_store.state() : nullptr;
    const model::calendar::Clock& clock = m_store.dayClock();
    const bool loans = showsLoans();
    // The paid history is kept with the account's document, so a page made again after a change
    // (or a visit after another page's) does not go through years of payments again.
    const model::loans::LoanRowSources rows = loanRows();
    const model::bills::BillBrandLookup brands = this->brands();
    m_data = derive(data, loans, m_options, m_calendarMonth, rows, clock,
                    data ? m_store.kept().of<model::bills::KeptBillsHistory>().records(*data, loans, rows, app::currentCategoryLooks(), brands)
                         : QList<model::bills::BillsHistoryRecord>(),
                    brands);
    // The last two arguments say whether an earlier and a later month exist. Index 0 is the latest
    // month: with three months, index 0 gives earlier true and later false, and index 2 gives the
    // reverse. showEarlierMonth() and showLaterMonth() test the same bounds.
    m_calendar->setMonth(m_data.shownMonth, m_data.currentMonth, clock.today().day(), m_data.calendarEntries,
                         m_options.selectedDueDay, m_data.monthIndex + 1 < m_data.months.size(), m_data.monthIndex > 0);
    m_summary->setSummary(m_data.records, m_data.shownMonth, m_summaryPeriod);
    m_loans->setDocument(data);
    rebuildMenus();
    rebuildHeader();
    rebuildMain();
}

// Empties and refills the three menus in place, as their buttons hold on to the same QMenu
// objects. Clearing a menu also deletes the actions it owns, and their connections go with them,
// so handlers don't pile up over redraws.
void BillsPage::rebuildMenus()
{
    const auto language = locale::LanguageStore::shared().language();
    m_sortMenu->clear();
    for (const model::bills::BillsSort sort : model::bills::kAllBillsSorts) {
        // Qt reads an ampersand in an action's text as a shortcut mark, so titles pass through
        // withoutMnemonics() before they go into a menu.
        QAction* a = m_sortMenu->addAction(ui::withoutMnemonics(model::bills::billsSortTitle(sort, language)));
        a->setCheckable(true);
        a->setChecked(sort == m_options.sort);
        connect(a, &QAction::triggered, this, [this, sort] { setSort(sort); });
    }
    // The button is marked active for any order other than by due date.
    m_sortButton->setActive(m_options.sort != model::bills::BillsSort::dueDate);

    m_categoryMenu->clear();
    m_categoryMenu->addSection(localize(u"spending.groupCategory"));
    QAction* all = m_categoryMenu->addAction(ui::withoutMnemonics(localize(u"assets.allCategories")));
    all->setCheckable(true);
    all->setChecked(!m_options.selectedCategory);
    connect(all, &QAction::triggered, this, [this] { setCategory(std::nullopt); });
    for (const QString& key : m_data.categories) {
        QAction* a = m_categoryMenu->addAction(ui::withoutMnemonics(model::bills::billsCategoryLabel(key, language, app::currentCategoryLooks())));
        a->setCheckable(true);
        // An empty optional equals no key, so with no category chosen only the entry for all
        // categories is checked.
        a->setChecked(m_options.selectedCategory == key);
        connect(a, &QAction::triggered, this, [this, key] { setCategory(key); });
    }
    m_categoryMenu->addSeparator();
    QAction* loans = m_categoryMenu->addAction(ui::withoutMnemonics(localize(u"bills.showLoansInBills")));
    loans->setObjectName(QStringLiteral("billsShowLoans"));
    loans->setCheckable(true);
    // The check mark is set before the signal is connected; the other way round, filling the menu
    // would itself emit toggled and call setShowLoans().
    loans->setChecked(showsLoans());
    connect(loans, &QAction::toggled, this, &BillsPage::setShowLoans);
    // Hiding the loans narrows the page just as a category does, so either one marks the button
    // active.
    m_categoryButton->setActive(m_options.selectedCategory.has_value() || !showsLoans());

    m_filterMenu->clear();
    for (const model::bills::BillsFilter filter : model::bills::kAllBillsFilters) {
        QAction* a = m_filterMenu->addAction(ui::withoutMnemonics(filter == model::bills::BillsFilter::all ? localize(u"mac.allBills")
                                                                               : model::bills::billsFilterTitle(filter, language)));
        a->setCheckable(true);
        a->setChecked(filter == m_options.filter);
        connect(a, &QAction::triggered, this, [this, filter] { setFilter(filter); });
    }
}

QString BillsPage::headerTitle() const { return m_headerTitle->text(); }

// Only reacts to the header's resize and never swallows an event: the base class still gets each
// one and decides the result.
bool BillsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::Resize) placeHeaderChips();
    return PageScaffold::eventFilter(watched, event);
}

void BillsPage::placeHeaderChips()
{
    // One row when title, chips and the paid filter fit side by side (with at least 8 points
    // before the filter); otherwise the chips go to a row of their own under the title.
    int needed = m_headerTitle->sizeHint().width() + 8 + 8 + m_filterButton->sizeHint().width();
    // isHidden() tells whether the chip itself was hidden, even while the page is not on screen.
    // isVisible() would be false for every chip then, and the width would be counted without them.
    for (QWidget* chip : {static_cast<QWidget*>(m_dayChip), static_cast<QWidget*>(m_categoryChip)})
        if (!chip->isHidden()) needed += 8 + chip->sizeHint().width();
    // With both chips hidden there is nothing to move, so the header stays at one row however
    // narrow it gets.
    const bool twoRows = needed > m_header->width() && (!m_dayChip->isHidden() || !m_categoryChip->isHidden());
    if (twoRows == m_headerTwoRows) return;
    // The flag is set before anything moves. Showing or hiding the second row can change the
    // header's height and send another resize event, and that call then ends at the comparison
    // above.
    m_headerTwoRows = twoRows;
    auto* chipsRow = static_cast<QHBoxLayout*>(m_headerChips->layout());
    // Both chips are taken out of both layouts, wherever they are now; removing a widget from a
    // layout that doesn't hold it has no effect. They are then inserted in a fixed order, so the
    // day chip comes first in either arrangement.
    for (QWidget* chip : {static_cast<QWidget*>(m_dayChip), static_cast<QWidget*>(m_categoryChip)}) {
        m_headerTop->removeWidget(chip);
        chipsRow->removeWidget(chip);
    }
    if (twoRows) {
        chipsRow->insertWidget(0, m_dayChip);
        chipsRow->insertWidget(1, m_categoryChip);
    } else {
        m_headerTop->insertWidget(1, m_dayChip);
        m_headerTop->insertWidget(2, m_categoryChip);
    }
    m_headerChips->setVisible(twoRows);
}

// Sets the title, the filter button and the two chips from the options and the derived data. A
// chip's text is only updated while its choice is set, as it is hidden otherwise.
void BillsPage::rebuildHeader()
{
    const auto language = locale::LanguageStore::shared().language();
    switch (m_options.filter) {
    case model::bills::BillsFilter::all: m_headerTitle->setText(localize(u"mac.upcomingBills")); break;
    case model::bills::BillsFilter::unpaid: m_headerTitle->setText(localize(u"bills.needsPaying")); break;
    case model::bills::BillsFilter::paid: m_headerTitle->setText(localize(u"bills.paidThisMonthSection")); break;
    }
    // The header mostly stays as it was across redraws; a title set again would repaint it.
    const QString filterTitle = m_options.filter == model::bills::BillsFilter::all ? localize(u"mac.allBills")
                                                                            : model::bills::billsFilterTitle(m_options.filter, language);
    if (m_filterButton->title() != filterTitle) m_filterButton->setTitle(filterTitle);
    if (m_options.selectedDueDay) {
        double total = 0;
        // Adds up all calendar entries on the chosen day: 40 and 25.50 give 65.50 on the chip. A
        // day without entries yields an empty list and so a total of zero.
        for (const model::bills::BillsCalendarEntry& e : m_data.calendarEntries.value(*m_options.selectedDueDay)) total += e.amount;
        const QString dayTitle =
            model::bills::billDueDateText(model::bills::dateOnDayOfCurrentMonth(*m_options.selectedDueDay, m_store.dayClock()), language) +
            QStringLiteral(" \u00B7 ") + currency::formatMoney(total);
        if (m_dayChip->title() != dayTitle) m_dayChip->setTitle(dayTitle);
    }
    m_dayChip->setVisible(m_options.selectedDueDay.has_value());
    if (m_options.selectedCategory) {
        const QString categoryTitle = model::bills::billsCategoryLabel(*m_options.selectedCategory, language, app::currentCategoryLooks());
        if (m_categoryChip->title() != categoryTitle) m_categoryChip->setTitle(categoryTitle);
        const ui::AdaptiveColor tint = billsPageHex(model::categories::categoryColor(*m_options.selectedCategory, app::currentCategoryLooks()));
        if (m_categoryChip->tint() != tint) m_categoryChip->setTint(tint);
    }
    m_categoryChip->setVisible(m_options.selectedCategory.has_value());
    // Comes last because the fit depends on the texts and on which chips are visible, both of
    // which may just have changed.
    placeHeaderChips();
}

// Rebuilds the list in three stages: decide which widgets can stay, retire the others from the
// layout, then add everything back in order, cards before the rows of other months. It ends in one
// of three pictures: the empty state, the lists, or a line saying that nothing matches.
void BillsPage::rebuildMain()
{
    const model::bills::BillBrandLookup brands = this->brands();
    // The stack is kept across redraws (its unchanged cards with it), and so is the open card;
    // choosing another day starts it afresh with every card closed.
    const bool dayChanged = m_stackDay != m_options.selectedDueDay;
    m_stackDay = m_options.selectedDueDay;
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    const model::AppData* data = m_store.state() ? &*m_store.state() : nullptr;
    const model::calendar::Clock& clock = m_store.dayClock();
    const model::bills::BillsSections& sections = m_data.sections;
    m_emptyShown = !m_data.hasAnything;
    // The rows of other months stay when they would be built the same: a payment marked on a
    // card leaves them as they were, and new rows would repaint them.
    std::optional<OtherMonthsShown> otherShown;
    // Collects what the other-month rows were built from, to be compared with the last set. It
    // stays empty when there are no such rows or the empty state is shown. A new input to those
    // rows has to be added here too, or kept rows would go on showing the old value.
    if (!m_emptyShown && !sections.otherMonthBills.isEmpty()) {
        otherShown = OtherMonthsShown{};
        otherShown->bills = sections.otherMonthBills;
        for (const model::Bill& bill : sections.otherMonthBills) {
            const model::CreditLine* card = model::bills::billPaymentCard(bill, data);
            // Bank and product name are joined with a line break so that the pair compares as one
            // string; a bill without a payment card gives an empty one.
            otherShown->cards.append(card ? card->bankName + u'\n' + card->productName : QString());
            // Amounts are compared as formatted text, so rows are rebuilt when the same number
            // would now be written differently.
            otherShown->amounts.append(currency::formatMoney(bill.amount));
        }
        // The title above these rows has extra space on top only when cards come before it, so the
        // appearance or disappearance of the cards means building it again.
        otherShown->afterCards = !sections.rows.isEmpty();
        // The rows are given the clock, so a new day makes the kept ones out of date even if no
        // bill changed.
        otherShown->today = clock.today();
        otherShown->language = locale::LanguageStore::shared().language();
    }
    // True only if there are rows to show now and an equal set was recorded last time; an empty
    // record never matches.
    const bool keepOthers = otherShown && m_otherShown == otherShown;
    // A kept stack takes its cards while it still lies in the body: a card it shows lays out the
    // page at once, and the body without the stack would collapse the column for that moment,
    // moving (and repainting) everything under it.
    const bool keepStack = m_stack && !m_emptyShown && !sections.rows.isEmpty();
    if (keepStack) {
        QList<BillsPaymentCardEntry> entries;
        for (const model::bills::BillsPayableRow& row : sections.rows)
            entries.append(BillsPaymentCardEntry::of(row, data, m_working.contains(row.id()), clock, brands));
        m_stack->setCards(entries);
        // A selection is cleared only after the new cards are in, and only for a change of day, so
        // a plain redraw leaves the open card open.
        if (dayChanged) m_stack->clearSelection();
    }
    // Kept rows leave the layout before the rest is retired, so the clearing step doesn't come
    // across them. They remain children of m_body and are added again further down.
    if (keepOthers)
        for (QWidget* w : m_otherWidgets) body->removeWidget(w);
    ui::retireLayoutItems(body, ui::RetiredWidgets::stayChildren, m_stack);
    // From here the old stack is held only by this local pointer. It is either handed back to
    // m_stack or dropped, so m_stack never points at a stack on its way out.
    BillsPaymentCardStack* keptStack = m_stack;
    m_stack = nullptr;
    // The stack disappears at once but is deleted later, because a redraw can start inside one of
    // its own signals: a payment recorded without waiting runs on into refresh() while the stack
    // is still emitting. Calling this with no stack left does nothing.
    const auto dropKeptStack = [&keptStack] {
        if (!keptStack) return;
        keptStack->hide();
        keptStack->deleteLater();
        keptStack = nullptr;
    };
    // The widgets in these lists have just been retired, so the pointers must go too. Kept rows
    // need both lists as they are.
    if (!keepOthers) {
        m_otherRows.clear();
        m_otherWidgets.clear();
    }
    m_otherShown = otherShown;
    m_noMatch.clear();

    if (m_emptyShown) {
        // The stack was not retired with the other items, so this branch has to drop it before it
        // returns early.
        dropKeptStack();
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("billsEmptyState"));
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, T::spacing::l, 0, T::spacing::l);
        v->setSpacing(T::spacing::ml);
        v->addWidget(new ui::IconTile(QStringLiteral("calendar.badge.exclamationmark"),
                                      T::coral(), 56, T::iconTile::emptyRadius, content),
                     0, Qt::AlignHCenter);
        auto* title = new ui::ThemedLabel(localize(u"bills.noBillsYet"), T::typeSize::headline, ui::FontWeight::semibold,
                                          T::inkPrimary(), ui::TextLines::single, content);
        title->setAlignment(Qt::AlignCenter);
        v->addWidget(title);
        auto* text = new ui::ThemedLabel(localize(u"bills.emptyBody"), T::typeSize::body, ui::FontWeight::regular,
                                         T::inkTertiary(), ui::TextLines::wrapped, content);
        text->setAlignment(Qt::AlignCenter);
        v->addWidget(text);
        v->addSpacing(T::spacing::xs);
        auto* add = new ui::PNCapsuleButton(localize(u"bills.addBill"), {}, content);
        add->setObjectName(QStringLiteral("billsAddBill"));
        connect(add, &QAbstractButton::clicked, this, [this] { m_navigation.setAddForm(app::AddForm::bill); });
        v->addWidget(add, 0, Qt::AlignHCenter);
        body->addWidget(new ui::Tile(content, T::bills::emptyTilePadding, T::surfaceCard::radius, false, m_body));
        return;
    }

    if (!sections.rows.isEmpty()) {
        if (keepStack) {
            m_stack = keptStack;
            // Giving up the local pointer turns the later dropKeptStack() call into a no-op for a
            // stack that is still in use.
            keptStack = nullptr;
        } else {
            QList<BillsPaymentCardEntry> entries;
            for (const model::bills::BillsPayableRow& row : sections.rows)
                entries.append(BillsPaymentCardEntry::of(row, data, m_working.contains(row.id()), clock, brands));
            m_stack = new BillsPaymentCardStack(entries, m_body);
            // Signals are connected only when a stack is created; a kept stack has its connections
            // already, and connecting again would run each action twice.
            connect(m_stack, &BillsPaymentCardStack::openRequested, this, &BillsPage::openRow);
            connect(m_stack, &BillsPaymentCardStack::togglePaidRequested, this,
                    [this](const model::bills::BillsPayableRow& row) { toggleRow(row); });
            connect(m_stack, &BillsPaymentCardStack::editRequested, this, &BillsPage::editBill);
            connect(m_stack, &BillsPaymentCardStack::deleteRequested, this, &BillsPage::askDelete);
        }
        body->addWidget(m_stack);
    }
    // Takes effect when a stack existed but no payable rows are left, for example after the filter
    // was changed.
    dropKeptStack();
    if (keepOthers) {
        // Adding the kept widgets after the stack restores the order that a fresh build would
        // give.
        for (QWidget* w : m_otherWidgets) body->addWidget(w);
    } else if (!sections.otherMonthBills.isEmpty()) {
        auto* title = new ui::ThemedLabel(localize(u"bills.dueOtherMonths"), T::typeSize::headline, ui::FontWeight::semibold,
                                          T::inkPrimary(), ui::TextLines::single, m_body);
        title->setContentsMargins(0, sections.rows.isEmpty() ? 0 : T::spacing::l, 0, 0);
        body->addWidget(title);
        auto* card = new BillsRowsCard(m_body);
        card->setObjectName(QStringLiteral("billsOtherMonths"));
        for (const model::Bill& bill : sections.otherMonthBills) {
            auto* row = new BillListRow(bill, model::bills::billPaymentCard(bill, data), clock, brands.brandOf(bill), card);
            // Each handler holds its own copy of the bill. The list it comes from belongs to
            // m_data, which the next refresh replaces, while a kept row lives on.
            connect(row, &BillListRow::openRequested, this, [this, bill] { openBill(bill); });
            connect(row, &BillListRow::togglePaidRequested, this, [this, bill] { toggleBill(bill); });
            connect(row, &BillListRow::editRequested, this, [this, bill] { editBill(bill); });
            connect(row, &BillListRow::deleteRequested, this, [this, bill] { askDelete(bill); });
            card->addRow(row);
            m_otherRows.append(row);
        }
        body->addWidget(card);
        // Title and card are remembered as a pair so that a later redraw can take both out of the
        // layout and put them back together.
        m_otherWidgets = {title, card};
    }
    if (sections.rows.isEmpty() && sections.otherMonthBills.isEmpty()) {
        // The message that everything is paid only holds when the unpaid filter is the sole
        // restriction. With the unpaid filter and a category chosen, other categories may still
        // have unpaid bills, so the plain no-match text is used.
        const bool allPaid = m_options.filter == model::bills::BillsFilter::unpaid && !m_options.selectedDueDay &&
                             !m_options.selectedCategory;
        m_noMatch = localize(allPaid ? u"mac.everythingDueMonthPaid" : u"mac.billsNoneMatch");
        auto* text = new ui::ThemedLabel(m_noMatch, T::typeSize::body, ui::FontWeight::regular, T::inkTertiary(),
                                         ui::TextLines::wrapped);
        text->setObjectName(QStringLiteral("billsNoMatch"));
        text->setAlignment(Qt::AlignCenter);
        text->setMinimumHeight(T::bills::noMatchMinHeight);
        body->addWidget(new ui::Tile(text, T::spacing::xl, T::surfaceCard::radius, false, m_body));
    }
}

// ---- View state

void BillsPage::setSort(model::bills::BillsSort sort)
{
    m_options.sort = sort;
    refresh();
}

void BillsPage::setFilter(model::bills::BillsFilter filter)
{
    m_options.filter = filter;
    refresh();
}

void BillsPage::setCategory(std::optional<QString> category)
{
    // The comparison has to come before the move on the next line. Choosing the same category
    // again still refreshes but doesn't start the motion.
    const bool changed = category != m_options.selectedCategory;
    m_options.selectedCategory = std::move(category);
    refresh();
    // The list springs in on the bills of the new choice; what it shows has changed already.
    if (changed && m_listMotion->start()) stepListMotion();
}

// Runs on each frame of the motion and also once at its start. The effect is created on the first
// step and reused until the motion ends.
void BillsPage::stepListMotion()
{
    // The fade lives only while the list moves, so the list at rest is drawn as it always is.
    if (!m_listMotion->isRunning()) {
        // Setting a null effect makes Qt delete the installed one, so there is nothing else to
        // free.
        m_body->setGraphicsEffect(nullptr);
        return;
    }
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_body->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_body);
        m_body->setGraphicsEffect(fade);
    }
    // A spring can run past its target, and opacity is only defined from 0 to 1: a progress of
    // 1.04 is drawn as 1.
    fade->setOpacity(std::clamp(m_listMotion->progress(), 0.0, 1.0));
}

// The setting must be written before the refresh, which reads it back through showsLoans(). An
// unchanged value ends here without a redraw.
void BillsPage::setShowLoans(bool shown)
{
    if (shown == showsLoans()) return;
    model::bills::setShowLoansInBills(platform::UserDefaults::standard(), shown);
    refresh();
}

// Works as a toggle: pressing 14 selects day 14, pressing it again clears the choice, and pressing
// 15 instead moves it. With nothing selected, the empty optional differs from every day, so the
// first press always selects.
void BillsPage::selectDay(int day)
{
    const bool selecting = m_options.selectedDueDay != day;
    m_options.selectedDueDay = selecting ? std::optional<int>(day) : std::nullopt;
    refresh();
    // Scrolling follows the refresh, so the header already shows the new day, and clearing a day
    // leaves the scroll position alone.
    if (selecting && scrollArea()) scrollArea()->ensureWidgetVisible(m_header, 0, 0);
}

void BillsPage::clearDay()
{
    m_options.selectedDueDay.reset();
    refresh();
}

// Months run from the latest to the earliest, so going back in time raises the index: from index 1
// of 2025-03, 2025-02, 2025-01 it moves to 2025-01. A chosen day is dropped, since it belonged to
// the month being left.
void BillsPage::showEarlierMonth()
{
    if (m_data.monthIndex + 1 >= m_data.months.size()) return;
    m_options.selectedDueDay.reset();
    m_calendarMonth = m_data.months[m_data.monthIndex + 1];
    refresh();
}

void BillsPage::showLaterMonth()
{
    // The first test stops at the latest month, where the index is 0; the second keeps the step
    // within the list.
    if (m_data.monthIndex - 1 < 0 || m_data.monthIndex - 1 >= m_data.months.size()) return;
    m_options.selectedDueDay.reset();
    m_calendarMonth = m_data.months[m_data.monthIndex - 1];
    refresh();
}

void BillsPage::setSummaryPeriod(model::bills::BillsDonutPeriod period)
{
    m_summaryPeriod = period;
    refresh();
}

// ---- Actions

QCoro::Task<> BillsPage::toggleRow(model::bills::BillsPayableRow row)
{
    if (const model::Bill* bill = row.bill()) {
        model::Bill b = *bill;
        co_await toggleBill(std::move(b));
    } else if (const model::bills::BillsLoanPayment* loan = row.loan()) {
        model::bills::BillsLoanPayment p = *loan;
        co_await toggleLoan(std::move(p));
    }
}

// Marks the bill as being worked on, has the payment recorded, then redraws. The page may be
// destroyed during the wait, so nothing of it is touched afterwards until the guarded pointer has
// been checked.
QCoro::Task<> BillsPage::toggleBill(model::Bill bill)
{
    // The card list looks up m_working by row.id(), so this prefix and the row's id must keep the
    // same form. A bill with id 7 is held as bill-7, apart from a loan with the same id.
    const QString key = QStringLiteral("bill-") + bill.id;
    if (m_working.contains(key)) co_return;
    QPointer<BillsPage> self(this);
    // The key goes in before the payment starts, because the document change it causes may arrive
    // during the call, and documentChanged() decides by this set whether to wait.
    m_working.insert(key);
    // Turns the calendar to the month in which the bill falls due: a due date of 2025-04-02 asks
    // for 2025-04. If the history doesn't have that month, derive() shows the current one.
    m_calendarMonth = model::calendar::dayKey(model::bills::billPeriod(bill, m_store.dayClock()).due).left(7);
    // The card shows as working only if the payment is still being written when the event loop
    // next comes round; a payment done at once is drawn once, paid.
    refreshSoon();
    // The bill goes as the page showed it, so a period a sync already marked stays as it is.
    co_await m_bills.recordBillPayment(bill);
    if (!self) co_return;
    // The key is removed before the redraw, as the cards are drawn as working or not from this
    // set.
    m_working.remove(key);
    refresh();
}

// Follows the same course as toggleBill(), with a key of its own kind. A mortgage row goes to one
// action and an installment row to another; if both are set, the mortgage row is used.
QCoro::Task<> BillsPage::toggleLoan(model::bills::BillsLoanPayment payment)
{
    const QString key = QStringLiteral("loan-") + payment.item.id;
    // A payment with neither row has nothing to record. It ends before the key is added, so
    // nothing is left marked as working.
    if (!payment.mortgageRowId && !payment.installmentRow) co_return;
    if (m_working.contains(key)) co_return;
    QPointer<BillsPage> self(this);
    m_working.insert(key);
    // Without a row date the calendar stays on the month it was showing.
    if (payment.rowDate) m_calendarMonth = payment.rowDate->left(7);
    refreshSoon();
    if (payment.mortgageRowId) {
        const QString rowId = *payment.mortgageRowId;
        const QString loanId = payment.loanId;
        // The month goes as the page showed it, so a month a sync already settled stays as it is.
        co_await m_loanActions.recordMortgagePayment(rowId, payment.isPaid, loanId);
    } else {
        const model::loans::InstallmentMonthlyRow row = *payment.installmentRow;
        const QString loanId = payment.loanId;
        co_await m_loanActions.recordInstallmentPayment(row, loanId);
    }
    if (!self) co_return;
    m_working.remove(key);
    refresh();
}

// A bill opens its detail sheet on this page, while a loan leads to the page for its kind, with
// the loan set as the one to focus before the switch.
void BillsPage::openRow(const model::bills::BillsPayableRow& row)
{
    if (const model::Bill* bill = row.bill()) {
        openBill(*bill);
    } else if (const model::bills::BillsLoanPayment* loan = row.loan()) {
        m_navigation.setFocusLoanID(loan->loanId);
        m_navigation.showPage(loan->kind == model::bills::BillsLoanPayment::Kind::mortgage ? app::Page::loans : app::Page::installments);
    }
}

// While m_detail is set a further request is ignored, so a second press doesn't open a second
// sheet. The sheet is given the bill's id and not the bill, along with two callbacks for paying
// and deleting.
void BillsPage::openBill(const model::Bill& bill)
{
    if (m_detail) return;
    QPointer<BillsPage> self(this);
    // This lambda is not a coroutine itself: it only returns the task of another function. Its
    // captures are therefore used up before any wait, and the bill travels on as a parameter in
    // that function's frame.
    BillAction toggle = [self](model::Bill b) -> QCoro::Task<> {
        return self ? self->toggleBill(std::move(b)) : noBillsPageAction(std::move(b));
    };
    // Captures the events object and the bill actions but not the page, so a deletion confirmed in
    // the sheet doesn't depend on the page still being there.
    BillAction remove = [app = m_app, &bills = m_bills](model::Bill b) -> QCoro::Task<> {
        return deleteBillThrough(app, bills, std::move(b));
    };
    m_detail = makeBillDetailSheet(this, m_bills, m_store, m_cards, bill.id, std::move(toggle), std::move(remove));
    presentSheet(m_detail);
}

// As with the detail sheet, only one form is open at a time, and a request made meanwhile is
// dropped.
void BillsPage::editBill(const model::Bill& bill)
{
    if (m_form) return;
    m_form = makeBillFormSheet(this, m_bills, m_store, m_cards, bill);
    presentSheet(m_form);
}

// Asks first and deletes only from the button handler. open() returns at once, so the handler
// keeps its own copy of the bill; the reference passed in may be gone by the time a button is
// pressed.
void BillsPage::askDelete(const model::Bill& bill)
{
    const auto confirmation = ui::makeDeleteConfirmation(this, localize(u"bills.deleteConfirm"),
                                                          localize(u"bills.deleteMessage"), localize(u"common.delete"));
    QMessageBox* box = confirmation.box;
    QPushButton* remove = confirmation.remove;
    box->setObjectName(QStringLiteral("billDeleteConfirmation"));
    connect(box, &QMessageBox::buttonClicked, this, [app = m_app, &bills = m_bills, remove, bill](QAbstractButton* button) {
        // Only the delete button leads to a deletion; any other button just closes the box. The
        // events pointer is checked here as well before the actions are used.
        if (button == static_cast<QAbstractButton*>(remove) && app) bills.deleteBill(bill);
    });
    box->open();
}

}  // namespace pennrook::features::bills

#include "moc_BillsPage.cpp"
