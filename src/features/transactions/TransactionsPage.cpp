#include "features/transactions/TransactionsPage.h"

#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/AppActions.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "features/transactions/CategoryDonutChart.h"
#include "features/transactions/SpendingHeatmapView.h"
#include "ui/page/TransactionFormParts.h"
#include "features/transactions/TransactionSheets.h"
#include "features/transactions/TransactionsHistoryList.h"
#include "features/transactions/TransactionsPageParts.h"
#include "platform/SoftAssert.h"
#include "ui/page/Registry.h"
#include "model/categories/CategoryStyle.h"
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
namespace TP = model::TransactionsPage;

namespace {

// The chart tile's padding around its rows.
constexpr double kChartTilePadding = 16;

QString typeTitle(SpendingType type)
{
    return localize(type == SpendingType::income ? u"spending.incomeType" : u"spending.expenseType");
}

QString periodTypeTitle(TP::TxPeriodType type)
{
    switch (type) {
    case TP::TxPeriodType::month: return localize(u"spending.periodMonth");
    case TP::TxPeriodType::quarter: return localize(u"spending.periodQuarter");
    case TP::TxPeriodType::year: return localize(u"spending.periodYear");
    }
    return {};
}

QString versusTitle(TP::TxPeriodType type)
{
    switch (type) {
    case TP::TxPeriodType::month: return localize(u"spending.vsLastMonth");
    case TP::TxPeriodType::quarter: return localize(u"spending.vsLastQuarter");
    case TP::TxPeriodType::year: return localize(u"spending.vsLastYear");
    }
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

QString chartModeTitle(const QString& mode)
{
    return localize(mode == TP::kChartHeatmap ? u"spending.chartHeatmap" : u"spending.chartDonut");
}

// The thin rule between two menus in one capsule.
class CapsuleSeparator : public QWidget {
public:
    explicit CapsuleSeparator(QWidget* parent) : QWidget(parent) { setFixedSize(5, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(2, 0, 1, 16), ui::PaintContext::current(this).color(ui::DesignTokens::glassEdge()));
    }
};

// The accent dot over the filter button while a category is left out of the totals.
class FilterDot : public QWidget {
public:
    explicit FilterDot(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(7, 7);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("filterDot"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath dot;
        dot.addEllipse(QRectF(0, 0, 7, 7));
        ui::paint::fillPath(p, dot, ui::PaintContext::current(this).accentFill());
    }
};

ui::PullDownButton* capsuleMenuLabel(QMenu* menu, QWidget* parent)
{
    return new ui::PullDownButton(QString(), menu, {13.5, 9.5, 9, 28, false}, parent);
}

}  // namespace

TransactionsPage::TransactionsPage(app::AppActions& model, app::DocumentView& store, QWidget* parent)
    : PageScaffold(localize(u"spending.title"), model, model, parent), m_model(model), m_store(store)
{
    setObjectName(QStringLiteral("page.transactions"));
    buildHeader();
    buildContent();
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    followWhileShown(this, &store, &app::DocumentView::partnerChanged, [this] { refreshHistory(); });
    followWhileShown(this, &store, &app::DocumentView::saveErrorChanged, [this] {
        // A refused write (a partner's record the household does not let this account change, a
        // lost connection) shows here as the save error of the action the page started.
        const auto& error = m_store.saveError();
        m_saveError->setText(error.value_or(QString()));
        m_saveError->setVisible(error.has_value() && !error->isEmpty());
    });
    connect(&model, &app::AppActions::spendingPeriodChanged, this, &TransactionsPage::refresh);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &TransactionsPage::refresh);
    refresh();
}

// ---- State

TP::TxPeriodType TransactionsPage::periodType() const
{
    return TP::periodTypeOrMonth(platform::UserDefaults::standard().stringValue(TP::kPeriodTypeKey));
}

QString TransactionsPage::chartMode() const
{
    return platform::UserDefaults::standard().stringValue(TP::kChartModeKey).value_or(TP::kChartDonut);
}

const TP::HistoryView& TransactionsPage::history() const { return m_historyModel->view(); }

PageState TransactionsPage::pageState() const
{
    return {periodType(), m_type, m_model.spendingPeriod(), m_selectedDay, m_heatmapEnd};
}

QLineEdit* TransactionsPage::searchField() const { return m_searchCapsule->field(); }

bool TransactionsPage::filterDotShown() const { return m_filterDot && !m_filterDot->isHidden(); }

// ---- Building

void TransactionsPage::buildHeader()
{
    m_navigator = new ui::PeriodNavigator(QString(), false, this);
    m_navigator->setObjectName(QStringLiteral("periodNavigator"));
    m_periodMenu = new QMenu(this);
    m_periodMenu->setObjectName(QStringLiteral("periodMenu"));
    m_periodButton = capsuleMenuLabel(m_periodMenu, m_navigator);
    m_periodButton->setObjectName(QStringLiteral("periodMenuButton"));
    m_navigator->setMenu(m_periodButton);
    connect(m_navigator, &ui::PeriodNavigator::previousRequested, this, &TransactionsPage::goPrevious);
    connect(m_navigator, &ui::PeriodNavigator::nextRequested, this, &TransactionsPage::goNext);
    addTrailing(m_navigator);

    m_backToCurrent = new ui::GlassCapsuleButton(QString(), QStringLiteral("arrow.uturn.backward"), this);
    m_backToCurrent->setObjectName(QStringLiteral("spending.currentPeriod"));
    connect(m_backToCurrent, &QAbstractButton::clicked, this, [this] { selectPeriod(std::nullopt); });
    addTrailing(m_backToCurrent);

    auto* capsule = new ui::GlassCapsule(this);
    m_typeMenuList = new QMenu(this);
    m_typeMenuList->setObjectName(QStringLiteral("typeMenu"));
    m_typeMenu = capsuleMenuLabel(m_typeMenuList, capsule);
    m_typeMenu->setObjectName(QStringLiteral("typeMenuButton"));
    capsule->addWidget(m_typeMenu);
    capsule->addWidget(new CapsuleSeparator(capsule));
    m_filterButton = new ui::CapsuleIconButton(QStringLiteral("line.3.horizontal.decrease"),
                                               localize(u"spending.categoryFilterTitle"), capsule);
    m_filterButton->setObjectName(QStringLiteral("categoryFilterButton"));
    connect(m_filterButton, &QAbstractButton::clicked, this, &TransactionsPage::openCategoryFilter);
    capsule->addWidget(m_filterButton);
    m_filterDot = new FilterDot(m_filterButton);
    m_filterDot->move(m_filterButton->sizeHint().width() - 7 - 3, 4);
    addTrailing(capsule);

    m_chartSwitch = new ui::GlassSegmented({chartModeTitle(TP::kChartDonut), chartModeTitle(TP::kChartHeatmap)},
                                           {QStringLiteral("chart.pie.fill"), QStringLiteral("square.grid.3x3.fill")}, this);
    m_chartSwitch->setObjectName(QStringLiteral("chartMode"));
    connect(m_chartSwitch, &ui::GlassSegmented::activated, this,
            [this](int index) { setChartMode(index == 1 ? TP::kChartHeatmap : TP::kChartDonut); });
    addTrailing(m_chartSwitch);
}

void TransactionsPage::buildContent()
{
    m_saveError = new QLabel(this);
    m_saveError->setObjectName(QStringLiteral("saveError"));
    m_saveError->setTextFormat(Qt::PlainText);
    m_saveError->setWordWrap(true);
    m_saveError->hide();
    addContent(m_saveError);

    m_notice = new NotCountedNotice(this);
    connect(m_notice->manageButton(), &QAbstractButton::clicked, this, &TransactionsPage::openCategoryFilter);
    connect(m_notice->countAgainButton(), &QAbstractButton::clicked, this, &TransactionsPage::countAgain);
    addContent(m_notice);

    auto* columns = new QWidget(this);
    auto* layout = new ui::Columns({ui::geometry::ColumnsParams::Side::leading, 350, 420, 0.43, 380, 20, 18, false}, columns);

    // First column: chart, summary, currencies, bars.
    m_chartColumn = new QWidget(columns);
    auto* first = new QVBoxLayout(m_chartColumn);
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(T::spacing::block);
    m_chartBox = new QWidget;
    m_chartBox->installEventFilter(this);
    // The tile's padding is the box's own: the names outside the donut's ring may reach into it
    // sideways, as far as the ring's reach, while every other row keeps inside it.
    auto* chart = new QVBoxLayout(m_chartBox);
    chart->setContentsMargins(0, int(kChartTilePadding), 0, int(kChartTilePadding));
    chart->setSpacing(T::spacing::l);
    const auto padded = [](QWidget* row) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(int(kChartTilePadding), 0, int(kChartTilePadding), 0);
        line->addWidget(row);
        return line;
    };
    m_donut = new categories::CategoryDonutChart(m_chartBox);
    m_donut->setObjectName(QStringLiteral("categoryDonut"));
    m_donut->setCentreFontSizes(13, 24);
    connect(m_donut, &categories::CategoryDonutChart::selectedChanged, this,
            [this](const std::optional<QString>& id) { selectCategory(id); });
    m_chartEmpty = new QLabel(m_chartBox);
    m_chartEmpty->setObjectName(QStringLiteral("chartEmpty"));
    m_chartEmpty->setTextFormat(Qt::PlainText);
    m_chartEmpty->setAlignment(Qt::AlignCenter);
    m_chartEmpty->setMinimumHeight(220);
    m_chartEmpty->setFont(ui::kitFont(T::typeSize::body));
    m_headline = new HeadlineRow(m_chartBox);
    m_heatmap = new spending::SpendingHeatmapView(m_chartBox);
    m_heatmap->setObjectName(QStringLiteral("transactionsHeatmap"));
    m_heatmap->setColumns(4);
    m_biggest = new BiggestCategoryRow(m_chartBox);
    chart->addLayout(padded(m_headline));
    chart->addWidget(m_donut);
    chart->addLayout(padded(m_chartEmpty));
    chart->addLayout(padded(m_heatmap));
    chart->addLayout(padded(m_biggest));
    first->addWidget(new ui::Tile(m_chartBox, 0, 20, false, m_chartColumn));

