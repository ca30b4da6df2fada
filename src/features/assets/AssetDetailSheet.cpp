/*
 * Shows one holding by rebuilding its widget tree from the current document, quotes and app state
 * on each change signal. refresh() throws away the previous tree, looks the asset up by id, fills
 * the cached texts that the accessors return, and lays out summary, actions, prices, facts and
 * lots again. A change of instrument symbol starts a coroutine that fetches the price history,
 * stores it and calls refresh() once more. The action methods open one dialog at a time, tracked
 * by m_dialog, and hand the writing to the app's asset operations. The redraw after a save comes
 * from the store's signals and not from the action itself.
 */
#include "features/assets/AssetDetailSheet.h"

#include "interface/CurrentChoices.h"
#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "ui/PlainText.h"
#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "interface/AssetActions.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "currency/MoneyText.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetLotRows.h"
#include "features/assets/AssetPriceHistoryCard.h"
#include "features/assets/LotFormSheet.h"
#include "features/assets/NavEntrySheet.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/categories/CategoryStyle.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/FoldingRow.h"
#include "ui/page/AssetFaces.h"
#include "ui/page/Registry.h"
#include "ui/page/SheetHost.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features::assets {

namespace {

using locale::localize;
namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::TextLines;

constexpr double kAssetDetailWidth = T::assets::assetDetailWidth;
constexpr double kAssetDetailMaxHeight = T::assets::assetDetailMaxHeight;
constexpr int kAssetMissingHeight = T::assets::assetMissingHeight;
constexpr double kAssetTileSize = T::assets::assetTileSize;
constexpr double kAssetTileRadius = T::assets::assetTileRadius;
constexpr double kAssetNameSize = T::assets::assetNameSize;
// The wrapping loop compares against this minus one, so with 2 the line at index 1 takes all the
// remaining text and is the one that may be cut.
constexpr int kAssetNameMaxLines = 2;
constexpr double kAssetActionSpacing = T::spacing::m;
constexpr int kHistoryDays = 30;

// A plain tone leaves the switch and falls to the final return, as would a tone without a case of
// its own.
ui::AdaptiveColor factColor(model::assets::FactTone tone)
{
    switch (tone) {
    case model::assets::FactTone::positive: return T::positive();
    case model::assets::FactTone::negative: return T::negative();
    case model::assets::FactTone::warning: return T::warning();
    case model::assets::FactTone::plain: break;
    }
    return T::inkPrimary();
}

// The name line of the value summary: centred, wrapped onto two lines at most, the second cut
// with "…" when the name goes on.
class AssetDetailNameLine : public QWidget {
public:
    // The accessible name keeps the full text, so a screen reader gets the part that drawing cuts
    // off.
    AssetDetailNameLine(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setAccessibleName(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Without this flag on the policy a layout would size the line from sizeHint(), which is
        // one line high, and a wrapped name would lose its second line.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        ui::followTheme(this);
    }
    QStringList lines() const { return assetDetailNameLines(m_text, nameFont(), width()); }
    bool hasHeightForWidth() const override { return true; }
    // Counts the wrapped lines at the offered width and rounds the total up: two lines of 19.2
    // make 38.4, so 39 pixels. An empty name or a width of zero has no lines and takes no height.
    int heightForWidth(int w) const override
    {
        return int(std::ceil(double(assetDetailNameLines(m_text, nameFont(), w).size()) * ui::paint::lineHeight(nameFont())));
    }
    // The width wanted is that of the whole text on one line. Rounding up keeps a fraction of a
    // pixel from forcing a wrap.
    QSize sizeHint() const override
    {
        return {int(std::ceil(ui::paint::textWidth(nameFont(), m_text))), int(std::ceil(ui::paint::lineHeight(nameFont(), m_text)))};
    }
    // A minimum width of zero lets the column become narrower than the name, which then wraps
    // instead of widening the sheet.
    QSize minimumSizeHint() const override { return {0, int(std::ceil(ui::paint::lineHeight(nameFont())))}; }

    // The lines the text takes at `width`, at most two.
    static QStringList assetDetailNameLines(const QString& text, const QFont& font, double width)
    {
        QStringList out;
        // A widget that has not been laid out yet can have no width. It gets an empty list, and so
        // do callers such as nameLines().
        if (text.isEmpty() || width <= 0) return out;
        QString flat = text;
        // One character replaces one character, so a line break typed into the name becomes an
        // ordinary space and the wrapping depends on the width alone.
        flat.replace(u'\n', u' ');
        QTextLayout layout(flat, font);
        QTextOption option;
        // Breaks between words where it can, and inside a word that is wider than the line on its
        // own.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // createLine() returns an invalid line once the text is used up, which ends the loop for
        // names that need fewer lines than the limit.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before textLength() is read, because it decides where this
            // line ends.
            line.setLineWidth(width);
            // With one line already stored, this one takes everything from its start to the end of
            // the text, not just what fits. elidedText() returns it unchanged if it fits and
            // shortens it otherwise. Leaving the loop here keeps the count at two.
            if (out.size() == kAssetNameMaxLines - 1) {
                out.append(QFontMetricsF(font).elidedText(flat.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
                break;
            }
            out.append(flat.mid(line.textStart(), line.textLength()).trimmed());
        }
        // Reached after the early break as well, so beginLayout() is matched on both ways out.
        layout.endLayout();
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QFont f = nameFont();
        const double line = ui::paint::lineHeight(f);
        double y = 0;
        // Wraps with the same function, font and width as heightForWidth(), so the lines drawn
        // agree with the height reserved for them.
        for (const QString& text : assetDetailNameLines(m_text, f, width())) {
            ui::paint::drawTextLine(painter, QRectF(0, y, width(), line), text, f, ctx.color(T::inkSecondary()),
                                    Qt::AlignCenter);
            y += line;
        }
    }

private:
    static QFont nameFont() { return ui::kitFont(kAssetNameSize); }
    QString m_text;
};

// Builds one button of the action row. `name` becomes the object name, which action() searches for
// and actionNames() lists, so renaming one changes what those two return. A null `symbol` leaves
// the button without an image.
ui::PNCapsuleButton* assetAction(const QString& title, const char* symbol, const char* name, bool primary, QWidget* parent)
{
    auto* button = new ui::PNCapsuleButton(
        title, {primary ? ui::PNCapsuleButtonStyle::Kind::primary : ui::PNCapsuleButtonStyle::Kind::secondary, true, false},
        parent);
    if (symbol) button->setSystemImage(QLatin1String(symbol));
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// m_prices is a reference bound here for the life of the sheet, either to the given service or to
// the shared one, so the service has to outlive the sheet's use of it.
AssetDetailSheet::AssetDetailSheet(app::AreaContext& app, app::DocumentView& store, QString assetID, QWidget* parent,
                                   app::PriceQuotes* prices)
    : DetailSheet(localize(u"price.holdingDetail"), {}, parent, kAssetDetailWidth, kAssetDetailMaxHeight), m_app(app),
      m_store(store), m_prices(prices ? *prices : app::PriceQuotes::shared()), m_assetID(std::move(assetID))
{
    setObjectName(QStringLiteral("assetDetailSheet"));
    m_edit = new ui::PNCapsuleButton(localize(u"spending.edit"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, this);
    m_edit->setObjectName(QStringLiteral("editAsset"));
    connect(m_edit, &QAbstractButton::clicked, this, &AssetDetailSheet::startEditing);
    setTrailing(m_edit);
    // m_content stays for the life of the sheet and only the widget inside it is replaced. It
    // needs its layout before the first refresh(), which adds to that layout.
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    addContent(m_content);
    // Five signals lead to the same full redraw. Each connection has the sheet as its receiver, so
    // Qt drops them when the sheet is destroyed.
    connect(&store, &app::DocumentView::stateChanged, this, &AssetDetailSheet::refresh);
    connect(&store, &app::DocumentView::fxRevisionChanged, this, &AssetDetailSheet::refresh);
    connect(&m_prices, &app::PriceQuotes::quotesChanged, this, &AssetDetailSheet::refresh);
    connect(&m_prices, &app::PriceQuotes::isRefreshingChanged, this, &AssetDetailSheet::refresh);
    connect(&app.events(), &app::AppEvents::isDemoChanged, this, &AssetDetailSheet::refresh);
    // m_historyKey is still empty here, so an asset with an instrument counts as changed and this
    // first call also starts the history load. An asset without an instrument compares equal and
    // loads nothing.
    refresh();
}

// Returns a copy, so a caller may keep it while the document changes. It is empty when no document
// is loaded or when no asset has the id any more.
std::optional<model::Asset> AssetDetailSheet::asset() const
{
    const auto& document = m_store.state();
    if (!document) return std::nullopt;
    for (const model::Asset& a : document->assets)
        if (a.id == m_assetID) return a;
    return std::nullopt;
}

// Also true while the missing-asset note is shown, since that note is built into the same tree.
bool AssetDetailSheet::showsContent() const { return !m_built.isNull(); }

AssetPriceHistoryCard* AssetDetailSheet::historyCard() const { return m_historyCard; }

AssetLotRows* AssetDetailSheet::lotRows() const { return m_lotRows; }

ui::Motion* AssetDetailSheet::summaryMotion() const { return m_summaryMotion; }

// The cast relies on refresh() storing nothing but an AssetDetailNameLine in m_nameView. The lines
// depend on the width the widget has at the time of the call.
QStringList AssetDetailSheet::nameLines() const
{
    return m_nameView ? static_cast<const AssetDetailNameLine*>(m_nameView.data())->lines() : QStringList();
}

// Searches the current tree and not m_content, where a replaced tree can still be waiting for its
// deletion with children of the same names.
QWidget* AssetDetailSheet::actionRow() const { return m_built ? m_built->findChild<QWidget*>(QStringLiteral("assetActions")) : nullptr; }

QStringList AssetDetailSheet::actionNames() const
{
    QStringList names;
    if (!m_built) return names;
    // The edit button belongs to the sheet and not to m_built, so it is not in this list.
    for (auto* button : m_built->findChildren<ui::PNCapsuleButton*>()) names.append(button->objectName());
    return names;
}

ui::PNCapsuleButton* AssetDetailSheet::action(const QString& name) const
{
    return m_built ? m_built->findChild<ui::PNCapsuleButton*>(name) : nullptr;
}

void AssetDetailSheet::refresh()
{
    // A redraw can be set off by a widget of the old tree, for example by a click on one of its
    // buttons. Deletion therefore waits for the event loop, and hiding the tree takes it off the
    // sheet and out of the layout's space at once.
    if (m_built) {
        m_built->hide();
        m_built->deleteLater();
    }
    // The pointers and texts are emptied before the lookup, so that after the early return for a
    // missing asset the accessors report nothing instead of the previous holding's figures.
    m_built = nullptr;
    m_historyCard = nullptr;
    m_lotRows = nullptr;
    m_nameView = nullptr;
    m_summaryMotion = nullptr;
    m_shownLots.clear();
    m_nameLine.clear();
    m_valueText.clear();
    m_pill.reset();
    m_updatedText.clear();
    m_facts.clear();

    const std::optional<model::Asset> found = asset();
    // The edit button survives redraws, so its state has to be set each time, in both directions.
    m_edit->setEnabled(found.has_value());
    // The history follows the instrument: a new symbol (or none) loads afresh.
    const std::optional<QString> key =
        found && found->instrument ? std::optional<QString>(found->instrument->symbol) : std::nullopt;
    // The key is stored before any load begins. When loadHistory() finishes and calls refresh(),
    // the same symbol compares equal, so the redraw keeps the points and does not start another
    // load.
    const bool reload = key != m_historyKey;
    m_historyKey = key;
    // Points of the previous symbol must not appear on the new instrument's card while its own are
    // still on the way.
    if (reload) m_history.clear();

    auto* built = new QWidget(m_content);
    m_built = built;
    auto* column = new QVBoxLayout(built);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    m_content->layout()->addWidget(built);

    if (!found) {
        auto* missing = new ui::ThemedLabel(localize(u"mac.assetsHoldingMissing"), T::typeSize::body, FontWeight::regular,
                                            T::inkTertiary(), TextLines::wrapped, built);
        missing->setObjectName(QStringLiteral("assetMissing"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setMinimumHeight(kAssetMissingHeight);
        column->addWidget(missing);
        // A deleted asset that had an instrument changes the key to none. reloadHistory() then
        // raises the generation, which drops a load still running, and the new load ends at once
        // because asset() finds nothing.
        if (reload) reloadHistory();
        return;
    }
    const model::Asset& a = *found;
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    const locale::AssetPricingWords words = locale::assetPhrases();
    const model::calendar::Clock& clock = m_store.dayClock();
    // Stays empty when there is no quote for the asset. The pill, the time, the price currency and
    // the facts below are all given this same value, so they agree with each other.
    const std::optional<model::assets::Quote> quote = model::assets::quoteForAsset(a, m_prices.quotes());

    // Value summary.
    auto* summaryBox = new QWidget(built);
    summaryBox->setObjectName(QStringLiteral("assetSummary"));
    auto* summary = new QVBoxLayout(summaryBox);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(0);
    const model::categories::AdaptiveHex hex = model::categories::categoryColor(a.category, app::currentCategoryLooks());
    summary->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::asset, a.category, app::currentCategoryLooks()),
                                        ui::adaptiveHexColor(hex.light, hex.dark), kAssetTileSize, kAssetTileRadius, summaryBox),
                       0, Qt::AlignHCenter);
    summary->addSpacing(T::spacing::ml);
    m_nameLine = model::assets::holdingNameLine(a, words, money);
    auto* name = new AssetDetailNameLine(m_nameLine, summaryBox);
    name->setObjectName(QStringLiteral("assetNameLine"));
    m_nameView = name;
    summary->addWidget(name);
    m_valueText = currency::formatMoney(a.value, money);
    auto* figure = new ui::EntryHeroFigure(m_valueText, T::inkPrimary(), {}, summaryBox);
    figure->setObjectName(QStringLiteral("assetValue"));
    summary->addWidget(figure, 0, Qt::AlignHCenter);
    summary->addSpacing(T::spacing::s);
    auto* status = new QHBoxLayout;
    status->setSpacing(T::spacing::m);
    // This stretch and the one after the time share the spare width equally, which centres the
    // pill and the time together, or the time alone when there is no pill.
    status->addStretch(1);
    m_pill = model::assets::holdingPill(a, quote, money);
    if (m_pill) {
        auto* pill = new AssetPill(m_pill->text, m_pill->up ? T::positive() : T::negative(), {}, summaryBox);
        pill->setObjectName(QStringLiteral("assetPill"));
        status->addWidget(pill, 0, Qt::AlignVCenter);
    }
    m_updatedText = localize(u"mac.updated", {{u"value", model::assets::priceUpdatedText(
                                                             model::assets::holdingPriceTime(a, quote), words,
                                                             clock.now(), clock.timeZone())}});
    auto* updated = new ui::ThemedLabel(m_updatedText, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(),
                                        TextLines::single, summaryBox);
    updated->setObjectName(QStringLiteral("assetUpdated"));
    status->addWidget(updated, 0, Qt::AlignVCenter);
    status->addStretch(1);
    summary->addLayout(status);
    column->addWidget(summaryBox);
    // A new value springs in; the figures themselves are the new ones at once.
    // A redraw soon after (the quotes and the document often change together) keeps it moving.
    if (m_summaryValue && *m_summaryValue != a.value) m_summaryMoved.start();
    m_summaryValue = a.value;
    // The timer belongs to the sheet and outlives the rebuilt widgets. If the spring lasts 300 ms,
    // a redraw 80 ms after the change still animates its new summary, and one after 400 ms does
    // not. isValid() is false until the first change.
    const bool valueMoved = m_summaryMoved.isValid() && m_summaryMoved.elapsed() < T::quickSpring().durationMs;
    // The motion is a child of the summary box and goes with it, which is why m_summaryMotion is a
    // QPointer and is set again at each redraw.
    m_summaryMotion = new ui::Motion(summaryBox, T::quickSpring());
    connect(m_summaryMotion, &ui::Motion::frame, summaryBox, [summaryBox, motion = m_summaryMotion] {
        // The fade lives only while the summary moves, so at rest it is drawn as it always is.
        if (!motion->isRunning()) {
            // Setting a null effect also deletes the installed one, so the next movement has to
            // create its own.
            summaryBox->setGraphicsEffect(nullptr);
            return;
        }
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(summaryBox->graphicsEffect());
        if (!fade) {
            // setGraphicsEffect() gives the effect to the widget. Later frames find it again
            // through graphicsEffect() and reuse it.
            fade = new QGraphicsOpacityEffect(summaryBox);
            summaryBox->setGraphicsEffect(fade);
        }
        // Keeps a progress outside the range, as a spring can give when it overshoots, within what
        // an opacity can be: 1.04 is drawn as 1.
        fade->setOpacity(std::clamp(motion->progress(), 0.0, 1.0));
    });
    if (valueMoved) m_summaryMotion->startWhenShown();

    // Actions.
    auto* actionBox = new QWidget(built);
    actionBox->setObjectName(QStringLiteral("assetActions"));
    auto* actions = new ui::FoldingRow(ui::geometry::FoldingRowParams{kAssetActionSpacing}, actionBox);
    actions->setContentsMargins(0, 0, 0, 0);
    auto* add = assetAction(localize(u"price.addLot"), "plus", "addLot", true, built);
    connect(add, &QAbstractButton::clicked, this, &AssetDetailSheet::addLot);
    actions->addWidget(add);
    // The fund test comes first, so a fund priced by hand gets the typed-price button and never
    // the refresh button beside it. An asset without an instrument gets neither.
    if (a.instrument && a.instrument->isHandPricedFund()) {
        auto* nav = assetAction(localize(u"price.navTitle"), "square.and.pencil", "enterNav", false, built);
        connect(nav, &QAbstractButton::clicked, this, &AssetDetailSheet::enterNav);
        actions->addWidget(nav);
    } else if (a.instrument && a.instrument->hasMarketPrice()) {
        // The label and the enabled state are fixed when the button is built. They follow the
        // service because isRefreshingChanged runs refresh(), which builds the button again.
        const bool refreshing = m_prices.isRefreshing();
        auto* refresh = assetAction(localize(refreshing ? u"price.refreshing" : u"price.refreshNow"), "arrow.clockwise",
                                    "refreshPrices", false, built);
        refresh->setEnabled(!refreshing && !m_app.session().isDemo());
        refresh->setToolTip(m_app.session().isDemo() ? localize(u"mac.assetsDemoNoPrices") : QString());
        connect(refresh, &QAbstractButton::clicked, this, &AssetDetailSheet::refreshNow);
        actions->addWidget(refresh);
    }
    // Offered only while the price is automatic, so the button disappears with the redraw that
    // follows the switch.
    if (a.pricing == model::AssetPricingMode::automatic) {
        auto* manual = assetAction(localize(u"price.toManual"), nullptr, "switchToManual", false, built);
        manual->setToolTip(localize(u"price.toManualHint"));
        connect(manual, &QAbstractButton::clicked, this, &AssetDetailSheet::askSwitchToManual);
        actions->addWidget(manual);
    }
    column->addWidget(actionBox);

    // Prices of the last 30 days.
    if (a.instrument && a.instrument->hasMarketPrice()) {
        m_historyCard = new AssetPriceHistoryCard(built);
        // m_history is empty until the load ends. The card built now shows that state, and the
        // refresh() at the end of loadHistory() builds another one with the points.
        m_historyCard->setData(a, model::assets::holdingPriceCurrency(a, quote), m_history, clock);
        column->addWidget(m_historyCard);
    }

    // Facts.
    m_facts = model::assets::holdingFacts(a, quote, words, clock, money, app::currentCategoryLooks());
    auto* facts = new ui::EntryGroup(std::nullopt, built);
    facts->setObjectName(QStringLiteral("assetFacts"));
    for (const model::assets::HoldingFact& fact : m_facts) {
        auto* row = new ui::EntryRow(fact.title, {}, false, facts);
        auto* value = new ui::ThemedLabel(fact.value, T::typeSize::body, FontWeight::regular, factColor(fact.tone),
                                          TextLines::single, row);
        value->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
        row->setTrailing(value);
        facts->addRow(row);
    }
    column->addWidget(facts);

    // Lots.
    auto* lots = new QVBoxLayout;
    lots->setSpacing(T::spacing::m);
    lots->addWidget(new ui::EntrySectionTitle(localize(u"price.lots"), nullptr, built));
    // The row numbers sent by AssetLotRows are indexes into this list, so the rows below must be
    // made from it in the same order and without skipping a lot.
    m_shownLots = model::assets::sortedLots(a.lots);
    if (m_shownLots.isEmpty()) {
        auto* none = new ui::EntryHint(localize(u"price.noLots"), Qt::AlignLeading, built);
        none->setObjectName(QStringLiteral("noLots"));
        lots->addWidget(none);
    } else {
        QList<model::assets::LotRowTexts> rows;
        rows.reserve(m_shownLots.size());
        for (const model::AssetLot& lot : m_shownLots) rows.append(model::assets::lotRowTexts(lot, a, words, clock, money));
        m_lotRows = new AssetLotRows(built);
        m_lotRows->setObjectName(QStringLiteral("assetLots"));
        m_lotRows->setRows(std::move(rows));
        connect(m_lotRows, &AssetLotRows::rowActivated, this, [this](int row) {
            // The list can be replaced by a redraw, so the number is checked against the one held
            // at the time of the click.
            if (row < m_shownLots.size()) editLot(m_shownLots[row]);
        });
        connect(m_lotRows, &AssetLotRows::rowMenuRequested, this, [this](int row, const QPoint& at) {
            if (row >= m_shownLots.size()) return;
            // A copy, because a redraw while the menu is open refills m_shownLots. The actions
            // still refer to the lot that was clicked.
            const model::AssetLot lot = m_shownLots[row];
            // The sheet is the parent, not the rows widget, so a redraw that deletes the rows
            // leaves the open menu alone.
            auto* menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("lotMenu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            connect(menu->addAction(ui::withoutMnemonics(localize(u"mac.edit"))), &QAction::triggered, this, [this, lot] { editLot(lot); });
            menu->addSeparator();
            connect(menu->addAction(ui::withoutMnemonics(localize(u"price.deleteLot"))), &QAction::triggered, this,
                    [this, lot] { askDeleteLot(lot); });
            menu->popup(at);
        });
        lots->addWidget(m_lotRows);
    }
    column->addLayout(lots);
    // Comes last because a QCoro task starts running at the call. It can make the price service
    // send signals, or even finish, before returning, and either may enter refresh() again, which
    // must find this redraw complete.
    if (reload) reloadHistory();
}

// ---- History

void AssetDetailSheet::reloadHistory()
{
    // Raising the number makes a load still waiting out of date, even when the new one returns
    // without asking for anything.
    const quint64 generation = ++m_historyGeneration;
    loadHistory(generation);
}

// Fetches the quote and then the days for the current instrument, and keeps the points only if no
// later load has started. For example, load 1 waits for one symbol, the asset changes to another
// and load 2 starts; when load 1 comes back, 1 differs from 2 and its points are dropped.
QCoro::Task<> AssetDetailSheet::loadHistory(quint64 generation)
{
    const std::optional<model::Asset> found = asset();
    // Demonstration mode asks the server nothing.
    if (!found || !found->instrument || !found->instrument->hasMarketPrice() || m_app.session().isDemo()) co_return;
    // The sheet or the price service can be destroyed while the coroutine is suspended, so both
    // are held by pointers that turn null and are tested before the next use.
    QPointer<AssetDetailSheet> self(this);
    QPointer<app::PriceQuotes> prices(&m_prices);
    const QString symbol = found->instrument->symbol;
    // Counted after the checks above, so a call that ends early without a request does not add to
    // it.
    ++m_historyRequests;
    // The quote itself first (the service asks only for what it lacks, with the rate of its
    // currency), then the days.
    QStringList symbols{symbol};
    co_await prices->refresh(std::move(symbols));
    if (!self || !prices) co_return;
    QList<model::assets::PriceHistoryPoint> points = co_await prices->history(symbol, kHistoryDays);
    // A closed sheet, or a newer load for another instrument, drops this one.
    if (!self || generation != m_historyGeneration) co_return;
    m_history = std::move(points);
    // Rebuilds the card with the stored points. The symbol equals m_historyKey by now, so this
    // does not lead to another load.
    refresh();
}

// ---- Sheets and confirmations

void AssetDetailSheet::showSheet(QDialog* dialog, std::function<void()> reset)
{
    // The dialog deletes itself when closed, which turns the QPointer m_dialog null. The guards in
    // the action methods depend on that to let the next dialog open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<AssetDetailSheet> self(this);
    connect(dialog, &QDialog::finished, this, [self, reset] {
        // An empty `reset` is skipped; the callers here pass one, having no state to clear.
        if (self && reset) reset();
    });
    m_dialog = dialog;
    // The two sheet classes have their own present(), so they are tried first and only other
    // dialogs go through presentSheet().
    if (auto* entry = qobject_cast<ui::EntrySheet*>(dialog)) entry->present();
    else if (auto* detail = qobject_cast<ui::DetailSheet*>(dialog)) detail->present();
    else presentSheet(dialog);
}

void AssetDetailSheet::startEditing()
{
    const auto a = asset();
    // One dialog at a time: a second click while one is open does nothing, and neither does a
    // click after the asset has gone.
    if (m_dialog || !a) return;
    showSheet(new AssetFormSheet(m_app, m_store, *a, std::nullopt, false, this), {});
}

// Collects what the form needs as values and callbacks. Without a lot it is a form for a new one;
// with a lot the callbacks for edits and deletion are set as well.
QDialog* AssetDetailSheet::makeLotForm(const model::Asset& a, const std::optional<model::AssetLot>& lot)
{
    QList<model::CreditLine> debitCards;
    if (const auto& document = m_store.state()) {
        for (const model::CreditLine& line : document->creditLines)
            if (line.type == model::CreditLineType::debitCard) debitCards.append(line);
    }
    const std::optional<model::assets::Quote> quote = model::assets::quoteForAsset(a, m_prices.quotes());
    LotFormSheet::Inputs inputs;
    inputs.asset = a;
    inputs.currentPrice = model::assets::lotOfferedPrice(a, quote);
    inputs.currency = a.priceCurrency();
    inputs.lot = lot;
    inputs.debitCards = debitCards;
    // Left unset when the asset has no valuation, so the form can tell a missing rate from a known
    // one.
    if (const auto valuation = m_prices.valuation(a)) inputs.valuationRate = valuation->fxRate;
    // The callbacks hold the app context and ids by value and not the sheet, so a save already
    // started does not reach back into it. The context itself must outlive them.
    app::AreaContext* model = &m_app;
    const QString assetId = a.id;
    inputs.onSave = [model, assetId](model::AssetLot built) { return model->assets().saveLot(std::move(built), assetId); };
    if (lot) {
        const QString lotId = lot->id;
        // An existing lot is saved as a patch naming the asset and the lot, so only the edited
        // fields are passed on and not a whole lot.
        inputs.onSaveEdits = [model, assetId, lotId](model::RecordPatch<model::AssetLot> edits) {
            return model->assets().saveLotEdits(assetId, lotId, std::move(edits));
        };
        inputs.onDelete = [model, lotId, assetId]() { return model->assets().deleteLot(lotId, assetId); };
    }
    return new LotFormSheet(std::move(inputs), m_store.dayClock(), this);
}

void AssetDetailSheet::addLot()
{
    const auto a = asset();
    if (m_dialog || !a) return;
    showSheet(makeLotForm(*a, std::nullopt), {});
}

void AssetDetailSheet::editLot(const model::AssetLot& lot)
{
    const auto a = asset();
    if (m_dialog || !a) return;
    showSheet(makeLotForm(*a, lot), {});
}

void AssetDetailSheet::enterNav()
{
    if (m_dialog || !asset()) return;
    showSheet(new NavEntrySheet(m_app, m_store, m_assetID, this), {});
}

void AssetDetailSheet::askDeleteLot(const model::AssetLot& lot)
{
    if (m_dialog) return;
    // Kept until the answer comes, since confirmDeleteLot() takes no argument and reads the lot
    // from here.
    m_deletingLot = lot;
    const auto [box, remove] = ui::makeDeleteConfirmation(this, localize(u"mac.assetsDeleteLotConfirm"),
                                                          localize(u"mac.assetsDeleteLotMessage"), localize(u"price.deleteLot"));
    box->setObjectName(QStringLiteral("deleteLotConfirmation"));
    QPointer<AssetDetailSheet> self(this);
    connect(box, &QMessageBox::buttonClicked, this, [self, remove](QAbstractButton* button) {
        // The signal comes for whichever button is clicked, so the comparison is what keeps Cancel
        // from deleting.
        if (self && button == static_cast<QAbstractButton*>(remove)) self->confirmDeleteLot();
    });
    connect(box, &QDialog::finished, this, [self] {
        // Runs however the box closes, so that after Cancel or Escape no lot stays marked for
        // deletion.
        if (self) self->m_deletingLot.reset();
    });
    m_dialog = box;
    box->open();
}

void AssetDetailSheet::confirmDeleteLot()
{
    // Without a pending lot nothing happens, so a second call for the same question deletes
    // nothing more.
    if (!m_deletingLot) return;
    // The id is copied first because reset() destroys the lot that holds it.
    const QString lotId = m_deletingLot->id;
    m_deletingLot.reset();
    runDeleteLot(lotId);
}

// Takes the id by value: the coroutine keeps its own copy across the suspension, while a reference
// could outlive the caller's string.
QCoro::Task<> AssetDetailSheet::runDeleteLot(QString lotId)
{
    app::AreaContext* model = &m_app;
    const QString assetId = m_assetID;
    co_await model->assets().deleteLot(lotId, assetId);
}

void AssetDetailSheet::refreshNow()
{
    // The same two conditions disable the button, but this method is public and can be called
    // without it, or after the state has changed since the last redraw.
    if (m_app.session().isDemo() || m_prices.isRefreshing()) return;
    runRefreshNow();
}

QCoro::Task<> AssetDetailSheet::runRefreshNow()
{
    // Through the app, so that new values written at once respect the lock and demonstration mode.
    app::AreaContext* model = &m_app;
    co_await model->assets().refreshPrices(true);
}

void AssetDetailSheet::askSwitchToManual()
{
    if (m_dialog || !asset()) return;
    m_confirmingManual = true;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("switchToManualConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Blocks only the window the question belongs to, while the app's other windows stay usable.
    box->setWindowModality(Qt::WindowModal);
    // Keeps Qt from reading markup into the localized text, as it would under the automatic
    // format.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::Question);
    box->setText(localize(u"mac.assetsSwitchToManualConfirm"));
    box->setInformativeText(localize(u"price.toManualHint"));
    QPushButton* confirm = box->addButton(ui::withoutMnemonics(localize(u"price.toManual")), QMessageBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmSwitchToManual"));
    box->addButton(ui::withoutMnemonics(localize(u"common.cancel")), QMessageBox::RejectRole);
    // Return therefore confirms the switch, while Escape takes the button with the reject role.
    box->setDefaultButton(confirm);
    QPointer<AssetDetailSheet> self(this);
    connect(box, &QMessageBox::buttonClicked, this, [self, confirm](QAbstractButton* button) {
        if (self && button == static_cast<QAbstractButton*>(confirm)) self->confirmSwitchToManual();
    });
    connect(box, &QDialog::finished, this, [self] {
        // Clears the flag for the answers that do not confirm; confirmSwitchToManual() clears it
        // by itself.
        if (self) self->m_confirmingManual = false;
    });
    m_dialog = box;
    box->open();
}

void AssetDetailSheet::confirmSwitchToManual()
{
    m_confirmingManual = false;
    runSwitchToManual();
}

QCoro::Task<> AssetDetailSheet::runSwitchToManual()
{
    app::AreaContext* model = &m_app;
    // Read afresh at confirmation, because the asset may have changed or been deleted while the
    // question was open.
    std::optional<model::Asset> found = model->assets().asset(m_assetID);
    if (!found) co_return;
    model::Asset manual = *found;
    manual.pricing = model::AssetPricingMode::manual;
    // Only the pricing changes, over the holding as the commit finds it.
    auto saving = model->assets().saveAssetEdits(m_assetID, model::RecordPatch<model::Asset>::between(*found, manual));
    co_await std::move(saving);
}

}  // namespace pennrook::features::assets

#include "moc_AssetDetailSheet.cpp"
