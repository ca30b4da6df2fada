// What the user does on the transactions page: the period and the history's choices, the changes to
// the document and the sheets the page opens.

#include "features/transactions/TransactionsPage.h"

#include "interface/CurrentChoices.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/CategoryActions.h"
#include "interface/SessionState.h"
#include "interface/TransactionActions.h"
#include "interface/WindowNavigation.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/transactions/CategoryDonutChart.h"
#include "features/transactions/SpendingHeatmapView.h"
#include "ui/page/TransactionFormParts.h"
#include "features/transactions/TransactionSheets.h"
#include "features/transactions/TransactionsHistoryList.h"
#include "features/transactions/TransactionsPageParts.h"
#include "platform/SoftAssert.h"
#include "ui/page/SheetHost.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CategoryServices.h"
#include "ui/page/services/SpendingServices.h"
#include "model/cards/KeptLineFigures.h"
#include "model/categories/CategoryStyle.h"
#include "model/spending/KeptSpending.h"
#include "model/currency/CurrencyLists.h"
#include "model/transactions/TransactionTexts.h"
#include "platform/UserDefaults.h"
#include "interface/DocumentView.h"
#include "interface/LocalAccountData.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/FilterChip.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/SearchCapsule.h"
#include "ui/entry/EntryFields.h"
#include "ui/DesignTokens.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "locale/FigureTexts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;

using locale::localize;
using model::spending::SpendingDisplayEntry;
using model::SpendingType;
namespace TP = model::transactions;

// ---- Period

void TransactionsPage::clearPerPeriodState()
{
    // The search text, the grouping and the sort are not touched here, so they carry over from one
    // period to the next.
    m_selectedDay.reset();
    m_heatmapEnd.reset();
    m_selectedCategory.reset();
    m_expanded.clear();
    m_showAllIn.clear();
    m_dayLimit = TP::kDayLimit;
}

// Moves the page to another period. A null key names no period and leaves the choice to
// TP::shownPeriodKey when the page data is next built.
void TransactionsPage::selectPeriod(const std::optional<QString>& key)
{
    // The old choices have to go before the navigation changes, because that change refreshes the
    // page at once and the refresh would still read a day or category of the period being left.
    clearPerPeriodState();
    // Compared before the key is set, since afterwards the two are equal. With an unchanged key
    // nothing notifies, and the page has to refresh itself to show the cleared choices.
    const bool changes = m_app.navigation().spendingPeriod() != key;
    m_app.navigation().setSpendingPeriod(key);  // notifies (and so refreshes) only when it changed
    if (!changes) refresh();
}

void TransactionsPage::choosePeriodType(TxPeriodType type)
{
    if (type == periodType()) return;
    // The type lives in the user defaults, not in a member, so it is written before selectPeriod
    // sets off a refresh that reads it. The period key is dropped because a key of the old type,
    // such as a month, does not name a quarter or a year.
    platform::UserDefaults::standard().setString(TP::kPeriodTypeKey, TP::rawValue(type));
    selectPeriod(std::nullopt);
}

void TransactionsPage::goPrevious()
{
    // An empty step means the listed periods end here, and the call does nothing.
    if (m_data.steps.previous) selectPeriod(*m_data.steps.previous);
}

void TransactionsPage::goNext()
{
    if (m_data.steps.next) selectPeriod(*m_data.steps.next);
}

void TransactionsPage::setType(SpendingType type)
{
    if (type == m_type) return;
    m_type = type;
    // The day, the category and the opened groups were picked among the other type's entries, so
    // they go. The heat map's window and the day limit stay, unlike in clearPerPeriodState.
    m_selectedDay.reset();
    m_selectedCategory.reset();
    m_expanded.clear();
    m_showAllIn.clear();
    refresh();
}

