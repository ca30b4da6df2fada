// The transactions page drawn again from the document and its own choices: the header, the chart,
// the currency tiles, the chips and the history.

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

namespace {

QString typeTitle(SpendingType type)
{
    return localize(type == SpendingType::income ? u"spending.incomeType" : u"spending.expenseType");
}

// Labels the "view by" choices in the period menu. The switch has no default, so a compiler that
// warns about unhandled enumerators can point here when a period type is added; the back button's
// title below works the same way.
QString periodTypeTitle(TP::TxPeriodType type)
{
    switch (type) {
    case TP::TxPeriodType::month: return localize(u"spending.periodMonth");
    case TP::TxPeriodType::quarter: return localize(u"spending.periodQuarter");
    case TP::TxPeriodType::year: return localize(u"spending.periodYear");
    }
    // Reached only by a value outside the three cases above; the menu item would then have an
    // empty title.
    return {};
}

QString currentPeriodTitle(TP::TxPeriodType type)
{
    switch (type) {
    case TP::TxPeriodType::month: return localize(u"spending.thisMonth");
    case TP::TxPeriodType::quarter: return localize(u"spending.thisQuarter");
    case TP::TxPeriodType::year: return localize(u"spending.thisYear");
    }
    return {};
}

}  // namespace
// ---- Refreshing

