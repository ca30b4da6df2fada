// The inspector's history: its header (period steps, view options, search) and the state the
// list is drawn from.

#include "features/cards/CardInspector.h"
#include "model/cards/CardHistory.h"
#include "model/cards/KeptCardFigures.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardInspectorLayout.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/page/WalletRows.h"
#include "ui/page/CurrentViewInputs.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/categories/CategoryLabels.h"
#include "platform/UserDefaults.h"
#include "interface/DocumentView.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"
#include "locale/AmountDisplayStore.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/FigureTexts.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;
using model::CreditLineType;
namespace cards = model::cards;

namespace {

// A field that reports Escape instead of leaving it to the dialog around it.
class InspectorSearchField : public BareLineEdit {
public:
    // The callback is stored by value and runs inside the key handler, so it may hide the field
    // but must not delete it.
    InspectorSearchField(std::function<void()> onEscape, QWidget* parent)
        : BareLineEdit(14.5, FontWeight::regular, parent), m_onEscape(std::move(onEscape))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // QLineEdit leaves Escape unhandled, and it would then travel up to a surrounding QDialog,
        // which closes on it. Accepting the event and returning here stops that; other keys keep
        // their usual editing behaviour.
        if (event->key() == Qt::Key_Escape) {
            m_onEscape();
            event->accept();
            return;
        }
        BareLineEdit::keyPressEvent(event);
    }

private:
    // Called without a test, so it must never be empty. In this inspector it leads to
    // escapeSearch.
    std::function<void()> m_onEscape;
};

}  // namespace