    m_summary = new SummaryStrip(m_chartColumn);
    connect(m_summary, &SummaryStrip::compareRequested, this, &TransactionsPage::openComparison);
    first->addWidget(m_summary);

    auto* currencyBox = new QWidget;
    m_currencyLayout = new QVBoxLayout(currencyBox);
    m_currencyLayout->setContentsMargins(0, 0, 0, 0);
    m_currencyLayout->setSpacing(0);
    auto* currencyHeader = new QWidget(currencyBox);
    auto* ch = new QHBoxLayout(currencyHeader);
    ch->setContentsMargins(0, 0, 0, 0);
    auto* byCurrency = new QLabel(localize(u"spending.byCurrency"), currencyHeader);
    byCurrency->setFont(ui::kitFont(15, ui::FontWeight::semibold));
    auto* rateNote = new QLabel(localize(u"spending.atEachDayRate"), currencyHeader);
    rateNote->setFont(ui::kitFont(T::typeSize::subheadline));
    rateNote->setForegroundRole(QPalette::PlaceholderText);
    ch->addWidget(byCurrency);
    ch->addStretch(1);
    ch->addWidget(rateNote);
    m_currencyLayout->addWidget(currencyHeader);
    m_currencyTile = new ui::Tile(currencyBox, 16, 20, false, m_chartColumn);
    m_currencyTile->setObjectName(QStringLiteral("currencyTile"));
    first->addWidget(m_currencyTile);

