/*
 * Builds the transactions page and wires it: a header of period, type, filter and chart controls
 * above a chart column and a history column. The constructor builds the header, then the content,
 * then connects the store, the events and the language, and refreshes last, since the handlers use
 * widgets made by the two build steps. Controls mostly hand their signals to page methods, which
 * work from state kept in three places: the stored defaults, the window navigation and the page's
 * own members. The history list is fed through one model, which the page also reads back. An event
 * filter on the chart box sizes the donut from the measured width.
 */
#include "features/transactions/TransactionsPage.h"

#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/CategoryActions.h"
#include "interface/SessionState.h"
#include "interface/TransactionActions.h"
#include "interface/WindowNavigation.h"
#include "currency/ForeignMoney.h"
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
#include "ui/tokens/Transactions.h"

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

// The chart tile's padding around its rows.
constexpr double kChartTilePadding = T::transactions::chartTilePadding;

// Only the heatmap value is tested, so an unknown stored mode gets the donut title too, in line
// with the fallback in chartMode().
QString chartModeTitle(const QString& mode)
{
    return localize(mode == TP::kChartHeatmap ? u"spending.chartHeatmap" : u"spending.chartDonut");
}

// The thin rule between two menus in one capsule.
class CapsuleSeparator : public QWidget {
public:
    explicit CapsuleSeparator(QWidget* parent) : QWidget(parent) { setFixedSize(T::transactions::capsuleSeparatorWidth, T::transactions::capsuleSeparatorHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The line is drawn from literals, 1 wide and starting 2 in from the left, while the
        // widget's size comes from tokens. Changing the tokens moves the widget's edges but not
        // the line, so adjust both together.
        p.fillRect(QRectF(2, 0, 1, 16), ui::PaintContext::current(this).color(ui::DesignTokens::glassEdge()));
    }
};

// The accent dot over the filter button while a category is left out of the totals.
class FilterDot : public QWidget {
public:
    explicit FilterDot(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(T::transactions::filterDotSide, T::transactions::filterDotSide);
        // The dot lies on top of the filter button as its child, so without this attribute a click
        // on the dot would not reach the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("filterDot"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath dot;
        // The diameter 7 is repeated where buildHeader() places the dot. A different size has to
        // be changed in both places, and in the token behind the fixed size.
        dot.addEllipse(QRectF(0, 0, 7, 7));
        ui::paint::fillPath(p, dot, ui::PaintContext::current(this).accentFill());
    }
};

// The button starts without a text, and the menu is passed in already made, so the caller keeps
// its own pointer to fill the menu later. The parent owns the button, not the menu.
ui::PullDownButton* capsuleMenuLabel(QMenu* menu, QWidget* parent)
{
    return new ui::PullDownButton(QString(), menu, {13.5, 9.5, 9, 28, false}, parent);
}

}  // namespace

TransactionsPage::TransactionsPage(app::AreaContext& app, app::DocumentView& store, QWidget* parent)
    : PageScaffold(localize(u"spending.title"), app.navigation(), app.events(), parent), m_app(app), m_store(store)
{
    setObjectName(QStringLiteral("page.transactions"));
    buildHeader();
    buildContent();
    // These two store signals run the full refresh, while a partner change below goes only through
    // refreshHistory().
    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    followWhileShown(this, &store, &app::DocumentView::partnerChanged, [this] { refreshHistory(); });
    followWhileShown(this, &store, &app::DocumentView::saveErrorChanged, [this] {
        // A refused write (a partner's record the household does not let this account change, a
        // lost connection) shows here as the save error of the action the page started.
        const auto& error = m_store.saveError();
        // No error and an empty error both hide the label: nullopt gives an empty text and false,
        // an empty string gives false as well, and only a non-empty message is shown.
        m_saveError->setText(error.value_or(QString()));
        m_saveError->setVisible(error.has_value() && !error->isEmpty());
    });
    // Unlike the store signals above, the period and language signals use a plain connect, so they
    // refresh the page whether or not it is shown. With the page as receiver, Qt drops both
    // connections when it is destroyed.
    connect(&app.events(), &app::AppEvents::spendingPeriodChanged, this, &TransactionsPage::refresh);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &TransactionsPage::refresh);
    // Connecting delivers no earlier signals, so the first fill has to be asked for here, after
    // every widget exists.
    refresh();
}