void TransactionsPage::setChartMode(const QString& mode)
{
    if (mode == chartMode()) return;
    platform::UserDefaults::standard().setString(TP::kChartModeKey, mode);
    // Day and category are picked in the charts, so a choice made in one chart does not go on
    // narrowing the history under the other.
    m_selectedDay.reset();
    m_selectedCategory.reset();
    refresh();
}

// Picks a day in the heat map, or drops it when the same day is picked again. In both cases the
// page moves to the period that holds the day.
void TransactionsPage::selectHeatmapDay(const QString& day, const QString& windowEnd)
{
    m_heatmapEnd = windowEnd;
    m_selectedDay = m_selectedDay == day ? std::nullopt : std::optional<QString>(day);
    m_selectedCategory.reset();
    const std::optional<QString> period = TP::periodKeyForDay(periodType(), day);
    // The key is set on the navigation directly: going through selectPeriod would clear the day
    // and the window end stored just above.
    if (m_app.navigation().spendingPeriod() != period) m_app.navigation().setSpendingPeriod(period);  // refreshes
    else refresh();
}

void TransactionsPage::selectHeatmapMonth(const QString& month, const QString& windowEnd)
{
    // The key is worked out from a day, so the month is given its first one: "2025-03" becomes
    // "2025-03-01".
    const QString key = TP::periodKeyForDay(periodType(), month + QStringLiteral("-01"));
    clearPerPeriodState();
    // Has to follow clearPerPeriodState, which resets the window end. Set earlier it would be
    // lost, and the heat map would fall back to a window derived from the period.
    m_heatmapEnd = windowEnd;
    if (m_app.navigation().spendingPeriod() != key) m_app.navigation().setSpendingPeriod(key);
    else refresh();
}

// ---- History

void TransactionsPage::setSearch(const QString& search)
{
    // This check also ends a round trip: m_search is assigned before the capsule gets the text, so
    // if the capsule reports that text back here, the second call returns at once.
    if (search == m_search) return;
    m_search = search;
    m_searchCapsule->setText(search);
    refreshHistory();
}

void TransactionsPage::setGrouping(HistoryGrouping grouping)
{
    if (grouping == m_grouping) return;
    m_grouping = grouping;
    refreshHistory();
}

void TransactionsPage::setSort(HistorySort sort)
{
    if (sort == m_sort) return;
    m_sort = sort;
    refreshHistory();
}

void TransactionsPage::selectCategory(const std::optional<QString>& category)
{
    if (category == m_selectedCategory) return;
    m_selectedCategory = category;
    // Only the history is refreshed below, not the chart, so the donut has to be told of the
    // selection itself.
    m_donut->setSelected(category);
    refreshHistory();
}

// A show-all changes which rows of the shown groups are drawn, never the groups themselves.
void TransactionsPage::showAllDays()
{
    // Stays lifted until clearPerPeriodState puts kDayLimit back.
    m_dayLimit = TP::kNoDayLimit;
    refreshHistoryItems();
}

void TransactionsPage::showAllInDay(const QString& day)
{
    // Days and category groups share the one set m_showAllIn. A day goes in under the key
    // dayShowAllKey makes for it, a category under its own key, so look-ups have to build the
    // day's key the same way.
    m_showAllIn.insert(TP::dayShowAllKey(day));
    refreshHistoryItems();
}

void TransactionsPage::showAllInCategory(const QString& key)
{
    m_showAllIn.insert(key);
    refreshHistoryItems();
}

void TransactionsPage::toggleCategoryGroup(const QString& key)
{
    // A press on the selected category's header undoes the selection and the expansion in one go.
    // If "food" is both selected and expanded, one press clears both, and the next press expands
    // it again. Without the removal the group would still count as expanded after the selection is
    // gone.
    if (m_selectedCategory == key) {
        m_selectedCategory.reset();
        m_expanded.remove(key);
        m_donut->setSelected(std::nullopt);
    } else if (m_expanded.contains(key)) {
        m_expanded.remove(key);
    } else {
        m_expanded.insert(key);
    }
    refreshHistory();
}