    m_bars = new IncomeExpenseBars(m_chartColumn);
    first->addWidget(m_bars);
    first->addStretch(1);

    // Second column: the history.
    auto* historyColumn = new QWidget(columns);
    auto* second = new QVBoxLayout(historyColumn);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(T::spacing::ml);
    auto* header = new QWidget(historyColumn);
    header->setMinimumHeight(34);
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->setSpacing(T::spacing::m);
    auto* title = new QLabel(localize(u"spending.history"), header);
    title->setFont(ui::kitFont(T::typeSize::headline, ui::FontWeight::semibold));
    title->setAccessibleName(title->text());
    hh->addWidget(title);
    hh->addStretch(1);
    m_searchCapsule = new ui::SearchCapsule(localize(u"cards.searchTransactionsPlaceholder"), header);
    m_searchCapsule->setObjectName(QStringLiteral("historySearchCapsule"));
    m_searchCapsule->field()->setObjectName(QStringLiteral("historySearch"));
    connect(m_searchCapsule, &ui::SearchCapsule::textChanged, this, &TransactionsPage::setSearch);
    hh->addWidget(m_searchCapsule);
    m_historyMenuList = new QMenu(this);
    m_historyMenuList->setObjectName(QStringLiteral("historyMenu"));
    m_historyMenu = new ui::CapsuleMenu(QString(), m_historyMenuList, header);
    m_historyMenu->setObjectName(QStringLiteral("historyMenuButton"));
    hh->addWidget(m_historyMenu);
    second->addWidget(header);

