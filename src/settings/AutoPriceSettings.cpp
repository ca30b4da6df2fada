/*
 * Shows the automatic price settings: the refresh button, the way new prices are applied, updates
 * waiting for review and the quotes in use. Signals from the price service, the document, the
 * session events and the exchange rates all lead to rebuild, which discards the content and
 * creates it again from the current state. User actions go to the price service or the asset
 * actions and do not alter the rows themselves. Access to the area context is guarded by m_alive,
 * and without a document the page falls back to an empty asset list and the system clock.
 */
#include "settings/AutoPriceSettings.h"

#include "interface/CurrentChoices.h"
#include "interface/AreaContext.h"
#include "interface/AppEvents.h"
#include "interface/AssetActions.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "interface/SessionState.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "model/assets/PortfolioFigures.h"
#include "model/assets/PriceReview.h"
#include "model/assets/PriceTexts.h"
#include "model/assets/PricesInUse.h"
#include "model/currency/CurrencyLists.h"
#include "model/document/AppData.h"
#include "ui/Accent.h"
#include "ui/Typography.h"
#include "ui/controls/CodeTile.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"
#include "ui/page/PriceReview.h"
#include "ui/tokens/Settings.h"

#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

using locale::localize;
using model::assets::Quote;
using Mode = app::PriceQuotes::Mode;

namespace {

namespace autoPriceMetrics = ui::DesignTokens::autoPrice;

// The price of a listed quote over its day change, at the trailing edge.
QWidget* autoPriceColumn(const Quote& quote, const QString& priceText, QWidget* parent)
{
    using namespace autoPriceMetrics;
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(priceLineGap);
    // A status other than "ok" turns the price to the warning colour, while the price itself stays
    // readable.
    auto* price = new ui::ThemedLabel(priceText, priceSize, ui::FontWeight::semibold,
                                      quote.status == u"ok" ? ui::DesignTokens::inkPrimary() : ui::DesignTokens::warning(),
                                      ui::TextLines::single, column);
    price->setObjectName(QStringLiteral("quotePrice"));
    price->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    layout->addWidget(price);
    // A currency row never shows a day change, even if the quote carries one, and another quote
    // without a change shows the price alone.
    if (quote.changePct && quote.kind != model::InstrumentKind::fx) {
        // The two characters are Unicode's left-to-right isolate and its end mark. They keep the
        // sign, digits and percent sign in order inside right-to-left text. A change of exactly 0
        // takes the positive colour.
        auto* change = new ui::ThemedLabel(QChar(0x2066) + model::assets::pricePercentText(*quote.changePct) + QChar(0x2069),
                                           changeSize, ui::FontWeight::semibold,
                                           *quote.changePct >= 0 ? ui::DesignTokens::positive() : ui::DesignTokens::negative(),
                                           ui::TextLines::single, column);
        change->setObjectName(QStringLiteral("quoteChange"));
        change->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        layout->addWidget(change);
    }
    return column;
}

}  // namespace