void TransactionsPage::showCategoryDetails(const QString& key) { m_app.navigation().setSheet(app::SheetRoute::budgetCategory(key)); }

namespace {

// Names an entry for the sheets: a card entry by its line and transaction ids, a manual one by its
// own id. runDelete makes the same choice, so the two have to stay in step.
model::transactions::TransactionTarget targetOf(const SpendingDisplayEntry& e)
{
    const SpendingDisplayEntry::Source source = e.source();
    return source.isCard ? model::transactions::TransactionTarget::card(source.lineId, source.transactionId)
                         : model::transactions::TransactionTarget::manual(e.id());
}

}  // namespace

void TransactionsPage::openTransaction(const SpendingDisplayEntry& entry)
{
    m_app.navigation().setSheet(app::SheetRoute::transaction(targetOf(entry)));
}

void TransactionsPage::editTransaction(const SpendingDisplayEntry& entry)
{
    m_app.navigation().setSheet(app::SheetRoute::editTransaction(targetOf(entry)));
}

void TransactionsPage::onHistoryClicked(int row, bool onTile)
{
    using Kind = TransactionsHistoryModel::Kind;
    // A click can arrive with a row the model does not have, such as -1, and is dropped before the
    // model is asked about it.
    if (row < 0 || row >= m_historyModel->rowCount()) return;
    switch (m_historyModel->kind(row)) {
    case Kind::dayRow:
    // The entry and the groups below are dereferenced unchecked, so the model must hand out an
    // entry for both row kinds and a group for the show-all and header kinds.
    case Kind::categoryRow: openTransaction(*m_historyModel->entry(row)); break;
    case Kind::dayShowAll: showAllInDay(m_historyModel->dayGroup(row)->key); break;
    case Kind::showAllDays: showAllDays(); break;
    case Kind::categoryShowAll: showAllInCategory(m_historyModel->categoryGroup(row)->id); break;
    case Kind::categoryHeader:
        // Only expense categories open the budget sheet from their tile. For income the tile acts
        // like the rest of the header and toggles the group.
        if (onTile && m_type == SpendingType::expense) showCategoryDetails(m_historyModel->categoryGroup(row)->id);
        else toggleCategoryGroup(m_historyModel->categoryGroup(row)->id);
        break;
    // These kinds are listed instead of using a default, so a compiler that warns about unhandled
    // enum values can point out a new kind here.
    case Kind::empty:
    case Kind::dayHeading: break;
    }
}

void TransactionsPage::onHistoryContextMenu(const QPoint& pos)
{
    // indexAt takes the viewport's coordinates, and so does the mapping to the screen below.
    const QModelIndex index = m_historyView->indexAt(pos);
    if (!index.isValid()) return;
    QMenu* menu = nullptr;
    // Rows without an entry give null here. Of those, only a category header has a menu; the
    // others leave the pointer null and show nothing.
    if (const SpendingDisplayEntry* e = m_historyModel->entry(index.row())) menu = rowMenu(*e, this);
    else if (m_historyModel->kind(index.row()) == TransactionsHistoryModel::Kind::categoryHeader)
        menu = groupMenu(m_historyModel->categoryGroup(index.row())->id, this);
    if (!menu) return;
    // popup returns while the menu is still open, so the menu has to delete itself. Otherwise one
    // menu per right-click would stay alive as a child of the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_historyView->viewport()->mapToGlobal(pos));
}

