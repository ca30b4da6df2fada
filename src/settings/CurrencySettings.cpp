/*
 * Builds the currency settings page: an optional offer card, the main currency, the rates of the
 * user's currencies, and a searchable list to pick the main currency from. A change of the search
 * text or of the followed currency inputs ends in refresh(), which rebuilds the upper widgets from
 * the stores and the page's state fields and hands the list model new rows. Choosing a main
 * currency and switching to the exact currency share one pattern: set a state field, refresh,
 * await the work, clear the field and refresh again. That field also keeps a second run from
 * starting. Coroutines watch the page through a QPointer, since it can be destroyed while they are
 * suspended.
 */
#include "settings/CurrencySettings.h"

#include "interface/CurrentChoices.h"
#include "ui/entry/SheetPlacement.h"
#include "interface/AreaContext.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "ui/Lane.h"
#include "ui/PlainText.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/BaseCurrency.h"
#include "model/currency/CurrencyHoldings.h"
#include "model/currency/CurrencyLists.h"
#include "model/currency/CurrencyPickerRows.h"
#include "model/currency/CurrencySettingsRows.h"
#include "model/document/AppData.h"
#include "platform/SoftAssert.h"
#include "platform/TypedText.h"
#include "settings/SettingsRowList.h"
#include "interface/LocalAccountData.h"
#include "interface/PriceQuotes.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/CodeTile.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using locale::localize;
using ui::FontWeight;

namespace {

// The list rows' geometry, in points (text sizes pass through the text-size preference).
constexpr double kSide = T::settings::side;
constexpr double kSpacing = T::spacing::l;
constexpr double kTile = T::settings::tile;
constexpr double kMinHeight = T::settings::minHeight;
constexpr double kNameSize = ui::DesignTokens::typeSize::body;
constexpr double kCheckSize = T::settings::checkSize;

// The symbol of a currency on a tile: in the accent while selected, else the secondary ink.
void paintSymbolTile(QPainter& painter, const QRectF& tile, const QString& symbol, const QColor& color)
{
    ui::CodeTileLook look = ui::CodeTileLook::listRow(tile.width());
    look.radius = T::radius::m;  // the picker's rows are denser than the settings' own
    ui::CodeTile::paintTile(painter, tile, symbol, color, look);
}

// Draws a still arc, not an animation. Qt counts angles in sixteenths of a degree, so 270 * 16 is
// three quarters of a circle, starting at three o'clock. The arc is 14 wide whatever the size of
// the box, and only its centre follows the box.
void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(box.center().x() - 7, box.center().y() - 7, 14, 14), 0, 270 * 16);
}

// An unknown code stands in for its own symbol, so its tile still shows some text.
QString symbolOf(const QString& code)
{
    const auto* row = currency::Currency::lookup(code);
    return row ? row->symbol : code;
}

// The tile with the currency's symbol as a widget (the main-currency row).
class SymbolTile : public QWidget {
public:
    SymbolTile(QString symbol, bool selected) : m_symbol(std::move(symbol)), m_selected(selected)
    {
        setFixedSize(int(kTile), int(kTile));
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Colours are looked up on each paint and not stored, so a repaint is enough after a theme
        // change. The selection is fixed at construction; another one needs a new tile.
        const auto ctx = ui::PaintContext::current(this);
        paintSymbolTile(painter, QRectF(rect()), m_symbol, m_selected ? ctx.accentFill() : ctx.color(T::inkSecondary()));
    }

private:
    QString m_symbol;
    bool m_selected;
};

// The trailing mark of a currency row: the spinner while its selection runs, the check mark while
// it is the display currency, else nothing.
class RowMark : public QWidget {
public:
    RowMark(bool busy, bool selected) : m_busy(busy), m_selected(selected)
    {
        const int side = int(std::ceil(ui::symbolBoxSize(ui::scaledSize(kCheckSize))));
        // The size is the same for spinner, check mark and nothing, so the row's layout does not
        // shift with its state.
        setFixedSize(std::max(side, T::settings::checkMinSide), std::max(side, T::settings::checkMinSide));
        // Lets clicks on the mark reach the row beneath it, which is the widget that reacts to
        // them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto ctx = ui::PaintContext::current(this);
        // Busy is tested first: a row that is both busy and selected shows the spinner alone.
        if (m_busy)
            paintSpinner(painter, QRectF(rect()), ctx.color(T::inkTertiary()));
        else if (m_selected)
            ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("checkmark"), ui::scaledSize(kCheckSize),
                            FontWeight::semibold, ctx.accentFill());
    }