// ---- State

TP::TxPeriodType TransactionsPage::periodType() const
{
    // Read from the defaults on each call and not cached in a member, so a stored change takes
    // effect at the next refresh without any syncing.
    return TP::periodTypeOrMonth(platform::UserDefaults::standard().stringValue(TP::kPeriodTypeKey));
}

QString TransactionsPage::chartMode() const
{
    // The fallback covers only a missing value. A stored string that is neither known mode is
    // returned as it stands, so callers should compare with one mode and treat the rest as the
    // other.
    return platform::UserDefaults::standard().stringValue(TP::kChartModeKey).value_or(TP::kChartDonut);
}

// This refers to the model's own view and is no copy: after setHistory() or setItems() the same
// reference shows the new items. Don't hold on to rows or entries from it across a refresh. It
// needs buildContent() to have run.
const TP::HistoryView& TransactionsPage::history() const { return m_historyModel->view(); }

// Gathers the scattered state into one value: the period type from the defaults, the period from
// the window navigation, and the type, selected day and heatmap end from the page. The result is a
// snapshot, so take a new one after changing any of them.
PageState TransactionsPage::pageState() const
{
    return {periodType(), m_type, m_app.navigation().spendingPeriod(), m_selectedDay, m_heatmapEnd};
}

QLineEdit* TransactionsPage::searchField() const { return m_searchCapsule->field(); }

// isHidden() looks at the dot's own flag. isVisible() would also be false whenever the page or
// another ancestor is not shown, giving a wrong answer for a page in the background.
bool TransactionsPage::filterDotShown() const { return m_filterDot && !m_filterDot->isHidden(); }

// ---- Building