// Builds the period capsule, the options menu, the add button and the search row, and returns the
// heading that holds all but the search row. That row is made as a child of the inspector and kept
// in m_searchRow, to be placed in a layout outside this method. Titles, enabled states and
// visibility are not final here: refreshHistoryHeader sets them.
QWidget* CardInspector::buildHistoryHeader()
{
    auto* trailing = new QWidget(this);
    auto* h = inspectorLayout::row(DesignTokens::spacing::m);
    trailing->setLayout(h);
    auto* capsule = new GlassCapsule(trailing);
    m_back = new CapsuleIconButton(QStringLiteral("chevron.left"), localize(u"mac.previousPeriod"), capsule);
    m_back->setObjectName(QStringLiteral("previousPeriod"));
    m_periodMenu = new QMenu(this);
    // The title starts empty and the menu without choices: refreshHistoryHeader writes the
    // period's name, and fillPeriodMenu adds the choices on a press.
    m_period = new ChipMenu(QString(), m_periodMenu, capsule);
    connect(m_period, &QAbstractButton::pressed, this, &CardInspector::fillPeriodMenu);
    m_period->setObjectName(QStringLiteral("periodMenu"));
    m_forward = new CapsuleIconButton(QStringLiteral("chevron.right"), localize(u"mac.nextPeriod"), capsule);
    m_forward->setObjectName(QStringLiteral("nextPeriod"));
    capsule->addWidget(m_back);
    capsule->addWidget(m_period);
    capsule->addWidget(m_forward);
    connect(m_back, &QAbstractButton::clicked, this, &CardInspector::stepBack);
    connect(m_forward, &QAbstractButton::clicked, this, &CardInspector::stepForward);
    h->addWidget(capsule);

    m_optionsMenu = new QMenu(this);
    m_options = new ChipMenu(localize(u"spending.viewOptions"), m_optionsMenu, trailing);
    connect(m_options, &QAbstractButton::pressed, this, &CardInspector::fillOptionsMenu);
    m_options->setObjectName(QStringLiteral("viewOptions"));
    h->addWidget(m_options);
    auto* add = new GlassCircleButton(QStringLiteral("plus"), localize(u"cards.addTransaction"), 34, trailing);
    add->setObjectName(QStringLiteral("addTransaction"));
    connect(add, &QAbstractButton::clicked, this, [this] {
        // With an app context the window's navigation is asked for the new transaction sheet,
        // preset to an expense on this card that is not a card payment. The signal below goes out
        // in either case, so a listener hears of the request without an app as well.
        if (m_context.app) {
            model::transactions::NewTransactionRequest request;
            request.lineID = m_line.id;
            request.type = model::SpendingType::expense;
            request.isCardPayment = false;
            m_context.app->navigation().setSheet(app::SheetRoute::newTransaction(request));
        }
        Q_EMIT newTransactionRequested(m_line.id);
    });
    h->addWidget(add);

    auto* heading = new SectionHeading(localize(u"spending.history"), trailing, this);

    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    auto* s = inspectorLayout::row(DesignTokens::spacing::m);
    // inspectorLayout::row clears all margins, so the side margins have to be set after it.
    s->setContentsMargins(DesignTokens::spacing::block, 0, DesignTokens::spacing::block, 0);
    m_searchRow->setLayout(s);
    m_searchRow->setFixedHeight(DesignTokens::cardInspector::searchRowHeight);
    auto* glass = new IconTile(QStringLiteral("magnifyingglass"), DesignTokens::inkTertiary(),
                              DesignTokens::cardInspector::searchTileSide, DesignTokens::cardInspector::searchTileRadius, m_searchRow);
    s->addWidget(glass);
    m_searchField = new InspectorSearchField([this] { escapeSearch(); }, m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(localize(u"cards.searchTransactionsPlaceholder"));
    // Typing and a setText from code both arrive here. setSearch drops a text it already holds,
    // which keeps the two from calling each other without end.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& t) { setSearch(t); });
    s->addWidget(m_searchField, 1);
    auto* clear = new CapsuleIconButton(QStringLiteral("xmark.circle.fill"), localize(u"mac.walletClearSearch"), m_searchRow);
    clear->setObjectName(QStringLiteral("clearSearch"));
    connect(clear, &QAbstractButton::clicked, this, &CardInspector::clearSearch);
    s->addWidget(clear);
    return heading;
}


QStringList CardInspector::historyMonths() const
{
    // Read by the period text, the steps and the menu on every refresh: worked out once per list
    // of transactions (a new or changed line brings a new list), kept past this inspector.
    if (!m_context.store) return cards::historyMonths(m_line);
    return m_context.store->kept().of<cards::KeptCardFigures>().historyMonths(m_line);
}

// Turns the stored choice into the period to show. m_month may be unset, and then the card's
// months and the current month decide; the result is not written back, so an unset choice can
// follow the calendar and new transactions. The store's day clock gives today where there is a
// store, the system date otherwise.
QString CardInspector::selectedHistoryMonth() const
{
    const QDate today = m_context.store ? m_context.store->dayClock().today() : QDate::currentDate();
    // The month is the first seven characters of the day key: with a key such as 2025-03-14 that
    // is 2025-03.
    return cards::selectedHistoryMonth(m_month, historyMonths(), model::calendar::dayKey(today).left(7));
}

QString CardInspector::periodText() const
{
    const QString p = selectedHistoryMonth();
    return p == cards::kAllTime ? localize(u"common.allTime") : locale::monthYearLabel(p);
}

// Both questions are put to the resolved period, not to m_month, so they have an answer before the
// user has chosen a period.
bool CardInspector::canStepBack() const { return cards::cardPeriodSteps(selectedHistoryMonth(), historyMonths()).previous.has_value(); }
bool CardInspector::canStepForward() const { return cards::cardPeriodSteps(selectedHistoryMonth(), historyMonths()).next.has_value(); }

// Does nothing where there is no earlier step, so a call that arrives while the button is disabled
// changes nothing. A step stores a definite period in m_month, even if the one before it was
// chosen automatically.
void CardInspector::stepBack()
{
    if (const auto to = cards::cardPeriodSteps(selectedHistoryMonth(), historyMonths()).previous) setMonth(*to);
}

void CardInspector::stepForward()
{
    if (const auto to = cards::cardPeriodSteps(selectedHistoryMonth(), historyMonths()).next) setMonth(*to);
}

// An empty value hands the choice back to selectedHistoryMonth. That differs from cards::kAllTime,
// which is itself a definite choice.
void CardInspector::setMonth(const std::optional<QString>& month)
{
    m_month = month;
    refreshHistory();
}

// The one way into m_search, for typing, for code and for the clearing methods. It refreshes the
// list only when the text has changed, so callers that also change m_searching must refresh for
// themselves.
void CardInspector::setSearch(const QString& search)
{
    if (search == m_search) return;
    // m_search is set before the field. With "cafe" set from code, setText fires textChanged,
    // which calls setSearch("cafe") again; that call finds the text already stored and returns,
    // leaving a single refresh.
    m_search = search;
    if (m_searchField && m_searchField->text() != search) m_searchField->setText(search);
    refreshHistory();
}

void CardInspector::toggleSearch()
{
    m_searching = !m_searching;
    // Closing the search also drops its text; otherwise the list would stay filtered, and the row
    // would stay visible, since a text that is not empty shows it too.
    if (!m_searching) setSearch(QString());
    // Needed even after setSearch, which returns early when the text was already empty and would
    // leave the row as it was.
    refreshHistory();
    // The focus is moved after the refresh, which is what makes the row visible.
    if (m_searching && m_searchField) m_searchField->setFocus();
}

// Works in two steps. With a text present, the first press empties it and leaves m_searching
// alone, so an opened row stays ready for a new text; a press on an empty field closes the row.
void CardInspector::clearSearch()
{
    if (m_search.isEmpty()) {
        m_searching = false;
        refreshHistory();
    } else {
        setSearch(QString());
    }
}

// Unlike clearSearch, this drops the text and closes the row in one go. m_searching is cleared
// first so that the refresh inside setSearch already hides the row; the last refresh covers the
// case of an empty text, where setSearch does nothing.
void CardInspector::escapeSearch()
{
    m_searching = false;
    setSearch(QString());
    refreshHistory();
}

void CardInspector::setGrouping(model::HistoryGrouping grouping)
{
    m_grouping = grouping;
    refreshHistory();
}

void CardInspector::setSort(model::HistorySort sort)
{
    m_sort = sort;
    refreshHistory();
}

// Adds the id to the opened groups, which go to the list model with the next inputs. Nothing in
// this method closes a group again.
void CardInspector::expandGroup(const QString& id)
{
    m_expanded.insert(id);
    refreshHistory();
}

// True when either choice differs from the defaults, grouping by date and newest first: grouping
// by date with another sort is already enough.
bool CardInspector::viewOptionsMarked() const
{
    return m_grouping != model::HistoryGrouping::byDate || m_sort != model::HistorySort::dateDesc;
}

// Asks the list model, so it is right only once setInputs has run. An empty list has two texts:
// one for a card without transactions, one for a card whose transactions are all left out by the
// period or the search.
QString CardInspector::emptyText() const
{
    if (m_history->rowCount() > 0) return QString();
    return localize(m_line.transactions.isEmpty() ? u"cards.noTransactionsYet" : u"cards.noTransactionMatch");
}

// Gathers the card, the resolved period, the search and the view choices into one set of inputs
// and hands it to the list model, then brings the header in line. The setters above end here, so
// the list and its header change together.
void CardInspector::refreshHistory()
{
    const QString period = selectedHistoryMonth();
    CardHistoryModel::Inputs in;
    in.line = m_line;
    // Kept with the account's document: a page made again after a change that left the card as
    // it was lists it without walking its records.
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // Read once and used for both the view and the rows, so that the two agree on the categories'
    // looks.
    const model::categories::CategoryLooks looks = app::currentCategoryLooks();
    // The same arguments go to both branches: the store's kept figures can reuse an earlier
    // result, while without a store the view is worked out directly.
    in.view = m_context.store ? m_context.store->kept().of<cards::KeptCardFigures>().historyView(m_line, period, m_search, language,
                                                                                               looks, m_sort, m_grouping)
                              : cards::historyView(m_line, period, m_search, language, looks, m_sort, m_grouping);
    in.grouping = m_grouping;
    in.expanded = m_expanded;
    if (m_context.store) {
        in.rows.rewards = m_context.store->kept().of<model::rewards::KeptRewardFigures>().of(m_line, m_context.store->dayClock());
        // The model gets its own copy of the document, which stays as it is while the rows use it.
        // With no state loaded, in.document is left empty.
        if (const auto& state = m_context.store->state()) in.document = std::make_shared<const model::AppData>(*state);
    }
    in.rates = m_context.context().snapshot();
    in.looks = looks;
    in.settings = inputsBesideTheDocument(m_context);
    m_history->setInputs(std::move(in));
    // Must follow setInputs, since the header reads the model's row count to decide between the
    // list and the empty text.
    refreshHistoryHeader();
}

// The choices are put in as the menu's button goes down (a click, a key or an assistive press),
// before the menu is measured and opened: a menu holding actions measures every one of them when
// the page is first drawn, and a card's months run to dozens.
void CardInspector::fillPeriodMenu()
{
    // Emptied first, so that pressing the button twice does not list the choices twice.
    m_periodMenu->clear();
    const QString period = selectedHistoryMonth();
    ui::addMenuChoice(m_periodMenu, localize(u"common.allTime"), period == cards::kAllTime,
                      [this] { setMonth(cards::kAllTime); });
    m_periodMenu->addSeparator();
    // The month is captured by value: m refers into a list that ends with this loop, while the
    // choice is made later.
    for (const QString& m : historyMonths())
        ui::addMenuChoice(m_periodMenu, locale::monthYearLabel(m), m == period, [this, m] { setMonth(m); });
}

void CardInspector::fillOptionsMenu()
{
    m_optionsMenu->clear();
    m_optionsMenu->addSection(localize(u"spending.groupByLabel"));
    for (const model::HistoryGrouping g : ui::allHistoryGroupings())
        ui::addMenuChoice(m_optionsMenu, historyGroupingTitle(g), g == m_grouping, [this, g] { setGrouping(g); });
    m_optionsMenu->addSection(localize(u"spending.sortByLabel"));
    for (const model::HistorySort s : ui::allHistorySorts())
        ui::addMenuChoice(m_optionsMenu, historySortTitle(s), s == m_sort, [this, s] { setSort(s); });
}

// What the history's header shows. An edit that leaves the card's months, the list's length and
// the view's choices as they were leaves it as it is, without a word looked up or a widget told.
struct CardInspector::HistoryHeaderShown {
    QString period;
    // Kept beside the period because the steps depend on it: if March is shown and is the card's
    // sole month, a first transaction in February leaves the period as it was but gives a month to
    // step to.
    QStringList months;
    model::HistoryGrouping grouping = model::HistoryGrouping::byDate;
    model::HistorySort sort = model::HistorySort::dateDesc;
    // True while the search is open or its text is not empty, so a search set from code shows its
    // row as well.
    bool searchShown = false;
    bool empty = false;
    // Needed besides empty: deleting the last transaction while a search already matches nothing
    // leaves the list empty, yet the text has to change from no match to no transactions.
    bool noTransactions = false;
    // Taken from inputsBesideTheDocument. A new value makes the header look its words up again
    // though the card and the choices are the same.
    qint64 display = 0;
    // The default comparison covers all the fields, so anything new that the header shows has to
    // become a field here, or its changes will be skipped.
    bool operator==(const HistoryHeaderShown&) const = default;
};

// Works out what the header should show, compares it with what it shows now, and touches the
// widgets only on a difference. It relies on the list model already holding the current inputs.
void CardInspector::refreshHistoryHeader()
{
    // Null until buildHistoryHeader has run, so an earlier refresh leaves the header alone.
    if (!m_period) return;
    m_periodMenu->clear();
    m_optionsMenu->clear();
    const QStringList months = historyMonths();
    const QDate today = m_context.store ? m_context.store->dayClock().today() : QDate::currentDate();
    // The values are given by position and must keep the order of the struct's fields.
    HistoryHeaderShown now{cards::selectedHistoryMonth(m_month, months, model::calendar::dayKey(today).left(7)),
                           months,
                           m_grouping,
                           m_sort,
                           m_searching || !m_search.isEmpty(),
                           m_history->rowCount() == 0,
                           m_line.transactions.isEmpty(),
                           inputsBesideTheDocument(m_context).display};
    if (m_headerShown && *m_headerShown == now) return;
    m_period->setTitle(now.period == cards::kAllTime ? localize(u"common.allTime") : locale::monthYearLabel(now.period));
    const cards::CardPeriodSteps steps = cards::cardPeriodSteps(now.period, months);
    m_back->setEnabled(steps.previous.has_value());
    m_forward->setEnabled(steps.next.has_value());
    // The button's title tells just that the options differ from the defaults; the grouping and
    // sort themselves are given to assistive readers here.
    m_options->setAccessibleDescription(historyGroupingTitle(m_grouping) + QStringLiteral(", ") +
                                        historySortTitle(m_sort));
    m_options->setProperty("marked", viewOptionsMarked());
    m_options->setTitle(viewOptionsMarked() ? QStringLiteral("● ") + localize(u"spending.viewOptions") : localize(u"spending.viewOptions"));
    m_searchRow->setVisible(now.searchShown);
    m_empty->setText(emptyText());
    // The text's parent is shown or hidden, so whatever surrounds the text goes with it. The list
    // takes the opposite state, and one of the two is always on show.
    m_empty->parentWidget()->setVisible(now.empty);
    m_list->setVisible(!now.empty);
    // While the list is hidden, the last item of the column takes the free height; with the list
    // back it gives that height up.
    m_top->setStretch(m_top->count() - 1, now.empty ? 1 : 0);
    // Stored last, after the widgets have been told, and by moving now, which must not be read
    // afterwards.
    m_headerShown = std::make_shared<const HistoryHeaderShown>(std::move(now));
}

}  // namespace pennrook::features