    m_chips = new QWidget(historyColumn);
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(T::spacing::m);
    m_dayChip = new ui::FilterChip(QString(), m_chips);
    m_dayChip->setObjectName(QStringLiteral("dayChip"));
    m_dayChip->setLabel(localize(u"spending.clearDay"));
    connect(m_dayChip, &QAbstractButton::clicked, this, [this] {
        m_selectedDay.reset();
        refresh();
    });
    m_categoryChip = new ui::FilterChip(QString(), m_chips);
    m_categoryChip->setObjectName(QStringLiteral("categoryChip"));
    m_categoryChip->setLabel(localize(u"mac.transactionsShowEveryCategory"));
    connect(m_categoryChip, &QAbstractButton::clicked, this, [this] { selectCategory(std::nullopt); });
    chips->addWidget(m_dayChip);
    chips->addWidget(m_categoryChip);
    chips->addStretch(1);
    second->addWidget(m_chips);

    m_historyModel = new TransactionsHistoryModel(this);
    m_historyView = new TransactionsHistoryView(historyColumn);
    m_historyView->setModel(m_historyModel);
    m_historyView->setItemDelegate(new TransactionsHistoryDelegate(m_historyView));
    connect(m_historyView, &TransactionsHistoryView::itemClicked, this, &TransactionsPage::onHistoryClicked);
    connect(m_historyView, &QWidget::customContextMenuRequested, this, &TransactionsPage::onHistoryContextMenu);
    second->addWidget(m_historyView);
    second->addStretch(1);

    layout->addWidget(m_chartColumn);
    layout->addWidget(historyColumn);
    addContent(columns, 1);
}

bool TransactionsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The chart tile's measured width sizes the donut.
    if (watched == m_chartBox && event->type() == QEvent::Resize) {
        const double width = m_chartBox->width() - 2 * kChartTilePadding;
        if (width > 0 && width != m_chartWidth) {
            m_chartWidth = width;
            m_donut->setChartDiameter(TP::donutDiameter(m_chartWidth));
        }
    }
    return PageScaffold::eventFilter(watched, event);
}

// ---- Refreshing

void TransactionsPage::refresh()
{
    m_data = pageData(m_store, pageState());
    m_historyRows.reset();  // the period's entries may differ, or the language or a category's label
    m_historyMenuTitle.clear();
    refreshHeader();
    refreshChart();

    // Not-counted notice.
    if (m_data.notCounted.categories.isEmpty()) {
        m_notice->hide();
    } else {
        const QString title =
            m_data.notCounted.categories.size() == 1
                ? localize(u"spending.categoryNotCountedOne",
                           {{u"category", model::categories::categoryStyle(m_type, m_data.notCounted.categories.first()).label}})
                : localize(u"spending.categoryNotCountedOther",
                           {{u"count", QString::number(m_data.notCounted.categories.size())}});
        m_notice->setNotice(title, currency::formatMoney(m_data.notCounted.total));
        m_notice->show();
    }

    m_summary->setFigures(m_data.todayTotal, m_data.average, m_data.change, versusTitle(periodType()));
    refreshCurrency();
    m_bars->setBars(m_data.bars);
    refreshHistory();
}

void TransactionsPage::refreshHeader()
{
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
        for (QAction* a : actions)
            if (a->data().isValid()) a->setChecked(a->data().toString() == m_data.periodKey);
    } else {
        m_periodMenu->clear();
        m_periodMenu->addSection(localize(u"spending.viewByLabel"));
        for (const TP::TxPeriodType t : TP::allPeriodTypes())
            ui::addMenuChoice(m_periodMenu, periodTypeTitle(t), t == pt, [this, t] { choosePeriodType(t); });
        m_periodMenu->addSeparator();
        for (const QString& key : m_data.periodKeys)
            ui::addMenuChoice(m_periodMenu, TP::periodLabel(pt, key), key == m_data.periodKey,
                              [this, key] { selectPeriod(key); })
                ->setData(key);
        m_periodMenuKeys = m_data.periodKeys;
        m_periodMenuType = pt;
        m_periodMenuLanguage = language;
    }

    const bool away = m_data.periodKey != TP::periodKeyForDay(pt, m_data.today) || m_selectedDay.has_value();
    m_backToCurrent->setTitle(currentPeriodTitle(pt));
    m_backToCurrent->setVisible(away);

    m_typeMenu->setTitle(typeTitle(m_type));
    m_typeMenuList->clear();
    for (const SpendingType t : {SpendingType::expense, SpendingType::income})
        ui::addMenuChoice(m_typeMenuList, typeTitle(t), t == m_type, [this, t] { setType(t); });
    m_filterDot->setVisible(m_data.hasExcludedCategories());
    m_searchCapsule->setPrompt(localize(u"cards.searchTransactionsPlaceholder"));
    m_chartSwitch->setSelection(chartMode() == TP::kChartHeatmap ? 1 : 0);
}

