/*
 * Shows a searchable list of currencies, built from one flat list of entries that covers headings,
 * currency rows and the line for no matches. Each refresh gathers the document, display codes,
 * added codes, search text and rates, has pickerEntries turn them into entries, and resets the
 * model with the result. The delegate then measures and paints each entry by its kind, so its size
 * and paint formulas have to agree. Typing, a changed input or being shown again after a change
 * leads back to that same refresh. A click goes out as a signal with the code, and
 * attachPopupPicker wraps the panel as a popup tied to a button.
 */
#include "features/currency/CurrencyPicker.h"

#include "interface/CurrentChoices.h"
#include "ui/entry/SheetPlacement.h"
#include "currency/Currency.h"
#include "interface/LocalAccountData.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/entry/EntryFields.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Currency.h"
#include "model/document/AppData.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using pennrook::locale::localize;
using model::currency::PickerRate;

namespace {

namespace currencyPickerMetrics = ui::DesignTokens::currencyPicker;

// The search field on its capsule, with the magnifying glass before it.
class SearchCapsule : public QWidget {
public:
    // The field is a child of the capsule and is reached through its public pointer, which the
    // panel uses to read the text and follow changes.
    explicit SearchCapsule(QWidget* parent) : QWidget(parent)
    {
        followTheme(this);
        field = new BareLineEdit(currencyPickerMetrics::searchText, FontWeight::regular, this);
        field->setObjectName(QStringLiteral("currencySearch"));
        const QString prompt = localize(QStringLiteral("account.searchCurrencyPlaceholder"));
        field->setPlaceholderText(prompt);
        field->setAccessibleName(prompt);
        auto* line = new QHBoxLayout(this);
        // Space for the glass: the inner margin, the symbol's box and the gap before the text.
        // paintEvent works out the same box from the same scaled size, so change both together or
        // the text runs into the symbol.
        const int lead = int(currencyPickerMetrics::searchInner + symbolBoxSize(scaledSize(currencyPickerMetrics::searchSymbol)) + currencyPickerMetrics::searchSpacing);
        line->setContentsMargins(lead, 0, int(currencyPickerMetrics::searchInner), 0);
        line->addWidget(field);
        setFixedHeight(int(currencyPickerMetrics::searchHeight));
    }
    BareLineEdit* field;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PaintContext ctx = PaintContext::current(this);
        paint::fillPath(p, paint::capsule(rect()), ctx.color(DesignTokens::surface()));
        const double box = symbolBoxSize(scaledSize(currencyPickerMetrics::searchSymbol));
        // The symbol is painted, not laid out, so right-to-left has to be mirrored by hand. With a
        // width of 300, an inner margin of 10 and a box of 16, x is 10 one way and 300 - 10 - 16 =
        // 274 the other.
        const double x = ctx.rightToLeft() ? width() - currencyPickerMetrics::searchInner - box : currencyPickerMetrics::searchInner;
        paintSymbol(p, QRectF(x, (height() - box) / 2, box, box), QStringLiteral("magnifyingglass"), scaledSize(currencyPickerMetrics::searchSymbol),
                    FontWeight::medium, ctx.color(DesignTokens::inkTertiary()));
    }
};

// A section card's slice for one row: rounded at the top of the first row and the bottom of the last.
QPainterPath cardSlice(const QRectF& row, bool first, bool last)
{
    // Each row paints its own part of the card. On a side where the card continues, the rectangle
    // grows by one radius, which puts its rounded corners outside the row, and the clip then cuts
    // them off. With a radius of 12, a middle row from 50 to 100 becomes 38 to 112 and is left
    // with square corners; a row that is both first and last isn't extended and keeps all four
    // round.
    QRectF extended = row;
    if (!first) extended.setTop(row.top() - currencyPickerMetrics::cardRadius);
    if (!last) extended.setBottom(row.bottom() + currencyPickerMetrics::cardRadius);
    QPainterPath clip;
    clip.addRect(row);
    return paint::continuousRect(extended, currencyPickerMetrics::cardRadius).intersected(clip);
}

}  // namespace