private:
    bool m_busy;
    bool m_selected;
};

}  // namespace

// ---- The list of all currencies --------------------------------------------------------------------

void CurrencyListModel::setRows(QList<CurrencyListRow> rows)
{
    // Equal rows send no signal, so a refresh that changes nothing here leaves the view untouched.
    if (rows == m_rows) return;
    // Only the count is compared. Two searches that each match five currencies also come through
    // here; the view then reads the new rows at the same indexes and keeps its current index,
    // which a reset would drop.
    if (rows.size() == m_rows.size()) {
        // Same rows, another state (a selection started or ended): repaint in place.
        m_rows = std::move(rows);
        if (!m_rows.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    // Another count changes which indexes exist, so the view has to drop its own. The rows may
    // only be replaced between the begin and end calls.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// The delegate paints from row() and asks for none of these roles; they answer the view itself,
// accessibility tools and whoever looks up a code by index.
QVariant CurrencyListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CurrencyListRow& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return r.name;
    case Qt::AccessibleTextRole: return QString(r.name + QStringLiteral(", ") + r.code);
    case Qt::UserRole: return r.code;
    default: return {};
    }
}

// While a selection runs the rows are not enabled, and a row without flags can be neither selected
// nor reached by keyboard.
Qt::ItemFlags CurrencyListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return Qt::NoItemFlags;
    return m_rows[index.row()].enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QSize CurrencyRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const double text = ui::paint::lineHeight(ui::kitFont(kNameSize));
    return QSize(option.rect.width(), int(std::ceil(std::max(kMinHeight, text + 16))));
}

void CurrencyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, so this delegate only works on a view whose model is the
    // CurrencyListModel itself, not a proxy in front of it.
    const auto* model = static_cast<const CurrencyListModel*>(index.model());
    const CurrencyListRow& row = model->row(index.row());
    const ui::PaintContext ctx = ui::PaintContext::current(option.widget);
    const bool rtl = ctx.rightToLeft();
    const QRectF r = option.rect;
    // Horizontal places below are an offset from the leading edge plus a width, and the lanes know
    // the text direction, so the painting code has no separate right-to-left branch.
    const ui::LeadingLanes lanes(r, rtl);
    // The view paints its rows with one painter; without the restore at the end, the faded opacity
    // of this row would carry over to what is painted next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Every row fades while a selection runs, as a disabled settings row does.
    if (!row.enabled) painter->setOpacity(0.45);
    else if (option.state & QStyle::State_MouseOver) painter->fillRect(r, ctx.color(T::hoverFill()));

    const QRectF tileLane = lanes.lane(kSide, kTile);
    paintSymbolTile(*painter, QRectF(tileLane.left(), r.center().y() - kTile / 2, kTile, kTile), row.symbol,
                    row.selected ? ctx.accentFill() : ctx.color(T::inkSecondary()));
    // Space kept free after the name. It grows only when a mark is drawn: with a side of 16, a
    // mark of 16 and a spacing of 12, a marked row keeps 44 free and a plain one 16.
    double trailing = kSide;
    const double mark = std::max(16.0, ui::symbolBoxSize(ui::scaledSize(kCheckSize)));
    const QRectF markLane = lanes.lane(r.width() - kSide - mark, mark);
    const QRectF markBox(markLane.left(), r.center().y() - mark / 2, mark, mark);
    if (row.busy) {
        paintSpinner(*painter, markBox, ctx.color(T::inkTertiary()));
        trailing += mark + kSpacing;
    } else if (row.selected) {
        ui::paintSymbol(*painter, markBox, QStringLiteral("checkmark"), ui::scaledSize(kCheckSize), FontWeight::semibold,
                        ctx.accentFill());
        trailing += mark + kSpacing;
    }
    const double x = kSide + kTile + kSpacing;
    // In a very narrow row the subtraction goes below zero; the limit turns that into an empty
    // lane instead of a negative width.
    const QRectF text = lanes.lane(x, std::max(0.0, r.width() - x - trailing));
    ui::paint::drawTextLine(*painter, text, row.name, ui::kitFont(kNameSize), ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
    painter->restore();
}