void TransactionsPage::refreshChart()
{
    const bool heat = chartMode() == TP::kChartHeatmap;
    const bool hasTotals = !m_data.categoryTotals.isEmpty();
    m_headline->setVisible(heat);
    m_heatmap->setVisible(heat);
    m_donut->setVisible(!heat && hasTotals);
    m_chartEmpty->setVisible(!heat && !hasTotals);
    if (heat) {
        m_headline->setTexts(localize(m_type == SpendingType::income ? u"spending.totalIncome" : u"spending.totalExpenses"),
                             currency::formatMoney(m_data.total));
        m_heatmap->setHeatmap(m_store.spendingHeatmap(m_type, m_data.heatmapEnd, m_data.today), m_type);
        m_heatmap->setSelectedDay(m_selectedDay);
        m_heatmap->setHighlighted(QSet<QString>(m_data.periodMonths.cbegin(), m_data.periodMonths.cend()));
        const QString windowEnd = m_data.heatmapEnd;
        disconnect(m_heatmap, nullptr, this, nullptr);
        connect(m_heatmap, &spending::SpendingHeatmapView::daySelected, this,
                [this, windowEnd](const QString& day) { selectHeatmapDay(day, windowEnd); });
        connect(m_heatmap, &spending::SpendingHeatmapView::monthSelected, this,
                [this, windowEnd](const QString& month) { selectHeatmapMonth(month, windowEnd); });
    } else if (hasTotals) {
        QList<categories::DonutSlice> slices;
        for (const auto& t : m_data.categoryTotals) {
            const model::categories::CategoryStyle style = model::categories::categoryStyle(m_type, t.category);
            slices.append({t.category, style.label, t.value, adaptive(model::categories::categoryColor(t.category))});
        }
        m_donut->setSlices(slices);
        m_donut->setSelected(m_selectedCategory);
        m_donut->setChartDiameter(TP::donutDiameter(m_chartWidth));
    } else {
        const bool currentMonth = periodType() == TP::TxPeriodType::month &&
                                  m_data.periodKey == TP::periodKeyForDay(TP::TxPeriodType::month, m_data.today);
        m_chartEmpty->setText(currentMonth ? localize(m_type == SpendingType::income ? u"spending.noIncomeYet"
                                                                                    : u"spending.noExpensesYet")
                                           : localize(u"mac.nothingRecorded",
                                                      {{u"value", TP::periodLabel(periodType(), m_data.periodKey)}}));
    }
    m_biggest->setVisible(hasTotals);
    if (hasTotals) m_biggest->setCategory(m_type, m_data.categoryTotals.first().category, m_data.categoryTotals.first().value);
}

void TransactionsPage::refreshCurrency()
{
    m_currencyTile->setVisible(!m_data.currencies.isEmpty());
    QList<ui::CurrencyPart> parts;
    QList<ui::AdaptiveColor> colors;
    if (!m_data.currencies.isEmpty()) {
        const QString display = currency::displayCurrencyCode().toUpper();
        QStringList codes;
        for (const TP::CurrencySum& s : m_data.currencies) {
            ui::CurrencyPart part{s.code, {}, std::nullopt, s.base};
            if (s.code == display) {
                part.shown = currency::formatMoney(s.base);
            } else {
                part.shown = currency::formatNativeMoney(s.code, s.native);
                part.main = currency::formatMoney(s.base);
            }
            parts.append(part);
            codes.append(s.code);
        }
        const QStringList pool = model::currency::availableCurrencyCodes(
            m_store.state(), model::currency::DisplayCodes::current(), app::loadAddedCurrencyCodes());
        colors = ui::currencyColors(codes, pool, display);
    }
    // The same texts and colours keep the list they made; otherwise the old list goes at once, so
    // it never stays under its successor until the event loop comes round.
    if (m_currencyList && parts == m_currencyParts && colors == m_currencyColors) return;
    if (m_currencyList) {
        m_currencyLayout->removeWidget(m_currencyList);
        delete m_currencyList;
        m_currencyList = nullptr;
    }
    m_currencyParts = parts;
    m_currencyColors = colors;
    if (parts.isEmpty()) return;
    m_currencyList = new ui::CurrencyPartsList(parts, colors, 12);
    m_currencyLayout->addWidget(m_currencyList);
    // Shown now, with the rest of the period: a layout shows a widget added to a shown page only on
    // the event loop's next turn, which lays the page out and paints it a second time.
    if (m_currencyList->parentWidget()->isVisible()) m_currencyList->show();
}