// The refresh button is created before the first rebuild because refreshHeader uses it without a
// null check. It belongs to the page header, outside the content that rebuild replaces, so it
// lives as long as the page.
AutoPriceSettings::AutoPriceSettings(app::AreaContext& app, app::PriceQuotes& prices, QWidget* parent)
    : SettingsPage(localize(u"price.settingsTitle"), parent), m_app(app), m_alive(&app.events()), m_prices(prices)
{
    setObjectName(QStringLiteral("autoPriceSettings"));
    m_refresh = new ui::PNCapsuleButton(localize(u"price.refreshNow"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, this);
    m_refresh->setObjectName(QStringLiteral("autoPriceRefresh"));
    m_refresh->setSystemImage(QStringLiteral("arrow.clockwise"));
    connect(m_refresh, &QAbstractButton::clicked, this, &AutoPriceSettings::refreshNow);
    addTrailing(m_refresh);

    // Listens to the document that is current at the time of the call. The unique connection lets
    // this run repeatedly for the same document without causing several rebuilds for one change.
    const auto follow = [this] {
        if (m_alive && m_app.document())
            connect(m_app.document(), &app::DocumentView::stateChanged, this, &AutoPriceSettings::rebuild, Qt::UniqueConnection);
    };
    // A different document may have come in, so its signal is connected before the page is rebuilt
    // from it.
    connect(&app.events(), &app::AppEvents::storeChanged, this, [this, follow] {
        follow();
        rebuild();
    });
    connect(&app.events(), &app::AppEvents::isDemoChanged, this, &AutoPriceSettings::rebuild);
    follow();
    // The signals can share one loop only because their member pointers have the same type; one
    // with other parameters would need its own connect.
    for (auto signal : {&app::PriceQuotes::quotesChanged, &app::PriceQuotes::fetchedAtChanged, &app::PriceQuotes::isRefreshingChanged,
                        &app::PriceQuotes::lastErrorChanged, &app::PriceQuotes::ignoredChanged, &app::PriceQuotes::modeChanged})
        connect(&prices, signal, this, &AutoPriceSettings::rebuild);
    // A currency's row is written at the display currency's one rate, which an own rate moves.
    connect(&currency::FxContext::shared(), &currency::FxContext::ratesChanged, this, &AutoPriceSettings::rebuild);
    rebuild();
}

// Gives an empty list when the context is gone, no document is open or the document has no state
// yet, so callers need no checks of their own.
QList<model::Asset> AutoPriceSettings::assets() const
{
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    if (!store || !store->state()) return {};
    return store->state()->assets;
}

// Times are shown by the document's day clock when there is one, so the texts follow its notion of
// now and its time zone.
model::calendar::Clock AutoPriceSettings::sectionClock() const
{
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    return store ? store->dayClock() : model::calendar::Clock::system();
}

// Reads the rows back from the group that the last rebuild made; before the first one there is no
// group and the result is empty.
QList<SettingsRow*> AutoPriceSettings::priceRows() const
{
    QList<SettingsRow*> out;
    if (!m_quoteGroup) return out;
    // Widgets of other types are skipped. When no quote is listed, the message row is a
    // SettingsRow as well and is part of the result.
    for (QWidget* w : m_quoteGroup->rows())
        if (auto* row = qobject_cast<SettingsRow*>(w)) out.append(row);
    return out;
}

QStringList AutoPriceSettings::hints() const
{
    QStringList out;
    if (!m_content) return out;
    // Searches the content at every depth, so hints nested in inner widgets are found too.
    for (SettingsHint* hint : m_content->findChildren<SettingsHint*>()) out.append(hint->text());
    return out;
}

// The button is enabled only if no refresh is running, at least one held asset needs a symbol
// fetched and the session is not a demo. With two symbols to fetch during a refresh it is disabled
// and reads as refreshing.
void AutoPriceSettings::refreshHeader()
{
    const bool demo = m_alive && m_app.session().isDemo();
    const bool nothingToFetch = m_prices.symbolsToFetch(assets()).isEmpty();
    m_refresh->setEnabled(!m_prices.isRefreshing() && !nothingToFetch && !demo);
    m_refresh->setTitle(localize(m_prices.isRefreshing() ? u"price.refreshing" : u"price.refreshNow"));
}

void AutoPriceSettings::refreshNow()
{
    // The enabled state carries the conditions of refreshHeader, so a call that does not come from
    // a click obeys them too.
    if (!m_alive || !m_refresh->isEnabled()) return;
    (void)m_app.assets().refreshPrices(true);
}

void AutoPriceSettings::selectMode(Mode mode)
{
    // The mode is stored before the waiting updates are applied, so that work already runs under
    // the new mode. Switching to review applies nothing.
    m_prices.setMode(mode);
    // Choosing to apply at once applies what is waiting now.
    if (mode == Mode::direct && m_alive) (void)m_app.assets().applyAllPriceUpdates();
}

features::PriceReviewSheet* AutoPriceSettings::reviewSheet() const { return m_reviewSheet; }

void AutoPriceSettings::openReview()
{
    // Keeps to one sheet at a time: while one is open, another request does nothing. The sheet
    // also needs the document, so none opens without it.
    if (m_reviewSheet || !m_alive || !m_app.document()) return;
    m_reviewSheet = new features::PriceReviewSheet(m_app.assets(), *m_app.document(), m_prices, this);
    // Qt deletes the sheet when it closes, so a pointer obtained from reviewSheet must not be kept
    // beyond that.
    m_reviewSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_reviewSheet->present();
}

// Runs for every signal connected in the constructor, and also as a result of the page's own
// controls. It must therefore cope with being called while a widget inside the old content is
// still handling its event.
void AutoPriceSettings::rebuild()
{
    using namespace autoPriceMetrics;
    refreshHeader();
    if (m_content) {
        // Hidden before it loses its parent, since a widget without a parent is a window of its
        // own. Detaching removes it from the page at once, and the delayed deletion spares a
        // control whose signal led here.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // Both pointers refer to rows of the discarded content. The banner is not created on every
    // pass, so without the reset it could keep pointing to a deleted row.
    m_quoteGroup = nullptr;
    m_reviewBanner = nullptr;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::block);
    // Taken once and used for the pending updates, the symbols and the list of quotes, so these
    // parts describe the same assets.
    const QList<model::Asset> held = assets();
    const bool demo = m_alive && m_app.session().isDemo();
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();

    column->addWidget(new SettingsHint(localize(u"price.settingsSubtitle"), ui::DesignTokens::inkTertiary(), m_content));

    // Why the last refresh failed: the prices below stay those of the refresh before it.
    if (const auto failure = m_prices.lastFailure(); failure && !demo) {
        auto* failed = new SettingsHint(localize(u"mac.pricesRefreshFailed", {{u"reason", *failure}}), ui::DesignTokens::negative(),
                                        m_content);
        failed->setObjectName(QStringLiteral("autoPriceRefreshFailed"));
        // The reason is inserted text from outside the translations; as plain text, any characters
        // in it that look like markup are shown as they are.
        failed->setTextFormat(Qt::PlainText);
        column->addWidget(failed);
    }

    if (m_prices.mode() == Mode::review) {
        // The banner needs both review mode and at least one waiting update; in the other mode the
        // pending updates are not even computed.
        const auto pending = m_prices.pendingUpdates(held);
        if (!pending.isEmpty()) {
            auto* group = new SettingsGroup(m_content);
            auto* review = new ui::PNCapsuleButton(localize(u"price.review"), {ui::PNCapsuleButtonStyle::Kind::accent, true, false});
            review->setObjectName(QStringLiteral("autoPriceReview"));
            connect(review, &QAbstractButton::clicked, this, &AutoPriceSettings::openReview);
            SettingsRow::Options o;
            // The count is cast to one fixed integer type for the phrase's argument, whatever the
            // width of the container's size type. Three waiting updates give a count of 3.
            o.title = localize(u"price.reviewBanner", {{u"count", qint64(pending.size())}});
            o.subtitle = localize(u"price.reviewBannerSub",
                                  {{u"delta", model::assets::reviewDeltaText(model::assets::reviewDelta(pending), money)}});
            o.icon = QStringLiteral("bolt.fill");
            o.color = ui::DesignTokens::warning();
            o.trailing = review;
            m_reviewBanner = new SettingsRow(o, group);
            m_reviewBanner->setObjectName(QStringLiteral("autoPriceReviewBanner"));
            group->addRow(m_reviewBanner);
            column->addWidget(group);
        }
    }

    auto* modeBlock = new QVBoxLayout;
    modeBlock->setSpacing(ui::DesignTokens::spacing::m);
    modeBlock->addWidget(new SettingsCaption(localize(u"price.modeTitle"), m_content));
    // The switch carries the modes as integers in a QVariant, and the handler below casts them
    // back. The hint under it is chosen from the stored mode, so it changes with the next rebuild.
    m_mode = new ui::EntrySheetSwitch({{QVariant(int(Mode::direct)), localize(u"price.modeDirect"), {}},
                                       {QVariant(int(Mode::review)), localize(u"price.modeReview"), {}}},
                                      QVariant(int(m_prices.mode())), true, false, m_content);
    m_mode->setObjectName(QStringLiteral("autoPriceMode"));
    connect(m_mode, &ui::EntrySheetSwitch::optionSelected, this, [this](const QVariant& v) { selectMode(Mode(v.toInt())); });
    modeBlock->addWidget(m_mode);
    modeBlock->addWidget(new SettingsHint(localize(m_prices.mode() == Mode::review ? u"price.modeReviewHint" : u"price.modeDirectHint"),
                                          ui::DesignTokens::inkTertiary(), m_content));
    column->addLayout(modeBlock);

    auto* sources = new QVBoxLayout;
    sources->setSpacing(ui::DesignTokens::spacing::m);
    sources->addWidget(new SettingsCaption(localize(u"price.sourcesTitle"), m_content));
    const QString display = currency::displayCurrencyCode().toUpper();
    // The symbols say what should be fetched and the listed quotes what is there already. Both are
    // needed below to tell having nothing to price from still waiting for prices.
    const QStringList symbols = m_prices.symbolsToFetch(held);
    m_listed = model::assets::quotesInUse(symbols, m_prices.quotes(), display, held);
    m_quoteGroup = new SettingsGroup(m_content);
    m_quoteGroup->setObjectName(QStringLiteral("autoPriceQuotes"));
    if (m_listed.isEmpty()) {
        SettingsRow::Options o;
        // The checks run in order. No symbols means no asset is priced automatically, and this
        // wins even in a demo. With two symbols and no quotes, a demo says that it has no prices,
        // and otherwise the search is still under way.
        o.title = localize(symbols.isEmpty() ? u"price.noAutoAssets" : demo ? u"mac.assetsDemoNoPrices" : u"price.searching");
        o.color = ui::AccentStore::shared().color();
        o.titleColor = ui::DesignTokens::inkTertiary();
        m_quoteGroup->addRow(new SettingsRow(o, m_quoteGroup));
    } else {
        QStringList fxCodes;
        // Drops the first three characters of a currency quote's symbol and keeps the rest as the
        // code. The codes are collected in listing order, which the colouring below relies on.
        for (const Quote& q : m_listed)
            if (q.kind == model::InstrumentKind::fx) fxCodes.append(q.symbol.mid(3).toUpper());
        const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
        // An empty document stands in when there is none, so the currency colours can still be
        // worked out.
        const std::optional<model::AppData> doc = store && store->state() ? store->state() : std::optional(model::AppData::empty());
        // All currencies are coloured in one call, which sees the whole set of codes rather than
        // one row at a time.
        const auto colors = ui::currencyColors(
            fxCodes, model::currency::availableCurrencyCodes(doc, app::currentDisplayCodes(), {}), display);
        // Counts currency rows only. If the list holds another kind, a currency, another kind and
        // a second currency, that last row is the fourth listed but takes colour 1.
        qsizetype fxIndex = 0;
        const auto& palette = ui::DesignTokens::chartPalette();
        for (const Quote& q : m_listed) {
            // Remains in use for a currency when fewer colours than codes came back.
            ui::AdaptiveColor color = ui::DesignTokens::inkSecondary();
            if (q.kind == model::InstrumentKind::fx) {
                if (fxIndex < colors.size()) color = colors.at(fxIndex);
                // Advances even when no colour was found, which keeps the index in step with the
                // codes.
                ++fxIndex;
            } else {
                // The remainder wraps an index beyond the palette: with eight colours, index 9
                // takes colour 1.
                color = palette.at(model::assets::instrumentKindPaletteIndex(q.kind) % palette.size());
            }
            m_quoteGroup->addRow(makeQuoteRow(q, color, m_quoteGroup));
        }
    }
    sources->addWidget(m_quoteGroup);
    // The time of the last fetch is left out in a demo and before the first fetch.
    if (const auto fetched = m_prices.lastFetch(); fetched && !demo) {
        const model::calendar::Clock clock = sectionClock();
        const QString when =
            model::assets::priceUpdatedText(model::calendar::isoStamp(*fetched), locale::assetPhrases(), clock.now(), clock.timeZone());
        sources->addWidget(new SettingsHint(localize(u"price.refreshed", {{u"time", when}}), ui::DesignTokens::inkTertiary(), m_content));
    }
    sources->addWidget(new SettingsHint(localize(u"price.disclaimer"), ui::DesignTokens::inkTertiary(), m_content));
    column->addLayout(sources);
    // The content joins the page only when it is complete.
    addWidget(m_content);
}

// Builds one row from the quote and the tile colour that rebuild picked. Assets, clock and display
// currency are read again here, so the method depends on the current state and not on values left
// by rebuild.
QWidget* AutoPriceSettings::makeQuoteRow(const Quote& quote, const ui::AdaptiveColor& tileColor, QWidget* parent) const
{
    using namespace autoPriceMetrics;
    const QString display = currency::displayCurrencyCode().toUpper();
    const model::calendar::Clock clock = sectionClock();
    QStringList parts{model::assets::instrumentKindTitle(quote.kind)};
    // The quote's own time comes first and the time it was fetched is the fallback. If both are
    // missing, the subtitle has no time at all.
    const std::optional<QString> time = quote.asOf ? quote.asOf : quote.fetchedAt;
    if (time) parts.append(model::assets::priceUpdatedText(time, locale::assetPhrases(), clock.now(), clock.timeZone()));
    // A stale quote is named in the subtitle as well as coloured, since its status also fails the
    // "ok" test in autoPriceColumn.
    if (quote.status == u"stale") parts.append(localize(u"price.stale"));
    const bool bold = quote.kind != model::InstrumentKind::fx;
    SettingsRow::Options o;
    o.title = model::assets::quoteLabel(quote, assets());
    // Joins only the parts that exist: a stale quote with a time gives three texts and two dots,
    // one without either gives just the kind.
    o.subtitle = parts.join(QStringLiteral(" · "));
    o.color = ui::AccentStore::shared().color();
    o.leading = new ui::CodeTile(model::assets::quoteTileText(quote), tileColor,
                                 ui::CodeTileLook::listRow(codeTile, bold ? ui::FontWeight::bold : ui::FontWeight::regular));
    // The price text receives all quotes and the user's own rates besides this quote, which is why
    // a change of rates has to rebuild the page.
    o.trailing = autoPriceColumn(
        quote, model::assets::quotePriceText(quote, display, m_prices.quotes(), currency::FxContext::shared().snapshot()->own,
                                             currency::MoneyDisplay::current()), nullptr);
    auto* row = new SettingsRow(o, parent);
    // The symbol in the object name lets a single row be found again after a rebuild has replaced
    // the widgets.
    row->setObjectName(QStringLiteral("quoteRow-") + quote.symbol);
    return row;
}

}  // namespace pennrook::settings

#include "moc_AutoPriceSettings.cpp"