// ---- The page ------------------------------------------------------------------------------------

CurrencySettings::CurrencySettings(app::AreaContext& app, CurrencyServices services, QWidget* parent)
    : SettingsPage(localize(u"account.currencyRow"), parent), m_app(app), m_services(services)
{
    setObjectName(QStringLiteral("currencySettings"));
    // The context must be filled before followCurrencyInputs() and refresh() use it at the end of
    // the constructor. It holds plain addresses, so the document view and the services have to
    // outlive the page's use of them.
    m_context.app = &app;
    m_context.store = app.document();
    m_context.priceService = &m_services.priceService();
    m_context.fxContext = &m_services.fxContext();
    // Read once. From here on addCurrency() and removeCurrency() change this copy and save it as a
    // whole.
    m_added = app::loadAddedCurrencyCodes();
    m_exactDismissed = exactOfferDismissed();

    // The search field.
    auto* searchGroup = new SettingsGroup;
    auto* searchRow = new QWidget;
    auto* searchLine = new QHBoxLayout(searchRow);
    searchLine->setContentsMargins(T::spacing::block, T::spacing::m, T::spacing::block, T::spacing::m);
    searchLine->setSpacing(T::spacing::m);
    searchLine->addWidget(new SettingsChevron(QStringLiteral("magnifyingglass")));
    auto* field = new ui::BareLineEdit(14.5, FontWeight::regular);
    field->setObjectName(QStringLiteral("currencySearchField"));
    field->setPlaceholderText(localize(u"account.searchCurrencyPlaceholder"));
    field->setAccessibleName(localize(u"account.searchCurrencyPlaceholder"));
    m_searchField = field;
    searchLine->addWidget(field, 1);
    searchGroup->addRow(searchRow);
    addWidget(searchGroup);

    // What depends on the search, the document and the rates: rebuilt on every change.
    m_body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(T::spacing::block);
    addWidget(m_body);

    // The table of all currencies: one list, whatever its length.
    auto* listBlock = new QWidget;
    auto* listColumn = new QVBoxLayout(listBlock);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(T::spacing::m);
    m_listCaption = new SettingsCaption(localize(u"account.currencyAll"));
    listColumn->addWidget(m_listCaption);
    m_listModel = new CurrencyListModel(this);
    m_list = new SettingsRowList;
    m_list->setObjectName(QStringLiteral("currencyTable"));
    // The same sum as the start of the name in CurrencyRowDelegate::paint, so the dividers begin
    // where the names do; change both together.
    m_list->setDividerInset(int(kSide + kTile + kSpacing));
    m_list->setItemDelegate(new CurrencyRowDelegate(m_list));
    m_list->setModel(m_listModel);
    // This and the next connection end in the same call. If both fire for one action, the second
    // is ignored while the first selection is still running.
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) selectMainCurrency(m_listModel->row(index.row()).code);
    });
    connect(m_list, &SettingsRowList::rowTriggered, this,
            [this](int row) { selectMainCurrency(m_listModel->row(row).code); });
    listColumn->addWidget(m_list);
    m_noMatch = new ui::ThemedLabel(localize(u"account.noCurrencyMatch"), T::typeSize::body, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped);
    m_noMatch->setObjectName(QStringLiteral("noCurrencyMatch"));
    m_noMatch->setAlignment(Qt::AlignHCenter);
    listColumn->addWidget(m_noMatch);
    addWidget(listBlock);

    // Connected only now because refresh() uses the body, the list, its caption and the no-match
    // label, which must all exist by then.
    connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    features::followCurrencyInputs(this, m_context, [this] { refresh(); });
    refresh();
}

// Tells whether a search is going on: a field with only spaces or tabs counts as empty, so the
// upper sections stay. The list filter gets the raw text of the field instead.
QString CurrencySettings::query() const
{
    return platform::trimmedSpacesAndTabs(m_searchField->text()).toLower();
}