void TransactionsPage::refresh()
{
    // Comes first because the header, chart, currency and history steps below read m_data and none
    // of them computes it again. Calling one of them alone redraws from the data of the last full
    // refresh.
    m_data = pageData(m_store, pageState());
    m_historyRows.reset();  // the period's entries may differ, or the language or a category's label
    // An empty title never equals a built one, which holds at least the separator dot, so
    // refreshHistoryMenu() is bound to fill its menu again, in the present language.
    m_historyMenuTitle.clear();
    refreshHeader();
    refreshChart();

    // Not-counted notice.
    const TP::NotCounted& notCounted = m_data.figures.notCounted;
    // With nothing left out the notice is only hidden and keeps its old texts; they are set again
    // before it is next shown.
    if (notCounted.categories.isEmpty()) {
        m_notice->hide();
    } else {
        // A single category is named by its label, while two or more are only counted: one key
        // gives that category's name, three keys give the count 3. Taking first() is fine here
        // because the empty list was handled above.
        const QString title =
            notCounted.categories.size() == 1
                ? localize(u"spending.categoryNotCountedOne",
                           {{u"category", model::categories::categoryStyle(m_type, notCounted.categories.first(), locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label}})
                : localize(u"spending.categoryNotCountedOther", {{u"count", qint64(notCounted.categories.size())}});
        m_notice->setNotice(title, currency::formatMoney(notCounted.total));
        m_notice->show();
    }

    m_summary->setFigures(m_data.figures.todayTotal, m_data.figures.average, m_data.figures.change, versusTitle(periodType()));
    refreshCurrency();
    m_bars->setBars(m_data.figures.bars);
    refreshHistory();
}

void TransactionsPage::refreshHeader()
{
    // Read once, so that the label, the menu's ticks, the comparison with the kept menu type and
    // the back button all speak of the same period type.
    const TP::TxPeriodType pt = periodType();
    const QString label = TP::periodLabel(pt, m_data.periodKey);
    m_navigator->setTitle(label);
    m_navigator->setCanGoForward(m_data.steps.canGoForward());
    m_periodButton->setTitle(label);
    // A switch within the same listed periods only moves the tick; the items are made again when
    // the periods, their type or the language change.
    const QList<QAction*> actions = m_periodMenu->actions();
    const int language = locale::LanguageStore::shared().language().index();
    if (m_periodMenuKeys == m_data.periodKeys && m_periodMenuType == pt && m_periodMenuLanguage == language &&
        !actions.isEmpty()) {
        // Only the period items carry data, their period key. Section headings, the separator and
        // the "view by" choices have none and are passed over, so the tick on the period type
        // stays as it was.
        for (QAction* a : actions)
            if (a->data().isValid()) a->setChecked(a->data().toString() == m_data.periodKey);
    } else {
        // Clearing also deletes the actions the menu owns, so no pointer to an old item may be
        // kept across this call.
        m_periodMenu->clear();
        m_periodMenu->addSection(localize(u"spending.viewByLabel"));
        for (const TP::TxPeriodType t : TP::allPeriodTypes())
            ui::addMenuChoice(m_periodMenu, periodTypeTitle(t), t == pt, [this, t] { choosePeriodType(t); });
        m_periodMenu->addSeparator();
        // The key is both captured for the click and stored as the item's data; without the stored
        // key, the shorter path above could not find the item whose tick has to move.
        for (const QString& key : m_data.periodKeys)
            ui::addMenuChoice(m_periodMenu, TP::periodLabel(pt, key), key == m_data.periodKey,
                              [this, key] { selectPeriod(key); })
                ->setData(key);
        // These three values describe the menu as just filled. They must be updated together with
        // it, or the next refresh would compare against a menu that is no longer there.
        m_periodMenuKeys = m_data.periodKeys;
        m_periodMenuType = pt;
        m_periodMenuLanguage = language;
    }

    // A chosen day counts as being away even inside the current period: with this month shown and
    // one of its days selected, the button still appears, offering the way back to the whole
    // month.
    const bool away = m_data.periodKey != TP::periodKeyForDay(pt, m_data.today) || m_selectedDay.has_value();
    m_backToCurrent->setTitle(currentPeriodTitle(pt));
    m_backToCurrent->setVisible(away);

    m_typeMenu->setTitle(typeTitle(m_type));
    // Filled again on each refresh without a comparison like the period menu's, since it holds
    // just two items; this also renews their language and tick.
    m_typeMenuList->clear();
    for (const SpendingType t : {SpendingType::expense, SpendingType::income})
        ui::addMenuChoice(m_typeMenuList, typeTitle(t), t == m_type, [this, t] { setType(t); });
    m_filterDot->setVisible(m_data.hasExcludedCategories());
    m_searchCapsule->setPrompt(localize(u"cards.searchTransactionsPlaceholder"));
    m_chartSwitch->setSelection(chartMode() == TP::kChartHeatmap ? 1 : 0);
}

// Shows exactly one of three views: the heat map in heat map mode, otherwise the donut if there
// are category totals, otherwise the empty text. The biggest category row follows the totals
// alone, so it can stand under the heat map too.
void TransactionsPage::refreshChart()
{
    const bool heat = chartMode() == TP::kChartHeatmap;
    const bool hasTotals = !m_data.figures.categoryTotals.isEmpty();
    m_headline->setVisible(heat);
    m_heatmap->setVisible(heat);
    m_donut->setVisible(!heat && hasTotals);
    m_chartEmpty->setVisible(!heat && !hasTotals);
    if (heat) {
        m_headline->setTexts(localize(m_type == SpendingType::income ? u"spending.totalIncome" : u"spending.totalExpenses"),
                             currency::formatMoney(m_data.figures.total));
        m_heatmap->setHeatmap(m_store.kept().of<model::spending::KeptSpending>().heatmap(
                                  m_store.state(), currency::FxContext::shared().snapshot(),
                                  {m_type, m_data.heatmapEnd, m_data.today}),
                              m_type);
        m_heatmap->setSelectedDay(m_selectedDay);
        m_heatmap->setHighlighted(QSet<QString>(m_data.periodMonths.cbegin(), m_data.periodMonths.cend()));
        // Copied into the handlers below so that a click is read against the window that was
        // drawn, not against whatever m_data holds by then.
        const QString windowEnd = m_data.heatmapEnd;
        // The handlers are connected anew on each heat map refresh, so the old ones must go first;
        // otherwise, after three refreshes, one click would run the selection three times, partly
        // with older window ends. This cuts every connection from the heat map to this page, so
        // one made elsewhere would have to be made again here.
        disconnect(m_heatmap, nullptr, this, nullptr);
        connect(m_heatmap, &spending::SpendingHeatmapView::daySelected, this,
                [this, windowEnd](const QString& day) { selectHeatmapDay(day, windowEnd); });
        connect(m_heatmap, &spending::SpendingHeatmapView::monthSelected, this,
                [this, windowEnd](const QString& month) { selectHeatmapMonth(month, windowEnd); });
    } else if (hasTotals) {
        QList<categories::DonutSlice> slices;
        // Keys are gathered in the order of the totals because the colours are matched to the
        // slices by index in the loop below.
        QStringList keys;
        for (const auto& t : m_data.figures.categoryTotals) keys.append(t.category);
        const auto colors = TP::donutSliceColors(keys, app::currentCategoryLooks());
        for (qsizetype i = 0; i < m_data.figures.categoryTotals.size(); ++i) {
            const auto& t = m_data.figures.categoryTotals[i];
            const model::categories::CategoryStyle style = model::categories::categoryStyle(m_type, t.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
            slices.append({t.category, style.label, t.value, adaptive(colors.value(i))});
        }
        m_donut->setSlices(slices);
        m_donut->setSelected(m_selectedCategory);
        m_donut->setChartDiameter(TP::donutDiameter(m_chartWidth));
    } else {
        // The "yet" wording is kept for the current month. An empty current quarter or year, like
        // an empty past month, gets the text that names the period.
        const bool currentMonth = periodType() == TP::TxPeriodType::month &&
                                  m_data.periodKey == TP::periodKeyForDay(TP::TxPeriodType::month, m_data.today);
        m_chartEmpty->setText(currentMonth ? localize(m_type == SpendingType::income ? u"spending.noIncomeYet"
                                                                                    : u"spending.noExpensesYet")
                                           : localize(u"mac.nothingRecorded",
                                                      {{u"value", TP::periodLabel(periodType(), m_data.periodKey)}}));
    }
    m_biggest->setVisible(hasTotals);
    if (hasTotals) {
        // The first total is taken as the largest, so this row depends on categoryTotals arriving
        // in descending order. The check around it matters, as first() must not be called on an
        // empty list.
        const auto& biggest = m_data.figures.categoryTotals.first();
        m_biggest->setCategory(m_type, biggest.category, biggest.value);
    }
}

void TransactionsPage::refreshCurrency()
{
    m_currencyTile->setVisible(!m_data.figures.currencies.isEmpty());
    QList<ui::CurrencyPart> parts;
    QList<ui::AdaptiveColor> colors;
    if (!m_data.figures.currencies.isEmpty()) {
        // Upper case so that it can match the sums' codes; the comparison in the loop is
        // case-sensitive.
        const QString display = currency::displayCurrencyCode().toUpper();
        QStringList codes;
        for (const TP::CurrencySum& s : m_data.figures.currencies) {
            ui::CurrencyPart part{s.code, {}, std::nullopt, s.base};
            // The display currency needs one figure. Another currency shows its own amount and
            // adds the converted one: with IDR displayed, a USD sum shows dollars with the rupiah
            // value as the main figure, while the IDR sum shows rupiah only.
            if (s.code == display) {
                part.shown = currency::formatMoney(s.base);
            } else {
                part.shown = currency::formatNativeMoney(s.code, s.native);
                part.main = currency::formatMoney(s.base);
            }
            parts.append(part);
            codes.append(s.code);
        }
        // Colours are worked out against the whole list of available currencies, not only the
        // codes that occur in this period.
        const QStringList pool = m_store.kept().of<model::currency::KeptCurrencyLists>().available(
            m_store.state(), app::currentDisplayCodes(), app::loadAddedCurrencyCodes());
        colors = ui::currencyColors(codes, pool, display);
    }
    // The same texts and colours keep the list they made; otherwise the old list goes at once, so
    // it never stays under its successor until the event loop comes round.
    if (m_currencyList && parts == m_currencyParts && colors == m_currencyColors) return;
    if (m_currencyList) {
        m_currencyLayout->removeWidget(m_currencyList);
        delete m_currencyList;
        // Must be reset: with no parts the function returns before a new list is made, and the
        // next call would otherwise delete the same widget again.
        m_currencyList = nullptr;
    }
    m_currencyParts = parts;
    m_currencyColors = colors;
    if (parts.isEmpty()) return;
    m_currencyList = new ui::CurrencyPartsList(parts, colors, 12);
    // The list is created without a parent; adding it to the layout gives it one, which then owns
    // it and which the visibility check below relies on.
    m_currencyLayout->addWidget(m_currencyList);
    // Shown now, with the rest of the period: a layout shows a widget added to a shown page only on
    // the event loop's next turn, which lays the page out and paints it a second time.
    if (m_currencyList->parentWidget()->isVisible()) m_currencyList->show();
}

// Each chip shows one active filter, a day or a category, and the strip around them disappears
// when neither is set. Titles are set only while the filter has a value, since the optionals are
// dereferenced for them.
void TransactionsPage::refreshChips()
{
    m_dayChip->setVisible(m_selectedDay.has_value());
    if (m_selectedDay) m_dayChip->setTitle(locale::relativeDayLabel(*m_selectedDay));
    m_categoryChip->setVisible(m_selectedCategory.has_value());
    if (m_selectedCategory) {
        const model::categories::CategoryStyle style = model::categories::categoryStyle(m_type, *m_selectedCategory, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        m_categoryChip->setTitle(localize(u"mac.transactionsOnlyCategory", {{u"category", style.label}}));
        m_categoryChip->setTint(adaptive(style.color));
    }
    m_chips->setVisible(m_selectedDay || m_selectedCategory);
}

// Names both the grouping and the sort, so it serves as the button's text and also as the mark by
// which refreshHistoryMenu() notices that either has changed.
QString TransactionsPage::historyMenuTitle() const
{
    return ui::historyGroupingTitle(m_grouping) + QStringLiteral(" \u00B7 ") +
           ui::historySortShortTitle(m_sort);
}

// Leaves the menu alone while its title is unchanged, since the ticks depend on the same two
// choices that make up the title. An empty menu is always filled, whatever the title.
void TransactionsPage::refreshHistoryMenu()
{
    const QString title = historyMenuTitle();
    if (title == m_historyMenuTitle && !m_historyMenuList->isEmpty()) return;
    m_historyMenuTitle = title;
    m_historyMenu->setTitle(title);
    m_historyMenuList->clear();
    m_historyMenuList->addSection(localize(u"spending.groupByLabel"));
    for (const HistoryGrouping g : ui::allHistoryGroupings())
        ui::addMenuChoice(m_historyMenuList, ui::historyGroupingTitle(g), g == m_grouping, [this, g] { setGrouping(g); });
    m_historyMenuList->addSection(localize(u"spending.sortByLabel"));
    for (const HistorySort s : ui::allHistorySorts())
        ui::addMenuChoice(m_historyMenuList, ui::historySortTitle(s), s == m_sort, [this, s] { setSort(s); });
}

void TransactionsPage::refreshHistory()
{
    refreshChips();
    refreshHistoryMenu();

    // Without a loaded state there is no exclusion list to read, and an absent list is passed
    // instead; the same guard is repeated for the context below.
    const QStringList excluded = TP::excludedList(m_store.state() ? m_store.state()->excludedCategories : std::nullopt, m_type);
    TP::HistoryInputs in;
    in.total = m_data.figures.total;
    in.search = m_search;
    in.selectedCategory = m_selectedCategory;
    in.grouping = m_grouping;
    in.sort = m_sort;
    in.uncounted = QSet<QString>(excluded.cbegin(), excluded.cend());
    in.expanded = m_expanded;
    in.showAllIn = m_showAllIn;
    in.dayLimit = m_dayLimit;
    // The prepared rows depend on the period's entries, the sort, the labels and the locale, not
    // on search, grouping or expansion. Changes to those reuse the rows; a new sort, or the reset
    // in refresh(), makes them again.
    if (!m_historyRows || m_historyRows->sort() != m_sort)
        m_historyRows.emplace(
            m_data.figures.periodEntries, m_sort,
            [](SpendingType type, const QString& key) { return model::categories::categoryStyle(type, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label; },
            QLocale(locale::LanguageStore::shared().language().localeIdentifier()));
    // Kept for refreshHistoryItems(), which changes two limits in it and takes the rest as it
    // stands here.
    m_historyInputs = in;

    TransactionsHistoryModel::Context c;
    c.type = m_type;
    c.total = m_data.figures.total;
    c.uncounted = in.uncounted;
    c.excluded = m_store.state() ? m_store.state()->excludedCategories : std::nullopt;
    c.selectedCategory = m_selectedCategory;
    c.expanded = m_expanded;
    if (const auto& partner = m_store.partner()) {
        c.hasPartner = true;
        c.partnerId = partner->id;
        c.partnerInitial = model::transactions::partnerInitial(partner->username);
        // Both stay empty when nobody is signed in, and the initial is then worked out from two
        // absent values.
        std::optional<QString> email;
        std::optional<QString> username;
        if (const auto& account = m_app.session().signedInAccount()) {
            email = account->email;
            username = account->username;
        }
        c.youInitial = model::transactions::accountInitial(email, username);
    }
    // The search is trimmed first, so one made only of spaces counts as none and the text names
    // the period instead of reporting no matches.
    c.emptyText = TP::trimmedSearch(m_search).isEmpty()
                      ? localize(u"mac.nothingRecorded", {{u"value", TP::periodLabel(periodType(), m_data.periodKey)}})
                      : localize(u"spending.noTransactions");
    // The model keeps this callback and may call it after this function has returned. The guarded
    // pointer turns null if the document view is destroyed, and the answer is then false instead
    // of a read through a dangling reference.
    QPointer<app::DocumentView> store(&m_store);
    c.isUnbilled = [store](const QString& line, const QString& tx) {
        return store &&
               store->kept().of<model::cards::KeptLineFigures>().isUnbilled(store->state(), line, tx, store->dayClock());
    };
    // The context is moved into the model and must not be read afterwards. Fitting comes last
    // because the view's size has to follow the items just set.
    m_historyModel->setHistory(TP::buildHistory(*m_historyRows, in), std::move(c));
    m_historyView->fitToItems();
}

// The lighter path for showing more entries: it makes items again from the view the model already
// holds, without filtering or grouping anew. It needs an earlier refreshHistory() and picks up
// only the two limits below; a changed search, sort, grouping or category calls for
// refreshHistory() itself.
void TransactionsPage::refreshHistoryItems()
{
    m_historyInputs.showAllIn = m_showAllIn;
    m_historyInputs.dayLimit = m_dayLimit;
    m_historyModel->setItems(TP::historyItems(m_historyModel->view(), m_historyInputs));
    m_historyView->fitToItems();
}

}  // namespace pennrook::features::transactions