void TransactionsPage::buildHeader()
{
    // The navigator comes first because it is the parent of the period button, which is then
    // handed back to it through setMenu().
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
    // An empty period stands for the current one, so returning takes the same path as choosing a
    // period.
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
    // Leaves 3 to the right of the dot and 4 above it: a button hint 28 wide gives x = 28 - 7 - 3
    // = 18, and the dot covers 18 to 25. The place is worked out once from the size hint and does
    // not follow a later resize of the button.
    m_filterDot->move(m_filterButton->sizeHint().width() - 7 - 3, 4);
    addTrailing(capsule);

    // Titles and symbols are matched by position, and the handler below turns index 1 into the
    // heatmap and any other index into the donut. Reordering the segments means changing both
    // lists and that test.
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
    // Plain text keeps a message that happens to contain markup from being rendered as rich text.
    m_saveError->setTextFormat(Qt::PlainText);
    m_saveError->setWordWrap(true);
    m_saveError->hide();
    addContent(m_saveError);

    m_notice = new NotCountedNotice(this);
    // Opens the same filter as the header's button, so both ways in share one handler.
    connect(m_notice->manageButton(), &QAbstractButton::clicked, this, &TransactionsPage::openCategoryFilter);
    connect(m_notice->countAgainButton(), &QAbstractButton::clicked, this, &TransactionsPage::countAgain);
    addContent(m_notice);

    auto* columns = new QWidget(this);
    auto* layout = new ui::Columns(T::transactions::pageRow, columns);

    // First column: chart, summary, currencies, bars.
    m_chartColumn = new QWidget(columns);
    auto* first = new QVBoxLayout(m_chartColumn);
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(T::spacing::block);
    m_chartBox = new QWidget;
    // The filter uses m_donut, which is created further down, so the donut must exist before the
    // box receives its first resize event.
    m_chartBox->installEventFilter(this);
    // The tile's padding is the box's own: the names outside the donut's ring may reach into it
    // sideways, as far as the ring's reach, while every other row keeps inside it.
    auto* chart = new QVBoxLayout(m_chartBox);
    chart->setContentsMargins(0, int(kChartTilePadding), 0, int(kChartTilePadding));
    chart->setSpacing(T::spacing::l);
    // The returned layout has no parent yet. Pass it straight to addLayout(), which takes
    // ownership.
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
    m_chartEmpty->setMinimumHeight(T::transactions::chartEmptyMinHeight);
    m_chartEmpty->setFont(ui::kitFont(T::typeSize::body));
    m_headline = new HeadlineRow(m_chartBox);
    m_heatmap = new spending::SpendingHeatmapView(m_chartBox);
    m_heatmap->setObjectName(QStringLiteral("transactionsHeatmap"));
    m_heatmap->setColumns(4);
    m_biggest = new BiggestCategoryRow(m_chartBox);
    // The order of these calls, not the order of creation above, sets the rows from top to bottom.
    // The donut is added without the side padding so that its names can use the full width.
    chart->addLayout(padded(m_headline));
    chart->addWidget(m_donut);
    chart->addLayout(padded(m_chartEmpty));
    chart->addLayout(padded(m_heatmap));
    chart->addLayout(padded(m_biggest));
    // The tile gets no padding of its own here, since the box already carries it in its margins
    // and rows. Adding some would pad those rows twice.
    first->addWidget(new ui::Tile(m_chartBox, 0, T::surfaceCard::radius, false, m_chartColumn));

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
    byCurrency->setFont(ui::kitFont(T::transactions::currencyHeaderSize, ui::FontWeight::semibold));
    auto* rateNote = new QLabel(localize(u"spending.atEachDayRate"), currencyHeader);
    rateNote->setFont(ui::kitFont(T::typeSize::subheadline));
    rateNote->setForegroundRole(QPalette::PlaceholderText);
    ch->addWidget(byCurrency);
    ch->addStretch(1);
    ch->addWidget(rateNote);
    // The header is the layout's first item, so rows appended to m_currencyLayout later land
    // beneath it.
    m_currencyLayout->addWidget(currencyHeader);
    m_currencyTile = new ui::Tile(currencyBox, T::spacing::xl, T::surfaceCard::radius, false, m_chartColumn);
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
    header->setMinimumHeight(T::transactions::historyHeaderMinHeight);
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
        // The day must be cleared before the refresh, because pageState() reads it.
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
    // A Qt view takes ownership of neither its model nor its delegate, so both get a parent here:
    // the page for the model, the view for the delegate.
    m_historyView->setItemDelegate(new TransactionsHistoryDelegate(m_historyView));
    connect(m_historyView, &TransactionsHistoryView::itemClicked, this, &TransactionsPage::onHistoryClicked);
    // Qt emits this signal only under the Qt::CustomContextMenu policy, so the row menu depends on
    // the view having it.
    connect(m_historyView, &QWidget::customContextMenuRequested, this, &TransactionsPage::onHistoryContextMenu);
    second->addWidget(m_historyView);
    // The list is only as tall as its items, so the stretch takes up the rest and keeps a short
    // history at the top.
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
        // Skips a box narrower than its padding and a resize that changes only the height. The
        // second matters because a new diameter can change the box's height and bring another
        // resize: with the width unchanged, it ends here.
        if (width > 0 && width != m_chartWidth) {
            m_chartWidth = width;
            m_donut->setChartDiameter(TP::donutDiameter(m_chartWidth));
        }
    }
    // The event is passed on, not consumed, so the box still handles its own resize and the base
    // class sees the events of anything else it watches.
    return PageScaffold::eventFilter(watched, event);
}

}  // namespace pennrook::features::transactions

#include "moc_TransactionsPage.cpp"