// Order matters here: entries are appended in the order they appear on screen, and the row number
// is their only position. Codes are compared as they stand with the upper-cased main code and with
// `selected`, so `selected` has to be written the way the lists write their codes.
QList<PickerEntry> pickerEntries(const std::optional<model::AppData>& document,
                                 const model::currency::DisplayCodes& codes, const QStringList& added,
                                 const QString& search, const QString& selected, const currency::FxRates& rates,
                                 bool loadsRates, const std::function<bool(const QString&)>& hasQuote)
{
    const auto sections = model::currency::pickerSections(document, codes, added, search);
    const QString main = codes.display.toUpper();
    const QStringList pool = model::currency::availableCurrencyCodes(document, codes, added);
    QList<PickerEntry> out;

    // A card of rows; `colourCodes` are the rows coloured by their place among the user's currencies.
    const auto card = [&](const QStringList& rows, bool coloured) {
        // Codes the lookup doesn't know are dropped before the positions are worked out. If the
        // last of three codes is unknown, the second has index 1 of 2 and gets lastInCard, so the
        // card still ends with round corners.
        QStringList known;
        for (const QString& c : rows)
            if (currency::Currency::lookup(c)) known.append(c);
        // The colours are read by the same index as `known`, so both lists must stay in step. The
        // whole pool is passed along, not just this card's rows, so that a colour follows the
        // currency's place among all the user's currencies.
        const QList<AdaptiveColor> colors = currencyColors(known, coloured ? pool : QStringList(), main);
        for (qsizetype i = 0; i < known.size(); ++i) {
            const QString& code = known[i];
            PickerEntry e;
            e.kind = PickerEntry::Kind::row;
            e.code = code;
            e.text = currency::Currency::displayName(code);
            e.firstInCard = i == 0;
            e.lastInCard = i + 1 == known.size();
            e.isMain = code == main;
            e.selected = code == selected;
            // In a coloured card, a code outside the pool still gets the neutral ink. This happens
            // in search results, which can mix the user's currencies with others.
            e.color = coloured && pool.contains(code) ? colors[i] : DesignTokens::inkSecondary();
            e.rate = model::currency::pickerRate(code, rates, loadsRates, hasQuote(code));
            out.append(e);
        }
    };
    const auto words = [&](PickerEntry::Kind kind, const QString& text) {
        PickerEntry e;
        e.kind = kind;
        e.text = text;
        out.append(e);
    };
    const auto header = [&](const char* key) { words(PickerEntry::Kind::header, localize(QString::fromLatin1(key))); };

    // The full list depends only on the search text and the language, so a code that is also among
    // the user's own gets a row in both cards; nothing here removes the repeat. While searching,
    // the headings and the first two cards are left out, and the matches become the one coloured
    // card.
    QStringList matches;
    for (const auto& c : model::currency::filteredCurrencies(search, locale::LanguageStore::shared().language())) matches.append(c.code);
    if (!sections.searching) {
        header("currency.yours");
        card(sections.yours, true);
        if (!sections.suggestions.isEmpty()) {
            header("currency.suggested");
            card(sections.suggestions, false);
        }
        header("account.currencyAll");
    }
    if (matches.isEmpty())
        words(PickerEntry::Kind::empty, localize(QStringLiteral("account.noCurrencyMatch")));
    else
        card(matches, sections.searching);
    return out;
}

// ---- Model and delegate

void PickerListModel::setEntries(QList<PickerEntry> entries)
{
    // The whole list is replaced as a reset, so indexes taken before this call must not be used
    // after it.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

// Headings and the empty line have text but no code, so the user role gives an empty string for
// them. Painting doesn't go through these roles: the delegate reads the entry itself.
QVariant PickerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const PickerEntry& e = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return e.text;
    case Qt::UserRole: return e.code;
    default: return {};
    }
}

Qt::ItemFlags PickerListModel::flags(const QModelIndex& index) const
{
    // Rows are enabled but not selectable, as the check mark comes from the entry's own flag and
    // not from the view's selection.
    if (!index.isValid() || m_entries[index.row()].kind != PickerEntry::Kind::row) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}