void TransactionsPage::refreshChips()
{
    m_dayChip->setVisible(m_selectedDay.has_value());
    if (m_selectedDay) m_dayChip->setTitle(locale::relativeDayLabel(*m_selectedDay));
    m_categoryChip->setVisible(m_selectedCategory.has_value());
    if (m_selectedCategory) {
        const model::categories::CategoryStyle style = model::categories::categoryStyle(m_type, *m_selectedCategory);
        m_categoryChip->setTitle(localize(u"mac.transactionsOnlyCategory", {{u"category", style.label}}));
        m_categoryChip->setTint(adaptive(style.color));
    }
    m_chips->setVisible(m_selectedDay || m_selectedCategory);
}

QString TransactionsPage::historyMenuTitle() const
{
    return ui::historyGroupingTitle(m_grouping) + QStringLiteral(" \u00B7 ") +
           ui::historySortShortTitle(m_sort);
}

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

    const QStringList excluded = TP::excludedList(m_store.state() ? m_store.state()->excludedCategories : std::nullopt, m_type);
    TP::HistoryInputs in;
    in.total = m_data.total;
    in.search = m_search;
    in.selectedCategory = m_selectedCategory;
    in.grouping = m_grouping;
    in.sort = m_sort;
    in.uncounted = QSet<QString>(excluded.cbegin(), excluded.cend());
    in.expanded = m_expanded;
    in.showAllIn = m_showAllIn;
    in.dayLimit = m_dayLimit;
    if (!m_historyRows || m_historyRows->sort() != m_sort)
        m_historyRows.emplace(
            m_data.periodEntries, m_sort,
            [](SpendingType type, const QString& key) { return model::categories::categoryStyle(type, key).label; },
            QLocale(locale::LanguageStore::shared().language().localeIdentifier()));
    m_historyInputs = in;

    TransactionsHistoryModel::Context c;
    c.type = m_type;
    c.total = m_data.total;
    c.uncounted = in.uncounted;
    c.excluded = m_store.state() ? m_store.state()->excludedCategories : std::nullopt;
    c.selectedCategory = m_selectedCategory;
    c.expanded = m_expanded;
    if (const auto& partner = m_store.partner()) {
        c.hasPartner = true;
        c.partnerId = partner->id;
        c.partnerInitial = model::TransactionTexts::partnerInitial(partner->username);
        std::optional<QString> email;
        std::optional<QString> username;
        if (const auto& account = m_model.signedInAccount()) {
            email = account->email;
            username = account->username;
        }
        c.youInitial = model::TransactionTexts::accountInitial(email, username);
    }
    c.emptyText = TP::trimmedSearch(m_search).isEmpty()
                      ? localize(u"mac.nothingRecorded", {{u"value", TP::periodLabel(periodType(), m_data.periodKey)}})
                      : localize(u"spending.noTransactions");
    QPointer<app::DocumentView> store(&m_store);
    c.isUnbilled = [store](const QString& line, const QString& tx) { return store && store->isUnbilled(line, tx); };
    m_historyModel->setHistory(TP::buildHistory(*m_historyRows, in), std::move(c));
    m_historyView->fitToItems();
}

void TransactionsPage::refreshHistoryItems()
{
    m_historyInputs.showAllIn = m_showAllIn;
    m_historyInputs.dayLimit = m_dayLimit;
    m_historyModel->setItems(TP::historyItems(m_historyModel->view(), m_historyInputs));
    m_historyView->fitToItems();
}

// ---- Period

void TransactionsPage::clearPerPeriodState()
{
    m_selectedDay.reset();
    m_heatmapEnd.reset();
    m_selectedCategory.reset();
    m_expanded.clear();
    m_showAllIn.clear();
    m_dayLimit = TP::kDayLimit;
}

void TransactionsPage::selectPeriod(const std::optional<QString>& key)
{
    clearPerPeriodState();
    const bool changes = m_model.spendingPeriod() != key;
    m_model.setSpendingPeriod(key);  // notifies (and so refreshes) only when it changed
    if (!changes) refresh();
}

