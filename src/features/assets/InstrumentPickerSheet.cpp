/*
 * Shows a window-modal sheet where the user searches for an instrument by text and kind and picks
 * one hit. Changes to the query or kind meet in restart(), which raises a generation number and
 * either clears the list or starts a debounce timer. When the timer fires, a coroutine awaits the
 * injected search and stores its reply only while its generation is still current. The hit list
 * and the searching and failed flags are the shared state; hintText() turns them into a message,
 * and rebuildResults() draws that message or one row per hit. Choosing a row emits the hit and
 * accepts the dialog.
 */
#include "features/assets/InstrumentPickerSheet.h"

#include "interface/PriceQuotes.h"
#include "locale/Localize.h"
#include "model/assets/AssetForm.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/PortfolioFigures.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Lane.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/SearchCapsule.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/RetiredItems.h"
#include "ui/entry/SheetPlacement.h"
#include "ui/tokens/Assets.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>

namespace pennrook::features::assets {

namespace {

using locale::localize;
using model::InstrumentKind;

constexpr int kPickerWidth = ui::DesignTokens::assets::pickerWidth;
constexpr int kPickerHeight = ui::DesignTokens::assets::pickerHeight;
constexpr double kHitRowHeight = ui::DesignTokens::assets::hitRowHeight;
constexpr double kHitTileSize = ui::DesignTokens::assets::hitTileSize;

// The order here is the order of the kinds in the menu, below the entry for no particular kind.
const InstrumentKind kPickerKinds[] = {InstrumentKind::stockId, InstrumentKind::stockUs, InstrumentKind::crypto,
                                       InstrumentKind::gold,    InstrumentKind::fund,    InstrumentKind::fx,
                                       InstrumentKind::bond,    InstrumentKind::deposit};

// Searches of the broad kinds need a query of two characters as the user sees them.
bool needsTwoCharacters(std::optional<InstrumentKind> kind)
{
    // No kind counts as broad. Gold, currencies, bonds and deposits are left out, so for them an
    // empty query is searched too and the list can fill before anything is typed.
    return !kind || *kind == InstrumentKind::stockId || *kind == InstrumentKind::stockUs ||
           *kind == InstrumentKind::crypto || *kind == InstrumentKind::fund;
}

// Strips spaces and tabs from both ends and leaves inner ones alone: "  ab\t" gives start 2 and
// end 4, hence "ab". For a query of blanks alone, start reaches end and the result is empty.
QString trimmedPickerQuery(const QString& query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(query.at(start))) ++start;
    while (end > start && blank(query.at(end - 1))) --end;
    return query.mid(start, end - start);
}

// Counts user-perceived characters rather than UTF-16 units, so an emoji made of a surrogate pair
// counts once. The finder starts at 0 and returns -1 past the end: "ab" stops at 1 and 2, giving
// 2, and empty text gives 0.
int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

// The tile of a hit: its symbol name and an index into the chart palette, which the painter wraps
// to the palette's size.
struct HitLook {
    QString symbol;
    int palette;
};
HitLook hitLook(InstrumentKind kind)
{
    switch (kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: return {QStringLiteral("chart.line.uptrend.xyaxis"), 0};
    case InstrumentKind::crypto: return {QStringLiteral("bitcoinsign.circle"), 1};
    case InstrumentKind::gold: return {QStringLiteral("circle.hexagongrid"), 2};
    case InstrumentKind::fund: return {QStringLiteral("chart.pie"), 3};
    case InstrumentKind::fx: return {QStringLiteral("dollarsign.circle"), 4};
    case InstrumentKind::bond: return {QStringLiteral("doc.text"), 5};
    case InstrumentKind::deposit: return {QStringLiteral("building.columns"), 6};
    }
    // Reached only by a value outside the listed kinds; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return {QStringLiteral("magnifyingglass"), 0};
}

// One hit of the list: the kind's tile, the name over its detail, and the price when it has one.
// The texts come from the search server and are drawn as plain text.
class InstrumentHitButton : public ui::KitButton {
public:
    InstrumentHitButton(const model::assets::InstrumentHit& hit, QWidget* parent)
        : KitButton(parent), m_hit(hit)
    {
        setObjectName(QStringLiteral("instrumentHit"));
        setLabel(hit.name);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A missing, zero or negative price leaves m_price empty, and the paint code then reserves
        // no room for it. A hit without a currency is formatted as IDR.
        if (hit.price && *hit.price > 0)
            m_price = model::assets::assetPriceText(hit.currency.value_or(QStringLiteral("IDR")), nullptr, *hit.price);
    }
    // With the fixed vertical policy the height here is the row's real height, while the width is
    // only a preference that the layout may stretch.
    QSize sizeHint() const override { return {400, int(kHitRowHeight)}; }
    QString priceText() const { return m_price; }

protected:
    double shapeRadius() const override { return 0; }
    void paintButton(QPainter& p, const ui::PaintContext& ctx) override
    {
        if (isHovered()) p.fillRect(rect(), ctx.color(ui::DesignTokens::hoverFill()));
        const bool rtl = ctx.rightToLeft();
        const double inset = ui::DesignTokens::assets::hitInset;
        const HitLook look = hitLook(m_hit.kind);
        const QList<ui::AdaptiveColor>& palette = ui::DesignTokens::chartPalette();
        // The tile mirrors itself by hand: its inset is measured from the left edge, or from the
        // right edge in right-to-left layouts.
        const QRectF tile(rtl ? width() - inset - kHitTileSize : inset, (height() - kHitTileSize) / 2, kHitTileSize,
                          kHitTileSize);
        ui::IconTile::paintTile(p, tile, look.symbol, ctx.color(palette.at(look.palette % palette.size())),
                                ui::DesignTokens::assets::hitTileRadius,
                                ctx.direction);
        const QFont priceFont = ui::kitFont(ui::DesignTokens::typeSize::callout, ui::FontWeight::semibold);
        // The 8 is the gap between the name and the price, so it is added only when there is a
        // price.
        const double priceWidth = m_price.isEmpty() ? 0 : ui::paint::textWidth(priceFont, m_price) + 8;
        const double textStart = inset + kHitTileSize + 12;
        // Name and detail get what is left after the tile, the insets and the price. The clamp
        // keeps the width from going negative when a long price takes up the row.
        const double textWidth = std::max(0.0, width() - textStart - inset - priceWidth);
        const QFont nameFont = ui::kitFont(ui::DesignTokens::typeSize::body);
        const QFont detailFont = ui::kitFont(ui::DesignTokens::typeSize::footnote);
        const double nameHeight = ui::paint::lineHeight(nameFont);
        // The extra 1 is the gap between the two lines, taken off again when the detail is drawn.
        // With a name of 18, a detail line of 14 and a row of 50, top is (50 - 18 - 15) / 2 = 8.5
        // and the detail runs from 27.5 to 41.5, leaving 8.5 below.
        const double detailHeight = m_hit.detail.isEmpty() ? 0 : ui::paint::lineHeight(detailFont) + 1;
        const double top = (height() - nameHeight - detailHeight) / 2;
        const ui::LeadingLanes lanes(QRectF(rect()), rtl);
        ui::paint::drawTextLine(p, QRectF(lanes.left(textStart, textWidth), top, textWidth, nameHeight), m_hit.name, nameFont,
                         ctx.color(ui::DesignTokens::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
        if (!m_hit.detail.isEmpty())
            ui::paint::drawTextLine(p, QRectF(lanes.left(textStart, textWidth), top + nameHeight + 1, textWidth, detailHeight - 1),
                             m_hit.detail, detailFont, ctx.color(ui::DesignTokens::inkTertiary()),
                             Qt::AlignLeading | Qt::AlignVCenter);
        if (!m_price.isEmpty())
            ui::paint::drawTextLine(p, QRectF(lanes.left(width() - inset - priceWidth, priceWidth), 0, priceWidth, height()), m_price,
                             priceFont, ctx.color(ui::DesignTokens::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
    }

private:
    model::assets::InstrumentHit m_hit;
    QString m_price;
};

// The strings are taken by value so that they live in the coroutine's frame for as long as the
// request is suspended.
QCoro::Task<std::optional<InstrumentPickerSheet::Hits>> searchThroughSharedPrices(QString query, QString kind)
{
    co_return co_await app::PriceQuotes::shared().searchInstruments(std::move(query), std::move(kind));
}

}  // namespace

InstrumentPickerSheet::Search InstrumentPickerSheet::sharedSearch()
{
    // The lambda captures nothing and is not a coroutine itself; it only hands back the task of
    // the function above, so nothing in flight depends on the lambda's lifetime.
    return [](QString query, QString kind) { return searchThroughSharedPrices(std::move(query), std::move(kind)); };
}

InstrumentPickerSheet::InstrumentPickerSheet(bool enabled, std::optional<model::InstrumentKind> initialKind,
                                             Search search, QWidget* parent)
    : QDialog(parent), m_enabled(enabled), m_search(std::move(search))
{
    setObjectName(QStringLiteral("instrumentPicker"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kPickerWidth, kPickerHeight);
    ui::keepSheetPlaced(this);
    setWindowTitle(localize(u"price.pickInstrument"));
    // Single-shot and restarted on each change, so a burst of typing ends in one search,
    // kDebounceMs after the last change.
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, &InstrumentPickerSheet::startSearch);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(ui::DesignTokens::spacing::xl, ui::DesignTokens::spacing::block, ui::DesignTokens::spacing::xl, ui::DesignTokens::spacing::m);
    auto* close = new ui::SheetCloseButton(localize(u"common.cancel"), header);
    close->setObjectName(QStringLiteral("instrumentPickerClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    auto* title = new ui::EntrySheetTitle(localize(u"price.pickInstrument"), {}, header);
    headerRow->addWidget(title, 1);
    // Blank space of a header button's size after the title, to offset the close button before it.
    headerRow->addSpacing(ui::DesignTokens::entrySheet::headerButtonSide);
    column->addWidget(header);

    auto* filters = new QWidget(this);
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(ui::DesignTokens::spacing::xxl, 0, ui::DesignTokens::spacing::xxl, ui::DesignTokens::spacing::l);
    filterRow->setSpacing(ui::DesignTokens::spacing::m);
    m_field = new ui::SearchCapsule(localize(u"price.searchInstrument"), filters);
    m_field->setObjectName(QStringLiteral("instrumentSearch"));
    filterRow->addWidget(m_field, 1);
    m_kindMenu = new QMenu(this);
    m_kindMenu->setObjectName(QStringLiteral("instrumentKindMenu"));
    m_kindToken = new ui::EntryToken(model::assets::instrumentKindTitle(std::nullopt), {}, filters);
    m_kindToken->setObjectName(QStringLiteral("instrumentKind"));
    m_kindToken->setShowsChevron(true);
    m_kindToken->setLabel(localize(u"mac.kind"));
    m_kindToken->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_kindToken, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(m_kindMenu, m_kindToken); });
    filterRow->addWidget(m_kindToken);
    column->addWidget(filters);

    auto* scroll = new QScrollArea(this);
    ui::scrollToContentStops(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the results widget grow to the viewport, which gives the stretch at the end of its
    // layout room to push the content up.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_results = new QWidget(scroll);
    m_results->setObjectName(QStringLiteral("instrumentResults"));
    m_results->setAutoFillBackground(false);
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(ui::DesignTokens::spacing::xxl, 0, ui::DesignTokens::spacing::xxl, ui::DesignTokens::spacing::xxl);
    m_resultsLayout->setSpacing(0);
    scroll->setWidget(m_results);
    column->addWidget(scroll, 1);

    connect(m_field, &ui::SearchCapsule::textChanged, this, &InstrumentPickerSheet::setQuery);
    // Set directly rather than through setKind(), which returns early when the kind is unchanged
    // and would leave the menu unbuilt for an empty initial kind. restart() comes last because it
    // needs the timer, the field's query state and the results layout in place.
    m_kind = initialKind;
    rebuildKindMenu();
    restart();
}

void InstrumentPickerSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set on the next turn of the event loop, once the show event has been handled. The
    // field is also the timer's context object, so the call is dropped if the field is destroyed
    // first.
    QTimer::singleShot(0, m_field, [field = QPointer<ui::SearchCapsule>(m_field)] {
        if (field) field->setFocus();
    });
}

void InstrumentPickerSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ui::PaintContext::current(this).color(ui::DesignTokens::sheetBackground()));
}

// The order of the tests matters. Being disabled wins over everything; "searching" shows only with
// no hits, so earlier hits stay visible while a new search runs; and "no results" needs two
// characters, so an empty reply to a shorter query gives the typing hint instead. An empty string
// means the hits are to be listed.
QString InstrumentPickerSheet::hintText() const
{
    if (!m_enabled) return localize(u"mac.searchingMarketPricesNeedsSigned");
    if (m_searching && m_hits.isEmpty()) return localize(u"price.searching");
    if (m_failed) return localize(u"price.searchFailed");
    if (m_hits.isEmpty() && graphemeCount(trimmedPickerQuery(m_query)) >= 2) return localize(u"price.noResults");
    if (m_hits.isEmpty()) return localize(u"mac.typeNameTickerLikeBbca");
    return {};
}

void InstrumentPickerSheet::setQuery(const QString& query)
{
    // Keeps the field in step when the query is set from code. If setText() emits textChanged, the
    // nested call stores the query and restarts, and the comparison below then stops the outer
    // call from restarting again.
    if (m_field->text() != query) m_field->setText(query);
    if (query == m_query) return;
    m_query = query;
    restart();
}

void InstrumentPickerSheet::setKind(std::optional<model::InstrumentKind> kind)
{
    if (kind == m_kind) return;
    m_kind = kind;
    rebuildKindMenu();
    restart();
}

// Remakes the whole menu so that the check mark and the token's title follow m_kind; it must run
// after m_kind is assigned.
void InstrumentPickerSheet::rebuildKindMenu()
{
    m_kindToken->setTitle(model::assets::instrumentKindTitle(m_kind));
    m_kindMenu->clear();
    ui::addMenuChoice(m_kindMenu, model::assets::instrumentKindTitle(std::nullopt), !m_kind,
                      [this] { setKind(std::nullopt); });
    for (const InstrumentKind k : kPickerKinds)
        ui::addMenuChoice(m_kindMenu, model::assets::instrumentKindTitle(k), m_kind == k, [this, k] { setKind(k); });
}

// A change of the query or the kind: the running search is forgotten and a new one waits for the
// typing to settle.
void InstrumentPickerSheet::restart()
{
    // Raised even when no new search follows, so a reply still on its way cannot refill a list
    // that was just cleared.
    ++m_generation;
    m_debounce->stop();
    if (m_enabled) {
        const QString q = trimmedPickerQuery(m_query);
        // Too short a query drops the old hits at once: going from "bb" to "b" with no kind chosen
        // empties the list and brings back the typing hint.
        if (needsTwoCharacters(m_kind) && graphemeCount(q) < 2) {
            m_hits.clear();
            m_searching = false;
            m_failed = false;
        } else {
            // Set before the timer starts, so the wait for the typing to settle already counts as
            // searching. The old hits are kept until the reply replaces them.
            m_searching = true;
            m_debounce->start();
        }
    }
    rebuildResults();
}

void InstrumentPickerSheet::startSearch()
{
    const QString kind = m_kind ? platform::rawQString(*m_kind) : QStringLiteral("all");
    // The current generation is passed on without raising it, since restart() already did so for
    // this query and kind. The returned task is dropped; a QCoro task starts at once and runs on
    // without its handle.
    runSearch(m_generation, trimmedPickerQuery(m_query), kind);
}

// The generation is the one the search was started for. If "bb" runs as 5 and typing "bbc" makes
// it 6, the reply to 5 is discarded even when it arrives last.
QCoro::Task<> InstrumentPickerSheet::runSearch(quint64 generation, QString query, QString kind)
{
    QPointer<InstrumentPickerSheet> self(this);
    // A local copy, because the sheet and its member may be destroyed while the search is
    // suspended. After the co_await, members are reached through the guarded pointer and not
    // through this.
    Search search = m_search;
    std::optional<Hits> found = co_await search(std::move(query), std::move(kind));
    // The sheet closed, or the query or kind changed while the reply was on its way.
    if (!self || generation != self->m_generation) co_return;
    self->m_searching = false;
    // No value means the search failed, whereas an empty list is a successful reply without hits;
    // the two lead to different hints.
    self->m_failed = !found;
    self->m_hits = found ? std::move(*found) : Hits{};
    self->rebuildResults();
}

// Puts given hits in the list without searching. The query is set first because that may start the
// debounce timer; raising the generation and stopping the timer afterwards keeps that search, or
// an earlier one, from replacing the hits.
void InstrumentPickerSheet::showResults(const QString& query, Hits hits)
{
    setQuery(query);
    ++m_generation;
    m_debounce->stop();
    m_searching = false;
    m_failed = false;
    m_hits = std::move(hits);
    rebuildResults();
}

void InstrumentPickerSheet::choose(int index)
{
    if (index < 0 || index >= m_hits.size()) return;
    // Copied, so the hit stays valid even if a slot connected to picked() changes the list. The
    // generation is raised and the timer stopped first, so no late reply rebuilds the rows during
    // the choice. The signal goes out before the dialog is accepted.
    const Hit hit = m_hits.at(index);
    ++m_generation;
    m_debounce->stop();
    Q_EMIT picked(hit);
    accept();
}

// Must follow each change to m_hits or the flags, as the rows do not update themselves. Old
// content is retired first, and then either the hint or the list is added, not both.
void InstrumentPickerSheet::rebuildResults()
{
    ui::retireLayoutItems(m_resultsLayout);
    const QString hint = hintText();
    if (!hint.isEmpty()) {
        m_resultsLayout->addSpacing(ui::DesignTokens::assets::pickerHintSpacing);
        auto* label = new ui::ThemedLabel(hint, ui::DesignTokens::typeSize::subheadline, ui::FontWeight::regular,
                                          ui::DesignTokens::inkTertiary(), ui::TextLines::wrapped, m_results);
        label->setObjectName(QStringLiteral("instrumentHint"));
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(ui::DesignTokens::spacing::xxl, 0, ui::DesignTokens::spacing::xxl, 0);
        m_resultsLayout->addWidget(label);
        m_resultsLayout->addStretch(1);
        return;
    }
    auto* group = new ui::EntryGroup(std::nullopt, m_results);
    group->setObjectName(QStringLiteral("instrumentHits"));
    for (int i = 0; i < m_hits.size(); ++i) {
        auto* row = new InstrumentHitButton(m_hits.at(i), group);
        // The row captures its index, not its hit. That holds because the rows are remade whenever
        // m_hits is replaced, and choose() checks the range as well.
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        group->addRow(row);
    }
    m_resultsLayout->addWidget(group);
    m_resultsLayout->addStretch(1);
}

}  // namespace pennrook::features::assets

#include "moc_InstrumentPickerSheet.cpp"