QMenu* TransactionsPage::rowMenu(const SpendingDisplayEntry& entry, QWidget* parent)
{
    // Every entry gets the same five items, a partner's as well as one's own: the operations decide,
    // and a write the household refuses comes back as the save error.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowMenu"));
    const QString label = model::categories::categoryStyle(entry.type, entry.category(), locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label;
    // Read once for both the wording and the action, so the item does what its text says: "don't
    // count" passes false, "count" passes true.
    const bool counted = m_historyModel->isCounted(entry.type, entry.category());
    // The actions below capture the entry by value. The reference may point into the history
    // model, whose rows can be replaced by a refresh while the menu is open.
    menu->addAction(ui::withoutMnemonics(localize(u"spending.transactionDetail")), this, [this, entry] { openTransaction(entry); })
        ->setObjectName(QStringLiteral("open"));
    menu->addAction(ui::withoutMnemonics(localize(u"spending.edit")), this, [this, entry] { editTransaction(entry); })
        ->setObjectName(QStringLiteral("edit"));
    // Qt reads a single & in an action's text as a shortcut mark, so the text is cleaned after the
    // category's label is filled in, which covers an & in the label too.
    menu->addAction(ui::withoutMnemonics(localize(counted ? u"mac.transactionsDontCountNamed" : u"mac.transactionsCountNamed",
                             {{u"category", label}})),
                    this, [this, entry, counted] { setRowCategoryCounted(entry, !counted); })
        ->setObjectName(QStringLiteral("count"));
    menu->addSeparator();
    menu->addAction(ui::withoutMnemonics(localize(u"spending.delete")), this, [this, entry] { askDelete(entry); })
        ->setObjectName(QStringLiteral("delete"));
    return menu;
}

QMenu* TransactionsPage::groupMenu(const QString& key, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("groupMenu"));
    // A group's key alone does not say whether it is income or expense, so the page's current type
    // goes with it.
    const bool counted = m_historyModel->isCounted(m_type, key);
    menu->addAction(ui::withoutMnemonics(localize(counted ? u"spending.dontCountCategory" : u"spending.countCategory")), this,
                    [this, key, counted] { setGroupCounted(key, !counted); })
        ->setObjectName(QStringLiteral("count"));
    menu->addAction(ui::withoutMnemonics(localize(u"spending.manageCategoryFilter")), this, &TransactionsPage::openCategoryFilter)
        ->setObjectName(QStringLiteral("manage"));
    return menu;
}

// ---- Document changes

void TransactionsPage::setRowCategoryCounted(const SpendingDisplayEntry& entry, bool counted)
{
    // The returned task is dropped: a QCoro task starts when called and runs on to its end without
    // anyone holding it.
    runSetCounted(entry.category(), entry.type, counted);
}

void TransactionsPage::setGroupCounted(const QString& key, bool counted) { runSetCounted(key, m_type, counted); }

void TransactionsPage::countAgain()
{
    // Nothing is left out, so no change to the document is started.
    if (m_data.figures.notCounted.categories.isEmpty()) return;
    runCountAgain(m_data.figures.notCounted.categories, m_type);
}

// The parameters are values because the coroutine outlives the call that started it; a reference
// to the caller's key could dangle after the first suspension.
QCoro::Task<> TransactionsPage::runSetCounted(QString category, SpendingType type, bool counted)
{
    app::CategoryActions& categories = m_app.categories();
    // Nothing of the page is read after this point, so the page may be gone when the change
    // completes. Code added below the co_await would need a guard such as a QPointer.
    co_await categories.setCategoryCounted(std::move(category), type, counted);
}

QCoro::Task<> TransactionsPage::runCountAgain(QStringList categories, SpendingType type)
{
    app::CategoryActions& actions = m_app.categories();
    co_await actions.countCategoriesAgain(QList<QString>(categories), type);
}

void TransactionsPage::askDelete(const SpendingDisplayEntry& entry)
{
    m_confirmDelete = entry;
    // A second request replaces the entry and drops the earlier box. The QPointer turns null when
    // a box is destroyed, so this never reaches a dead one.
    if (m_confirmation) m_confirmation->deleteLater();
    const auto [box, remove] = ui::makeTransactionDeleteConfirmation(window());
    QPointer<TransactionsPage> self(this);
    connect(box, &QMessageBox::buttonClicked, this, [self, remove](QAbstractButton* button) {
        if (!self) return;
        if (button == static_cast<QAbstractButton*>(remove)) self->confirmDeletion();
        else self->cancelDeletion();
    });
    // Covers a box dismissed without a choice. It may also run after a button's handler, where the
    // entry has already been taken out and the reset changes nothing.
    connect(box, &QDialog::rejected, this, [self] {
        if (self) self->m_confirmDelete.reset();
    });
    m_confirmation = box;
    // open shows the box and returns at once, so the answer arrives only through the connections
    // above, which have to be made first.
    box->open();
}