// Empty both when there is no document view and when the view has no state yet, so callers need
// just one check.
std::optional<model::AppData> CurrencySettings::document() const
{
    return m_app.document() ? m_app.document()->state() : std::nullopt;
}

// Combines held, available and added currencies with the display currency. Without a document the
// first two lists stay empty, and the result rests on the added codes and the display currency
// alone.
QStringList CurrencySettings::yourCurrencies() const
{
    const auto doc = document();
    const auto codes = app::currentDisplayCodes();
    QStringList holdings;
    QStringList available;
    if (doc) {
        for (const auto& total : model::currency::holdingTotals(doc, m_context.rates(), codes.display))
            holdings.append(total.currency);
        available = model::currency::availableCurrencyCodes(doc, codes, m_added);
    }
    return model::currency::settingsCurrencies(holdings, available, m_added, currency::displayCurrencyCode());
}

bool CurrencySettings::showsExactCard() const
{
    return query().isEmpty() && !m_exactDismissed && showsExactOffer(m_app);
}

// Also false when the stored code is not in the currency table, since the section would have no
// known currency to show.
bool CurrencySettings::showsMainSection() const
{
    return query().isEmpty() && currency::Currency::lookup(locale::AmountDisplayStore::shared().currencyCode()) != nullptr;
}

void CurrencySettings::refresh()
{
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    // A refresh can run inside a click signal of one of these widgets, such as the main-currency
    // row. Deleting them directly here would destroy the sender during its own signal.
    ui::retireLayoutItems(column);
    const QStringList yours = yourCurrencies();
    // The field holds a localization key, not finished text, and is translated anew on each
    // rebuild. The message stays through later refreshes until the next choice of a main currency
    // clears it.
    if (m_error) {
        auto* error = new ui::ThemedLabel(localize(*m_error), T::typeSize::subheadline, FontWeight::regular, T::negative(), ui::TextLines::wrapped);
        error->setObjectName(QStringLiteral("currencyError"));
        error->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
        column->addWidget(error);
    }
    if (showsExactCard()) column->addWidget(makeExactCard());
    if (showsMainSection()) column->addWidget(makeMainSection(yours));
    // During a search both the card and the section are left out; hiding the body when it has no
    // error either keeps an empty widget out of the page.
    m_body->setVisible(column->count() > 0);
    refreshList();
    followYourCurrencies(yours);
}

void CurrencySettings::refreshList()
{
    const QString selectedCode = locale::AmountDisplayStore::shared().currencyCode();
    QList<CurrencyListRow> rows;
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // The last two values differ in scope: with m_busy at USD, only the USD row is busy, but every
    // row is disabled. An empty m_busy equals no code, so then no row is busy and all are enabled.
    for (const currency::Currency& c : model::currency::filteredCurrencies(m_searchField->text(), language))
        rows.append({c.code, currency::Currency::displayName(c.code, language), c.symbol, c.code == selectedCode,
                     m_busy == c.code, !m_busy.has_value()});
    m_listModel->setRows(std::move(rows));
    const bool searching = !query().isEmpty();
    // Read after setRows(), so it describes the new result. The list and the no-match label are
    // never shown together, and the caption goes as soon as a search starts.
    const bool empty = m_listModel->rowCount() == 0;
    m_listCaption->setVisible(!searching && !empty);
    m_list->setVisible(!empty);
    m_noMatch->setVisible(empty);
}

QWidget* CurrencySettings::makeCurrencyRow(const QString& code)
{
    const bool selected = code == locale::AmountDisplayStore::shared().currencyCode();
    auto* row = new SettingsRow({.title = currency::Currency::displayName(code),
                                 .leading = new SymbolTile(symbolOf(code), selected),
                                 .trailing = new RowMark(m_busy == code, selected),
                                 .minHeight = int(kMinHeight),
                                 .clickable = true});
    row->setObjectName(QStringLiteral("mainCurrencyRow"));
    row->setEnabled(!m_busy);
    if (selected) row->setAccessibleDescription(localize(u"currency.mainSection"));
    // The code is captured by value because the row and its arguments are gone by the time a later
    // click arrives.
    connect(row, &SettingsRow::clicked, this, [this, code] { selectMainCurrency(code); });
    return row;
}