QSize PickerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast is unchecked, here and in paint: the view must hold a PickerListModel directly. A
    // proxy model in between would make it undefined behaviour.
    const auto* model = static_cast<const PickerListModel*>(index.model());
    const PickerEntry& e = model->entry(index.row());
    const int width = option.rect.width();
    switch (e.kind) {
    case PickerEntry::Kind::header:
        return QSize(width, int(std::ceil(currencyPickerMetrics::headerTop + paint::lineHeight(kitFont(currencyPickerMetrics::headerSize, FontWeight::semibold))
                                          + currencyPickerMetrics::headerBottom)));
    case PickerEntry::Kind::empty:
        // Two line heights are reserved but paint draws one line, which leaves a line's worth of
        // space below the words.
        return QSize(width, int(std::ceil(currencyPickerMetrics::emptyTop + paint::lineHeight(kitFont(currencyPickerMetrics::emptySize, FontWeight::semibold)) * 2)));
    case PickerEntry::Kind::row: {
        // Name line, a 1 pixel gap and code line, the same sum paint uses for its text block.
        // Lines of 20 and 15.5 make 36.5; with the extra 12 that is 48.5, rounded up to 49 unless
        // the minimum height is larger. Rounding up keeps large text from being cut.
        const double text = paint::lineHeight(kitFont(currencyPickerMetrics::nameSize)) + 1 + paint::lineHeight(kitFont(currencyPickerMetrics::codeSize));
        return QSize(width, int(std::ceil(std::max(currencyPickerMetrics::rowMinHeight, text + 12))));
    }
    }
    return {};
}

void PickerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const PickerListModel*>(index.model());
    const PickerEntry& e = model->entry(index.row());
    const PaintContext ctx = PaintContext::current(option.widget);
    const bool rtl = ctx.rightToLeft();
    const QRectF r = option.rect;
    // The view uses one painter for all its items, so changed settings have to be put back by the
    // restore at the end; a return added in between would skip it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (e.kind == PickerEntry::Kind::header) {
        const QFont font = kitFont(currencyPickerMetrics::headerSize, FontWeight::semibold);
        const QRectF line(r.left() + currencyPickerMetrics::headerSide, r.top() + currencyPickerMetrics::headerTop, r.width() - 2 * currencyPickerMetrics::headerSide, paint::lineHeight(font));
        paint::drawTextLine(*painter, line, e.text, font, ctx.color(DesignTokens::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
    } else if (e.kind == PickerEntry::Kind::empty) {
        const QFont font = kitFont(currencyPickerMetrics::emptySize, FontWeight::semibold);
        paint::drawTextLine(*painter, QRectF(r.left(), r.top() + currencyPickerMetrics::emptyTop, r.width(), paint::lineHeight(font)), e.text, font,
                            ctx.color(DesignTokens::inkTertiary()), Qt::AlignCenter);
    } else {
        paint::fillPath(*painter, cardSlice(r, e.firstInCard, e.lastInCard), ctx.color(DesignTokens::surface()));
        // The line lies on the row's own top edge, so the first row has none. Its inset is on the
        // leading side: for a row from 0 to 300 and an inset of 60 it runs from 60 to 300, or from
        // 0 to 240 in right-to-left.
        if (!e.firstInCard) {
            const double x0 = rtl ? r.left() : r.left() + currencyPickerMetrics::dividerInset;
            const double x1 = rtl ? r.right() - currencyPickerMetrics::dividerInset : r.right();
            painter->fillRect(QRectF(x0, r.top(), x1 - x0, 1), ctx.color(DesignTokens::divider()));
        }
        // Laid out from the leading edge.
        const ui::LeadingLanes lanes(r, rtl);
        double x = currencyPickerMetrics::rowPadding;
        const QSizeF tile = CurrencyCodeTile::tileSize(true);
        const QRectF tileLane = lanes.lane(x, tile.width());
        CurrencyCodeTile::paintTile(*painter, QRectF(tileLane.left(), r.center().y() - tile.height() / 2, tile.width(), tile.height()),
                                    e.code, ctx.color(e.color), true);
        x += tile.width() + currencyPickerMetrics::rowSpacing;

        // Space used up from the trailing edge, while `x` counts from the leading one. The check
        // mark takes its place first, then the rate beside it, and each adds its width and gap;
        // without a check mark the rate moves out to the edge.
        double trailing = currencyPickerMetrics::rowPadding;
        if (e.selected) {
            const double box = symbolBoxSize(scaledSize(currencyPickerMetrics::checkSize));
            const QRectF check = lanes.lane(r.width() - trailing - box, box);
            paintSymbol(*painter, QRectF(check.left(), r.center().y() - box / 2, box, box), QStringLiteral("checkmark"),
                        scaledSize(currencyPickerMetrics::checkSize), FontWeight::semibold, ctx.accentFill());
            trailing += box + currencyPickerMetrics::rowSpacing;
        }
        // With kind none nothing is drawn and the name gets the room. A kind that is neither none
        // nor rate shows the prompt to set one's own rate, in a fainter ink.
        if (e.rate.kind != PickerRate::Kind::none) {
            const QString text = e.rate.kind == PickerRate::Kind::rate ? e.rate.text : localize(QStringLiteral("currency.setYourRate"));
            const QFont font = kitFont(currencyPickerMetrics::rateSize);
            const double w = paint::textWidth(font, text);
            const QColor ink = ctx.color(e.rate.kind == PickerRate::Kind::rate ? DesignTokens::inkSecondary() : DesignTokens::inkTertiary());
            paint::drawTextLine(*painter, lanes.lane(r.width() - trailing - w, w), text, font, ink, Qt::AlignTrailing | Qt::AlignVCenter);
            trailing += w + 8;
        }
        // The name gets what both sides leave: 300 wide with `x` at 60 and 80 trailing gives 160.
        // A wide rate on a narrow row could push this below zero, hence the lower bound.
        const double textWidth = std::max(0.0, r.width() - x - trailing);
        const QFont nameFont = kitFont(currencyPickerMetrics::nameSize);
        const QFont codeFont = kitFont(currencyPickerMetrics::codeSize);
        const double block = paint::lineHeight(nameFont) + 1 + paint::lineHeight(codeFont);
        const QRectF textLane = lanes.lane(x, textWidth);
        const double top = r.center().y() - block / 2;
        paint::drawTextLine(*painter, QRectF(textLane.left(), top, textLane.width(), paint::lineHeight(nameFont)), e.text, nameFont,
                            ctx.color(DesignTokens::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
        const QString codeLine = e.isMain ? e.code + QStringLiteral(" · ") + localize(QStringLiteral("currency.mainCurrency")) : e.code;
        paint::drawTextLine(*painter,
                            QRectF(textLane.left(), top + paint::lineHeight(nameFont) + 1, textLane.width(), paint::lineHeight(codeFont)),
                            codeLine, codeFont, ctx.color(DesignTokens::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
    }
    painter->restore();
}

// ---- The panel

CurrencyPicker::CurrencyPicker(QString selected, CurrencyViewContext context, bool loadsRates, QWidget* parent)
    : QWidget(parent), m_selected(std::move(selected)), m_context(std::move(context)), m_loadsRates(loadsRates)
{
    setObjectName(QStringLiteral("currencyPicker"));
    followTheme(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* search = new SearchCapsule(this);
    m_search = search->field;
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(int(currencyPickerMetrics::outer), int(currencyPickerMetrics::searchTop), int(currencyPickerMetrics::outer), int(currencyPickerMetrics::searchBottom));
    searchRow->addWidget(search);
    column->addLayout(searchRow);

    m_model = new PickerListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("currencyList"));
    m_list->setModel(m_model);
    // A view doesn't take ownership of its delegate, so the list is made its parent to have it
    // deleted along with it.
    m_list->setItemDelegate(new PickerRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // The view fills its viewport with the Base colour; making it transparent lets the sheet
    // background from paintEvent show between the cards.
    QPalette clear = m_list->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_list->setPalette(clear);
    auto* listArea = new QVBoxLayout;
    listArea->setContentsMargins(int(currencyPickerMetrics::outer), 0, int(currencyPickerMetrics::outer), int(currencyPickerMetrics::outer));
    listArea->addWidget(m_list);
    column->addLayout(listArea, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Headings and the empty line carry no code, so without this check a click on one could
        // report an empty pick.
        if (!index.isValid() || m_model->entry(index.row()).kind != PickerEntry::Kind::row) return;
        Q_EMIT picked(m_model->entry(index.row()).code);
    });
    // A hidden panel (a popup waiting for its button) lists again when it is shown, not on every
    // change of the document, the rates or the theme meanwhile.
    followCurrencyInputs(this, m_context, [this] {
        if (isVisible()) refresh();
        else m_staleWhileHidden = true;
    });
    // The first fill is called directly, as the panel isn't visible yet and the handler above
    // would only mark it stale.
    refresh();
}

QSize CurrencyPicker::sizeHint() const { return currencyPickerMetrics::panel; }

QString CurrencyPicker::search() const { return m_search->text(); }

void CurrencyPicker::setSearch(const QString& text) { m_search->setText(text); }

void CurrencyPicker::refresh()
{
    const auto& quotes = m_context.prices().quotes();
    // Quotes for currencies are keyed by prefix and upper-case code, so `eur` is looked up as
    // `fx:EUR`. The lambda refers to the local `quotes` and must not outlive this call.
    const auto hasQuote = [&quotes](const QString& code) { return quotes.contains(QStringLiteral("fx:") + code.toUpper()); };
    // Resetting the model can move the list, so the position is read before and put back after.
    // The scroll bar keeps the value within its range, which covers a list that has become
    // shorter.
    const int scroll = m_list->verticalScrollBar()->value();
    m_model->setEntries(pickerEntries(m_context.document(), app::currentDisplayCodes(),
                                      app::loadAddedCurrencyCodes(), m_search->text(), m_selected, m_context.rates(),
                                      m_loadsRates, hasQuote));
    m_list->verticalScrollBar()->setValue(scroll);
}

void CurrencyPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The exchange reads and clears the mark in one step, so several changes while hidden cost one
    // refresh, and a show with nothing changed costs none.
    if (std::exchange(m_staleWhileHidden, false)) refresh();
    if (m_loadsRates && !m_loadedRates) {
        // Set before the request starts, so closing and reopening the panel while it runs doesn't
        // send a second one. Rates are asked for on the first show, not in the constructor, so a
        // popup that is never opened loads nothing.
        m_loadedRates = true;
        loadRates();
    }
}

QCoro::Task<> CurrencyPicker::loadRates()
{
    // The service outlives every picker; the rows redraw through its quotes when they arrive.
    app::PriceQuotes& prices = m_context.prices();
    // A named local, so the list lives in the coroutine until the wait is over. No member is used
    // after the wait, so the picker may be gone by then.
    const QStringList symbols = model::currency::pickerRateSymbols();
    co_await prices.refresh(symbols);
}

void CurrencyPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PaintContext::current(this).color(DesignTokens::sheetBackground()));
}

// The picker belongs to `parent` and is reused for each opening, so its search text stays from one
// to the next.
CurrencyPicker* attachPopupPicker(QAbstractButton* anchor, QWidget* parent, const QString& selected,
                                  CurrencyViewContext context, bool loadsRates, QObject* receiver,
                                  std::function<void(const QString&)> onPick)
{
    auto* picker = new CurrencyPicker(selected, std::move(context), loadsRates, parent);
    // Setting the flags makes the child a window of its own, though `parent` still owns it. As a
    // popup it also closes on a click outside.
    picker->setWindowFlags(Qt::Popup);
    picker->hide();
    // `receiver` is the connection's context: once it is destroyed, `onPick` is no longer called,
    // so the callback may refer to it.
    QObject::connect(picker, &CurrencyPicker::picked, receiver, [picker, onPick = std::move(onPick)](const QString& code) {
        picker->hide();  // the panel closes before the pick is reported
        onPick(code);
    });
    QObject::connect(anchor, &QAbstractButton::clicked, picker, [anchor, picker] {
        // Under its button, or above it where the screen ends first.
        if (!picker->testAttribute(Qt::WA_Resized)) picker->adjustSize();
        ui::placeDropDown(picker, anchor, 0, ui::DropDownAlignment::leading);
        picker->show();
    });
    return picker;
}

}  // namespace pennrook::features

#include "moc_CurrencyPicker.cpp"