void TransactionsPage::cancelDeletion() { m_confirmDelete.reset(); }

void TransactionsPage::confirmDeletion()
{
    // With no entry waiting the call does nothing, so a repeated confirmation cannot delete twice.
    if (!m_confirmDelete) return;
    // A copy, because the reset on the next line destroys the entry inside the optional.
    const SpendingDisplayEntry entry = *m_confirmDelete;
    m_confirmDelete.reset();
    runDelete(entry);
}

QCoro::Task<> TransactionsPage::runDelete(SpendingDisplayEntry entry)
{
    app::TransactionActions& transactions = m_app.transactions();
    const SpendingDisplayEntry::Source source = entry.source();
    const model::transactions::TransactionTarget target = source.isCard
                                                ? model::transactions::TransactionTarget::card(source.lineId, source.transactionId)
                                                : model::transactions::TransactionTarget::manual(entry.id());
    co_await transactions.deleteDisplayedEntry(target);
}

// ---- Sheets

void TransactionsPage::openCategoryFilter()
{
    // The period's entries go in with both income and expense, whatever type the page shows;
    // m_type is passed separately.
    QList<model::categories::CategoryFilterEntry> period;
    for (const SpendingDisplayEntry& e : m_data.figures.periodAll) period.append({e.type, e.category(), e.amount});
    // The list of all entries is built only when the sheet asks for it, which may be after the
    // store is gone. The pointer is then null and the list comes back empty.
    QPointer<app::DocumentView> store(&m_store);
    auto all = [store] {
        QList<model::categories::CategoryFilterEntry> out;
        if (!store) return out;
        const auto rows = store->kept().of<model::spending::KeptSpending>().display(store->state(),
                                                                                 currency::FxContext::shared().snapshot());
        for (const SpendingDisplayEntry& e : rows) out.append({e.type, e.category(), e.amount});
        return out;
    };
    const CategoryServices* categories = m_app.services().categories();
    // Without the category services the method returns here.
    PENNROOK_ASSERT(categories, return);
    QDialog* sheet = categories->filterSheet(m_app, period, all, TP::periodLabel(periodType(), m_data.periodKey), m_type, window());
    if (!sheet) return;
    sheet->setObjectName(QStringLiteral("categoryFilterSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presentSheet(sheet);
}

void TransactionsPage::openComparison()
{
    // The comparison is with the next older period in the page's list. When there is none, the
    // entries stay empty and the label is left unset, and the comparison still opens.
    const std::optional<QString> previous = TP::olderListedKey(m_data.periodKeys, m_data.periodKey);
    QList<SpendingDisplayEntry> previousEntries;
    if (previous)
        previousEntries = m_store.kept().of<model::spending::KeptSpending>().slice(
            m_store.state(), currency::FxContext::shared().snapshot(),
            {TP::monthKeys(periodType(), *previous), std::nullopt, m_type, true});
    ComparisonLabels labels{TP::periodLabel(periodType(), m_data.periodKey), versusTitle(periodType()),
                                      previous ? std::optional<QString>(TP::periodLabel(periodType(), *previous))
                                               : std::nullopt};
    const SpendingServices* spending = m_app.services().spending();
    PENNROOK_ASSERT(spending, return);
    spending->openComparison(m_app, m_data.figures.countedEntries, previousEntries, m_type, std::move(labels), this);
}

}  // namespace pennrook::features::transactions