void TransactionsPage::choosePeriodType(TxPeriodType type)
{
    if (type == periodType()) return;
    platform::UserDefaults::standard().setString(TP::kPeriodTypeKey, TP::rawValue(type));
    selectPeriod(std::nullopt);
}

void TransactionsPage::goPrevious()
{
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
    m_selectedDay.reset();
    m_selectedCategory.reset();
    refresh();
}

void TransactionsPage::selectHeatmapDay(const QString& day, const QString& windowEnd)
{
    m_heatmapEnd = windowEnd;
    m_selectedDay = m_selectedDay == day ? std::nullopt : std::optional<QString>(day);
    m_selectedCategory.reset();
    const std::optional<QString> period = TP::periodKeyForDay(periodType(), day);
    if (m_model.spendingPeriod() != period) m_model.setSpendingPeriod(period);  // refreshes
    else refresh();
}

void TransactionsPage::selectHeatmapMonth(const QString& month, const QString& windowEnd)
{
    const QString key = TP::periodKeyForDay(periodType(), month + QStringLiteral("-01"));
    clearPerPeriodState();
    m_heatmapEnd = windowEnd;
    if (m_model.spendingPeriod() != key) m_model.setSpendingPeriod(key);
    else refresh();
}

// ---- History

void TransactionsPage::setSearch(const QString& search)
{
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
    m_donut->setSelected(category);
    refreshHistory();
}

// A show-all changes which rows of the shown groups are drawn, never the groups themselves.
void TransactionsPage::showAllDays()
{
    m_dayLimit = TP::kNoDayLimit;
    refreshHistoryItems();
}

void TransactionsPage::showAllInDay(const QString& day)
{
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

void TransactionsPage::showCategoryDetails(const QString& key) { m_model.setSheet(app::SheetRoute::budgetCategory(key)); }

namespace {

model::TransactionTarget targetOf(const SpendingDisplayEntry& e)
{
    const SpendingDisplayEntry::Source source = e.source();
    return source.isCard ? model::TransactionTarget::card(source.lineId, source.transactionId)
                         : model::TransactionTarget::manual(e.id());
}

}  // namespace

void TransactionsPage::openTransaction(const SpendingDisplayEntry& entry)
{
    m_model.setSheet(app::SheetRoute::transaction(targetOf(entry)));
}

void TransactionsPage::editTransaction(const SpendingDisplayEntry& entry)
{
    m_model.setSheet(app::SheetRoute::editTransaction(targetOf(entry)));
}

void TransactionsPage::onHistoryClicked(int row, bool onTile)
{
    using Kind = TransactionsHistoryModel::Kind;
    if (row < 0 || row >= m_historyModel->rowCount()) return;
    switch (m_historyModel->kind(row)) {
    case Kind::dayRow:
    case Kind::categoryRow: openTransaction(*m_historyModel->entry(row)); break;
    case Kind::dayShowAll: showAllInDay(m_historyModel->dayGroup(row)->key); break;
    case Kind::showAllDays: showAllDays(); break;
    case Kind::categoryShowAll: showAllInCategory(m_historyModel->categoryGroup(row)->id); break;
    case Kind::categoryHeader:
        if (onTile && m_type == SpendingType::expense) showCategoryDetails(m_historyModel->categoryGroup(row)->id);
        else toggleCategoryGroup(m_historyModel->categoryGroup(row)->id);
        break;
    case Kind::empty:
    case Kind::dayHeading: break;
    }
}

void TransactionsPage::onHistoryContextMenu(const QPoint& pos)
{
    const QModelIndex index = m_historyView->indexAt(pos);
    if (!index.isValid()) return;
    QMenu* menu = nullptr;
    if (const SpendingDisplayEntry* e = m_historyModel->entry(index.row())) menu = rowMenu(*e, this);
    else if (m_historyModel->kind(index.row()) == TransactionsHistoryModel::Kind::categoryHeader)
        menu = groupMenu(m_historyModel->categoryGroup(index.row())->id, this);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_historyView->viewport()->mapToGlobal(pos));
}

QMenu* TransactionsPage::rowMenu(const SpendingDisplayEntry& entry, QWidget* parent)
{
    // Every entry gets the same five items, a partner's as well as one's own: the operations decide,
    // and a write the household refuses comes back as the save error.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowMenu"));
    const QString label = model::categories::categoryStyle(entry.type, entry.category()).label;
    const bool counted = m_historyModel->isCounted(entry.type, entry.category());
    menu->addAction(ui::withoutMnemonics(localize(u"spending.transactionDetail")), this, [this, entry] { openTransaction(entry); })
        ->setObjectName(QStringLiteral("open"));
    menu->addAction(ui::withoutMnemonics(localize(u"spending.edit")), this, [this, entry] { editTransaction(entry); })
        ->setObjectName(QStringLiteral("edit"));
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
    runSetCounted(entry.category(), entry.type, counted);
}