QWidget* CurrencySettings::makeRateRow(const QString& code, const ui::AdaptiveColor& color)
{
    const auto doc = document();
    const auto& quotes = m_context.prices().quotes();
    const auto rate = model::currency::settingsRate(doc, code, quotes);
    // Anything that is neither the user's own rate nor a daily one falls through to the text for
    // no daily rate.
    const QString kind = rate.kind == model::currency::SettingsRateKind::own     ? localize(u"currency.yourRate")
                         : rate.kind == model::currency::SettingsRateKind::daily ? localize(u"currency.dailyRate")
                                                                                   : localize(u"currency.noDailyRate");
    auto* trailing = new QWidget;
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(T::spacing::m);
    auto* value = new SettingsValue(
        model::currency::settingsRateText(rate.rate, code, currency::displayCurrencyCode(), quotes, m_context.rates().own));
    value->setObjectName(QStringLiteral("rateText"));
    line->addWidget(value);
    line->addWidget(new SettingsChevron);
    auto* row = new SettingsRow({.title = currency::Currency::displayName(code),
                                 .subtitle = kind,
                                 .leading = new ui::CurrencyCodeTile(code, color, false),
                                 .trailing = trailing,
                                 .clickable = true});
    row->setObjectName(QStringLiteral("rateRow.") + code);
    // The base currency has no rate of its own to edit; openRateSheet() turns it away as well.
    row->setEnabled(code != locale::baseCurrencyCode());
    connect(row, &SettingsRow::clicked, this, [this, code] { openRateSheet(code); });
    // Only codes the user added get the Remove menu. removeCurrency() edits just that list, so it
    // could do nothing for a currency listed because of the document.
    if (m_added.contains(code)) {
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, code](const QPoint& at) {
            auto* menu = new QMenu(row);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QAction* remove = menu->addAction(ui::symbolIcon(QStringLiteral("minus.circle"), 13,
                                                             ui::PaintContext::current(row).color(T::negative())),
                                              ui::withoutMnemonics(localize(u"common.remove")));
            connect(remove, &QAction::triggered, this, [this, code] { removeCurrency(code); });
            menu->popup(row->mapToGlobal(at));
        });
    }
    return row;
}

QWidget* CurrencySettings::makeMainSection(const QStringList& yours)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("mainCurrencySection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    auto* main = new SettingsBlock(localize(u"currency.mainSection"));
    main->addRow(makeCurrencyRow(locale::AmountDisplayStore::shared().currencyCode()));
    main->setFooter(new SettingsHint(localize(u"currency.mainHint"), T::inkTertiary()));
    column->addWidget(main);

    const auto doc = document();
    // Tests for the document view, not its state. With a view whose state is still empty, the
    // block appears with the added and display currencies.
    if (m_app.document()) {
        const auto codes = app::currentDisplayCodes();
        const QStringList available = model::currency::availableCurrencyCodes(doc, codes, m_added);
        const QList<ui::AdaptiveColor> colors = ui::currencyColors(yours, available, codes.setting.toUpper());
        auto* block = new SettingsBlock(localize(u"currency.yours"));
        block->setObjectName(QStringLiteral("yourCurrencies"));
        // Colours are matched to currencies by position. value() gives a default colour where the
        // list is shorter, while operator[] would read past its end.
        for (qsizetype i = 0; i < yours.size(); ++i) block->addRow(makeRateRow(yours[i], colors.value(i)));
        auto* add = new SettingsRow({.title = localize(u"currency.addCurrency"),
                                     .icon = QStringLiteral("plus"),
                                     .color = ui::AccentStore::shared().color(),
                                     .titleColor = ui::AccentStore::shared().color(),
                                     .clickable = true});
        add->setObjectName(QStringLiteral("addCurrency"));
        // Kept as the anchor for the picker popup. Each rebuild makes a new button, so this has to
        // be set again every time.
        m_addButton = add;
        connect(add, &SettingsRow::clicked, this, &CurrencySettings::openAddPicker);
        block->addRow(add);
        auto* footer = new QWidget;
        auto* notes = new QVBoxLayout(footer);
        notes->setContentsMargins(0, 0, 0, 0);
        notes->setSpacing(T::spacing::xs);
        notes->addWidget(new SettingsHint(localize(u"currency.rateDays"), T::inkTertiary()));
        notes->addWidget(new SettingsHint(localize(u"currency.rateFooter"), T::inkTertiary()));
        block->setFooter(footer);
        column->addWidget(block);
    }

    // The switch only matters when amounts appear in more than one currency; otherwise the block
    // is left out.
    if (model::currency::usesMultipleCurrencies(doc, app::currentDisplayCodes())) {
        auto* show = new SettingsBlock(localize(u"currency.showSection"));
        auto* toggle = new SettingsToggleRow(localize(u"currency.mainUnderAmounts"),
                                             locale::AmountDisplayStore::shared().showsMainUnderAmounts(),
                                             ui::AccentStore::shared().color());
        toggle->setObjectName(QStringLiteral("mainUnderAmounts"));
        connect(toggle, &SettingsToggleRow::toggled, this,
                [](bool on) { locale::AmountDisplayStore::shared().setShowsMainUnderAmounts(on); });
        show->addRow(toggle);
        auto* hint = new SettingsHint(underAmountsHint(yours), T::inkTertiary());
        hint->setObjectName(QStringLiteral("mainUnderAmountsHint"));
        show->setFooter(hint);
        column->addWidget(show);
    }
    return section;
}

QString CurrencySettings::underAmountsHint(const QStringList& yours) const
{
    // The rates are taken once and used for both halves of the example, so the native and the main
    // amount belong to the same set of rates.
    const currency::FxRates rates = m_context.rates();
    const auto example = model::currency::underAmountsExample(yours, rates);
    return localize(u"currency.mainUnderAmountsHint",
                    {{u"native", currency::formatNativeMoney(example.code, example.native)},
                     {u"main", currency::formatNativeMoney(rates.main, example.main)}});
}

QWidget* CurrencySettings::makeExactCard()
{
    const QString code = currency::displayCurrencyCode();
    auto* card = new SettingsCard;
    card->setObjectName(QStringLiteral("exactCurrencyCard"));
    card->column()->setSpacing(T::spacing::m);
    card->column()->addWidget(new ui::ThemedLabel(localize(u"currency.exactTitle"), 16, FontWeight::semibold, T::inkPrimary(), ui::TextLines::wrapped));
    card->column()->addWidget(new ui::ThemedLabel(localize(u"currency.exactBody"), T::typeSize::callout, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(T::spacing::m);
    auto* later = new ui::PNCapsuleButton(localize(u"currency.exactLater"),
                                          {.kind = ui::PNCapsuleButtonStyle::Kind::secondary, .small = true});
    later->setObjectName(QStringLiteral("exactLater"));
    auto* go = new ui::PNCapsuleButton(localize(u"currency.exactButton", {{u"code", code}}),
                                       {.kind = ui::PNCapsuleButtonStyle::Kind::accent, .small = true});
    go->setObjectName(QStringLiteral("exactSwitch"));
    // While the switch runs, the card may be rebuilt by any refresh; taking the state from
    // m_switching keeps both buttons disabled in each new card.
    later->setEnabled(!m_switching);
    go->setEnabled(!m_switching);
    connect(later, &QAbstractButton::clicked, this, &CurrencySettings::dismissExactOffer);
    connect(go, &QAbstractButton::clicked, this, [this] { askExactSwitch(); });
    buttons->addWidget(later);
    buttons->addWidget(go);
    if (m_switching) {
        auto* spinner = new QProgressBar;
        spinner->setObjectName(QStringLiteral("exactSwitching"));
        // An empty range makes the bar an endless busy indicator, as the switch reports no
        // progress.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(T::settings::spinnerWidth);
        buttons->addWidget(spinner);
    }
    buttons->addStretch(1);
    card->column()->addLayout(buttons);
    card->column()->addWidget(new ui::ThemedLabel(localize(u"currency.exactBackup"), T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped));
    return card;
}

void CurrencySettings::followYourCurrencies(const QStringList& yours)
{
    // Breaks a loop: refresh() calls this each time, and arriving quotes cause another refresh.
    // Only a changed list starts a new load; the comparison includes the order, so the same codes
    // in another order count as changed.
    if (m_rateTaskKey == yours) return;
    m_rateTaskKey = yours;
    QStringList symbols;
    for (const QString& code : yours)
        if (code != locale::baseCurrencyCode()) symbols.append(QStringLiteral("fx:") + code.toUpper());
    // With IDR as base, the list IDR, USD, EUR asks for fx:USD and fx:EUR. A demo session loads
    // nothing, though its list is remembered above all the same.
    if (!symbols.isEmpty() && !m_app.session().isDemo()) loadRates(symbols);
}

QCoro::Task<> CurrencySettings::loadRates(QStringList symbols)
{
    // The service outlives the page; its quotes reach the page through its signals.
    QPointer<CurrencySettings> self(this);
    ++m_requestsInFlight;
    auto refresh = m_services.priceService().refresh(std::move(symbols));
    co_await std::move(refresh);
    // The page may be gone after the await, so even the counter is touched only behind this check.
    if (self) --m_requestsInFlight;
}

// ---- Actions -------------------------------------------------------------------------------------

// By value: the code often comes from a row of the list, which the refresh below rebuilds.
void CurrencySettings::selectMainCurrency(QString code)
{
    // One selection at a time. Disabled rows already discourage a second click, but the list can
    // call this in two ways, so the rule is enforced here.
    if (m_busy) return;
    // Set before the refresh, which reads it to show the spinner and disable the rows.
    m_busy = code;
    m_error.reset();
    refresh();
    // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
    // without its handle.
    runSelection(code);
}

QCoro::Task<> CurrencySettings::runSelection(QString code)
{
    QPointer<CurrencySettings> self(this);
    auto work = applyMainCurrency(m_app, m_services, code);
    const std::optional<QString> failure = co_await std::move(work);
    // From here on every member belongs to the page, so nothing may be touched once it is gone.
    if (!self) co_return;
    // Cleared on success and on failure alike, and before the refresh; otherwise the rows would be
    // rebuilt disabled and no further choice would be accepted.
    m_busy.reset();
    if (failure) m_error = failure;
    refresh();
}

void CurrencySettings::addCurrency(const QString& typed)
{
    // Codes are compared and stored in upper case, so usd and USD do not become two entries. The
    // main currency is turned away next, as it already has its own row.
    const QString code = typed.toUpper();
    if (code == locale::AmountDisplayStore::shared().currencyCode().toUpper()) return;
    // A currency that is already listed is not stored again, but its rate is still checked below,
    // so picking it can lead to the rate sheet.
    if (!yourCurrencies().contains(code)) {
        m_added.append(code);
        app::saveAddedCurrencyCodes(m_added);
    }
    refresh();
    if (code == locale::baseCurrencyCode()) return;
    checkAddedRate(code);
}

QCoro::Task<> CurrencySettings::checkAddedRate(QString code)
{
    QPointer<CurrencySettings> self(this);
    if (!m_app.session().isDemo()) {
        ++m_requestsInFlight;
        // refresh() may have started a load for this code too, but nobody waits for that one. This
        // request is awaited so that the rate check below comes after its answer.
        auto refresh = m_services.priceService().refresh({QStringLiteral("fx:") + code});
        co_await std::move(refresh);
        if (!self) co_return;
        --m_requestsInFlight;
    }
    // No rate even after loading means the user has to give one, so the sheet opens by itself. A
    // demo session comes here directly, without a request.
    if (!m_services.fxContext().rates().currentRate(code)) openRateSheet(code);
}

void CurrencySettings::removeCurrency(const QString& code)
{
    m_added.removeAll(code);
    app::saveAddedCurrencyCodes(m_added);
    refresh();
}

void CurrencySettings::openRateSheet(const QString& code)
{
    // One rate sheet at a time; a second call while one is open does nothing and keeps the first
    // sheet's currency.
    if (code == locale::baseCurrencyCode() || m_rateSheet) return;
    const features::CurrencyServices* currencies = m_app.services().currency();
    PENNROOK_ASSERT(currencies, return);
    m_rateCurrency = code;
    ui::EntrySheet* sheet = currencies->exchangeRateSheetIn(m_context, code, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_rateSheet = sheet;
    // finished comes for accepting as well as for cancelling, so the currency is cleared however
    // the sheet is closed.
    connect(sheet, &QDialog::finished, this, [this] { m_rateCurrency.reset(); });
    sheet->present();
}

void CurrencySettings::openAddPicker()
{
    const features::CurrencyServices* currencies = m_app.services().currency();
    PENNROOK_ASSERT(currencies, return);
    if (m_addPopup) return;
    m_addingCurrency = true;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("addCurrencyPopover"));
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<CurrencySettings> self(this);
    // The callback can outlive the page, so it tests the page before using it. The popup is closed
    // before the currency is added, because adding can open the rate sheet, which should not
    // appear under an open popup.
    QWidget* picker = currencies->pickerIn(QString(), m_context, !m_app.session().isDemo(), [self, popup](const QString& code) {
        if (!self) return;
        self->m_addingCurrency = false;
        popup->close();
        self->addCurrency(code);
    }, popup);
    column->addWidget(picker);
    // At least 340 by 420, and larger where the picker asks for it: a hint of 300 by 500 gives 340
    // by 500.
    popup->resize(picker->sizeHint().expandedTo(QSize(340, 420)));
    // Clicking outside closes the popup without any choice, so the picker's callback never runs;
    // this resets the flag in that case too.
    connect(popup, &QObject::destroyed, this, [this] { m_addingCurrency = false; });
    m_addPopup = popup;
    m_picker = picker;
    // A rebuild may have removed the button the popup belongs to; the page itself then serves as
    // anchor.
    QWidget* anchor = m_addButton ? m_addButton.data() : this;
    // Under its button, or above it where the screen ends first.
    ui::placeDropDown(popup, anchor, 4, ui::DropDownAlignment::leading);
    popup->show();
}

void CurrencySettings::dismissExactOffer()
{
    // The card goes at once; the preference keeps it gone for this account on this computer.
    m_exactDismissed = true;
    // The namespace is needed: the plain name would find this method first and call itself without
    // end.
    settings::dismissExactOffer();
    refresh();
}

QMessageBox* CurrencySettings::askExactSwitch()
{
    // Returns null when a switch is running or the question is already open, so callers must not
    // count on getting a box.
    if (m_switching || m_confirmingSwitch) return nullptr;
    m_confirmingSwitch = true;
    const QString code = currency::displayCurrencyCode();
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps Qt from guessing the format, so characters such as < in a translated text are shown
    // and not read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(localize(u"currency.exactConfirmTitle", {{u"code", code}}));
    box->setInformativeText(localize(u"currency.exactBackup"));
    QPushButton* confirm = box->addButton(ui::withoutMnemonics(localize(u"currency.exactConfirmButton")), QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmAction"));
    box->addButton(ui::withoutMnemonics(localize(u"common.cancel")), QMessageBox::RejectRole)->setObjectName(QStringLiteral("cancelAction"));
    connect(confirm, &QPushButton::clicked, this, &CurrencySettings::startExactSwitch);
    // Runs however the box is closed, since it deletes itself on close. Until then
    // askExactSwitch() opens no second one.
    connect(box, &QObject::destroyed, this, [this] { m_confirmingSwitch = false; });
    // open() returns at once and does not wait for an answer, so the result arrives through the
    // connections above. The returned box is valid only until it closes.
    box->open();
    return box;
}

void CurrencySettings::startExactSwitch()
{
    if (m_switching) return;
    runExactSwitch();
}

QCoro::Task<> CurrencySettings::runExactSwitch()
{
    // Leaves before m_switching is set, so without a loaded document there is no state to undo and
    // the card stays usable.
    if (!m_app.document() || !m_app.document()->state()) co_return;
    QPointer<CurrencySettings> self(this);
    // Set before the first suspension, so a second start is refused from this point on; the
    // refresh then shows the progress bar in the card.
    m_switching = true;
    refresh();
    auto work = switchToExactCurrency(m_app, m_services);
    const std::optional<QString> failure = co_await std::move(work);
    if (!self) co_return;
    m_switching = false;
    if (failure) m_error = failure;
    refresh();
}

}  // namespace pennrook::settings

#include "moc_CurrencySettings.cpp"