void TransactionsPage::setGroupCounted(const QString& key, bool counted) { runSetCounted(key, m_type, counted); }

void TransactionsPage::countAgain()
{
    if (m_data.notCounted.categories.isEmpty()) return;
    runCountAgain(m_data.notCounted.categories, m_type);
}

QCoro::Task<> TransactionsPage::runSetCounted(QString category, SpendingType type, bool counted)
{
    QPointer<app::AppActions> model(&m_model);
    co_await model->setCategoryCounted(std::move(category), type, counted);
}

QCoro::Task<> TransactionsPage::runCountAgain(QStringList categories, SpendingType type)
{
    QPointer<app::AppActions> model(&m_model);
    co_await model->countCategoriesAgain(QList<QString>(categories), type);
}

void TransactionsPage::askDelete(const SpendingDisplayEntry& entry)
{
    m_confirmDelete = entry;
    if (m_confirmation) m_confirmation->deleteLater();
    const auto [box, remove] = ui::makeTransactionDeleteConfirmation(window());
    QPointer<TransactionsPage> self(this);
    connect(box, &QMessageBox::buttonClicked, this, [self, remove](QAbstractButton* button) {
        if (!self) return;
        if (button == static_cast<QAbstractButton*>(remove)) self->confirmDeletion();
        else self->cancelDeletion();
    });
    connect(box, &QDialog::rejected, this, [self] {
        if (self) self->m_confirmDelete.reset();
    });
    m_confirmation = box;
    box->open();
}

void TransactionsPage::cancelDeletion() { m_confirmDelete.reset(); }

void TransactionsPage::confirmDeletion()
{
    if (!m_confirmDelete) return;
    const SpendingDisplayEntry entry = *m_confirmDelete;
    m_confirmDelete.reset();
    runDelete(entry);
}

QCoro::Task<> TransactionsPage::runDelete(SpendingDisplayEntry entry)
{
    QPointer<app::AppActions> model(&m_model);
    const SpendingDisplayEntry::Source source = entry.source();
    const model::TransactionTarget target = source.isCard
                                                ? model::TransactionTarget::card(source.lineId, source.transactionId)
                                                : model::TransactionTarget::manual(entry.id());
    co_await model->deleteDisplayedEntry(target);
}

// ---- Sheets

void TransactionsPage::openCategoryFilter()
{
    QList<model::categories::CategoryFilterEntry> period;
    for (const SpendingDisplayEntry& e : m_data.periodAll) period.append({e.type, e.category(), e.amount});
    QPointer<app::DocumentView> store(&m_store);
    auto all = [store] {
        QList<model::categories::CategoryFilterEntry> out;
        if (!store) return out;
        for (const SpendingDisplayEntry& e : store->spendingDisplay()) out.append({e.type, e.category(), e.amount});
        return out;
    };
    const auto& makeSheet = formServices().categoryFilterSheet;
    PENNROOK_ASSERT(makeSheet, return);
    QDialog* sheet = makeSheet(&m_model, period, all, TP::periodLabel(periodType(), m_data.periodKey), m_type, window());
    if (!sheet) return;
    sheet->setObjectName(QStringLiteral("categoryFilterSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presentSheet(sheet);
}

void TransactionsPage::openComparison()
{
    const std::optional<QString> previous = TP::olderListedKey(m_data.periodKeys, m_data.periodKey);
    QList<SpendingDisplayEntry> previousEntries;
    if (previous)
        previousEntries = m_store.spendingSlice(TP::monthKeys(periodType(), *previous), std::nullopt, m_type, true);
    ComparisonLabels labels{TP::periodLabel(periodType(), m_data.periodKey), versusTitle(periodType()),
                                      previous ? std::optional<QString>(TP::periodLabel(periodType(), *previous))
                                               : std::nullopt};
    const auto& openComparison = formServices().openComparison;
    PENNROOK_ASSERT(openComparison, return);
    openComparison(this, m_model, m_data.countedEntries, previousEntries, m_type, std::move(labels));
}

}  // namespace pennrook::features::transactions

#include "moc_TransactionsPage.cpp"
