/*
 * Draws the assets page from one set of figures: a summary card with total, change and breakdown,
 * a side column of category cards, and a main column with the holdings of the chosen category.
 * Changes of the document, rates, quotes or period lead to refresh(), which computes m_figures
 * first and then has each part redraw from it. The chosen category and open card are stored as
 * keys and looked up in the current figures at each read, so a key whose target has gone falls
 * back by itself. The breakdown and side cards are kept across redraws and updated in place where
 * possible, while the main column is described anew each time.
 */
#include "features/assets/AssetsPage.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "ui/Lane.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "features/assets/AssetCardColumn.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetPageParts.h"

#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "interface/WindowNavigation.h"
#include "interface/SessionState.h"
#include "interface/AssetActions.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "currency/CardCurrency.h"
#include "currency/CurrencyPalette.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/KeptHistoryPeriodKeys.h"
#include "model/assets/LotReplay.h"
#include "model/assets/PortfolioFigures.h"
#include "model/assets/PriceReview.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/categories/ShareColors.h"
#include "model/currency/CurrencyHoldings.h"
#include "model/currency/KeptCurrencyHoldings.h"
#include "locale/FigureTexts.h"
#include "model/assets/PriceTexts.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryChips.h"
#include "ui/layout/KitLayouts.h"
#include "features/assets/AssetCards.h"
#include "ui/page/AssetSummary.h"
#include "ui/page/CurrencyViewContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/services/CurrencyServices.h"
#include "ui/page/HistoryPeriodControls.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/PriceReview.h"
#include "ui/page/ShellKit.h"
#include "ui/Motion.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::assets {

using locale::localize;
using model::assets::HistoryPeriod;
using model::assets::AssetItem;
using namespace pennrook::ui;

namespace {

namespace assetsPageMetrics = ui::DesignTokens::assetsPage;

// The summary card's last row: how many holdings follow market prices and when they were last
// priced, and a link to the portfolio; the whole row is the button.
class AssetsAutoPricedRow : public KitButton {
public:
    AssetsAutoPricedRow(QString text, QWidget* parent = nullptr) : KitButton(parent), m_text(std::move(text))
    {
        setObjectName(QStringLiteral("assetsAutoPriced"));
        setLabel(m_text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    const QString& text() const { return m_text; }
    // The width hint is 0 because the expanding policy lets the row take whatever the card offers.
    // The height is that of the taller of the two fonts painted in the row, rounded up so neither
    // is cut.
    QSize sizeHint() const override
    {
        using namespace assetsPageMetrics;
        const double line = std::max(paint::lineHeight(kitFont(summaryText)), paint::lineHeight(linkFont()));
        return {0, ceilInt(line)};
    }

protected:
    double shapeRadius() const override { return DesignTokens::assets::autoPricedRowRadius; }
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        using namespace assetsPageMetrics;
        const bool rtl = ctx.rightToLeft();
        const double w = width();
        const double h = height();
        // The rectangles below are worked out for left to right and pass through here, which
        // mirrors them within the row for right-to-left text. New parts of the row need it too, or
        // they stay on the wrong side.
        const auto placed = [&](const QRectF& r) { return mirroredIn(r, QRectF(0, 0, w, h), rtl); };
        const double bolt = scaledSize(autoPricedBolt);
        paintSymbol(painter, placed(QRectF(0, 0, bolt, h)), QStringLiteral("bolt.fill"), bolt, FontWeight::semibold,
                    ctx.color(DesignTokens::warning()));
        const QFont link = linkFont();
        const QString portfolio = localize(u"price.portfolio");
        const double chevron = scaledSize(autoPricedChevron);
        // The link is measured first and claims the trailing end, and the text gets what remains.
        // With a row 300 wide, a link of 80, a bolt of 12 and a spacing of 6, the link starts at
        // 220, the text at 18, and the text is 220 - 6 - 18 = 196 wide.
        const double linkWidth = paint::textWidth(link, portfolio) + autoPricedLinkGap + chevron;
        const QColor accent = ctx.color(AccentStore::shared().color());
        const double linkLeft = w - linkWidth;
        paint::drawTextLine(painter, placed(QRectF(linkLeft, 0, linkWidth - chevron - autoPricedLinkGap, h)), portfolio, link, accent,
                            Qt::AlignLeading | Qt::AlignVCenter);
        paintSymbolForDirection(painter, placed(QRectF(w - chevron, 0, chevron, h)), QStringLiteral("chevron.forward"), chevron,
                                FontWeight::bold, accent, ctx.direction);
        const double textLeft = bolt + autoPricedSpacing;
        // A narrow row or a long translation can leave less than nothing for the text; 0 keeps the
        // rectangle from getting a negative width.
        const double textWidth = std::max(0.0, linkLeft - autoPricedSpacing - textLeft);
        paint::drawTextLine(painter, placed(QRectF(textLeft, 0, textWidth, h)), m_text, kitFont(summaryText),
                            ctx.color(DesignTokens::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    static QFont linkFont() { return kitFont(assetsPageMetrics::autoPricedLink, FontWeight::semibold); }
    QString m_text;
};

// How many holdings follow market prices, and when the latest of them was priced: else when the
// prices were last fetched.
QString assetsAutoPricedText(const model::AppData* document, const model::calendar::Clock& clock,
                             const std::optional<QDateTime>& fetchedAt)
{
    int followed = 0;
    std::optional<QString> stamp;
    if (document)
        for (const model::Asset& a : document->assets) {
            // A holding counts only with both the automatic mode and an instrument; the mode alone
            // gives nothing to look a price up by.
            if (a.pricing != model::AssetPricingMode::automatic || !a.instrument) continue;
            ++followed;
            // Stamps are compared as text, which matches their order in time as long as they are
            // written in the same ISO form and zone.
            if (a.lastPriceAt && (!stamp || *a.lastPriceAt > *stamp)) stamp = a.lastPriceAt;
        }
    const QString text = localize(u"assets.autoCount", {{u"count", qint64(followed)}});
    // The fetch time steps in only when no counted holding carries a stamp of its own. It is
    // turned into UTC ISO text so that the same formatter below can read it.
    if (!stamp && fetchedAt && fetchedAt->isValid()) stamp = fetchedAt->toUTC().toString(Qt::ISODate);
    if (!stamp) return text;
    return text + QStringLiteral(" · ")
           + model::assets::priceUpdatedText(stamp, locale::assetPhrases(), clock.now(), clock.timeZone());
}

// The cards' colour of a category: the eight-colour card palette (the currencies' cards take theirs
// from it too) at the category's palette place.
QString assetsCategoryHex(const QString& key)
{
    constexpr int size = currency::kCurrencyPaletteSize;
    const int index = model::categories::categoryColorIndex(key, app::currentCategoryLooks());
    // The double remainder keeps the place inside the palette for negative indices as well, since
    // % in C++ keeps the sign of the left side. With eight colours, 10 gives 2, and -1 gives -1 +
    // 8 = 7.
    return currency::currencyPalette().at(((index % size) + size) % size);
}

// The codes of the currencies held, spaced out along the foot of the currencies card.
class AssetsCodesLine : public QWidget {
public:
    AssetsCodesLine(QString text, QWidget* parent = nullptr) : QWidget(parent), m_text(std::move(text))
    {
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {0, ceilInt(paint::lineHeight(codesFont()))}; }
    // The accessible name changes together with the painted text. A repaint is enough, because the
    // size hint depends on the font and not on the text, so no new layout is needed.
    void setText(QString text)
    {
        if (text == m_text) return;
        m_text = std::move(text);
        setAccessibleName(m_text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint::drawTextLine(p, QRectF(rect()), m_text, codesFont(), withOpacity(Qt::white, 0.5), Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    // Shared by the size hint and the painting, so that the measured height belongs to the font
    // that is drawn. The spacing is absolute, in pixels added after each letter.
    static QFont codesFont()
    {
        QFont f = kitFont(assetsPageMetrics::codesSize, FontWeight::bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
        return f;
    }
    QString m_text;
};

}  // namespace

AssetsPage::AssetsPage(app::AreaContext& app, app::DocumentView& store, QWidget* parent)
    : AssetsPage(app, store, app::PriceQuotes::shared(), parent)
{
}

// The quotes are held by reference and used until the destructor disconnects from them, so
// whatever is passed in has to outlive the page. The same object also goes to the review sheet and
// the update form the page opens.
AssetsPage::AssetsPage(app::AreaContext& app, app::DocumentView& store, app::PriceQuotes& prices, QWidget* parent)
    : PageScaffold(localize(u"assets.assets"), app.navigation(), app.events(), parent), m_app(app), m_store(store), m_prices(prices)
{
    setObjectName(QStringLiteral("assetsPage"));
    m_controls = new HistoryPeriodControls(this);
    m_controls->setObjectName(QStringLiteral("assetsPeriodControls"));
    addTrailing(m_controls);
    connect(m_controls, &HistoryPeriodControls::keySelected, this, &AssetsPage::selectPeriodKey);
    connect(m_controls, &HistoryPeriodControls::periodSelected, this, &AssetsPage::setPeriod);
    // The frame has to exist before the first refresh, which sets the visibility and texts of the
    // widgets made here without checking them for null.
    buildFrame();
    connect(&m_prices, &app::PriceQuotes::quotesChanged, this, &AssetsPage::refresh);
    connect(&m_prices, &app::PriceQuotes::fetchedAtChanged, this, &AssetsPage::refresh);
    // The mode and the ignored prices bear on the review banner alone, so these two signals skip
    // the figures and the card columns. New quotes or a new fetch time go through the whole
    // refresh above.
    connect(&m_prices, &app::PriceQuotes::modeChanged, this, &AssetsPage::refreshReview);
    connect(&m_prices, &app::PriceQuotes::ignoredChanged, this, &AssetsPage::refreshReview);
    // The document among them: the page refreshes once for each change of it.
    followCurrencyInputs(this, CurrencyViewContext{&app, &store}, [this] { refresh(); });
    refresh();
}

// QObject would drop these connections by itself, but only in its own destructor, after this
// class's members are gone and QWidget has deleted the children. A signal arriving in between
// would run refresh() on dead widgets. A further source the page connects to belongs in this list
// as well.
AssetsPage::~AssetsPage()
{
    // What the page follows may change while its widgets are being taken down (the shared rates
    // when a view that set them goes): nothing is rebuilt from here on.
    for (QObject* source : std::initializer_list<QObject*>{&m_store, &currency::FxContext::shared(), &m_prices,
                                                          &locale::AmountDisplayStore::shared(), &ui::Theme::shared()})
        QObject::disconnect(source, nullptr, this, nullptr);
}

// Runs once, from the constructor, and makes the lasting parts of the page without figures. The
// breakdown, side and main widgets are empty slots here; refreshSummary(), rebuildSide() and
// rebuildMain() fill them later.
void AssetsPage::buildFrame()
{
    using namespace assetsPageMetrics;
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::DesignTokens::spacing::block);
    addContent(body, 1);

    const AssetPageEmpty empty = makeAssetPageEmpty(body, emptyMinHeight, QStringLiteral("briefcase"), localize(u"assets.noAssetsYet"),
                                                    localize(u"mac.assetsEmptyHint"), QStringLiteral("noAssets"));
    m_empty = empty.view;
    connect(empty.add, &QAbstractButton::clicked, this, [this] { m_app.navigation().setAddForm(app::AddForm::asset); });
    layout->addWidget(m_empty);

    // The zero figures are placeholders: refreshReview() sets the real ones before it leaves the
    // banner visible, and hides it when nothing is pending.
    m_reviewBanner = new PriceReviewBanner(0, 0, localize(u"price.review"), body);
    m_reviewBanner->setObjectName(QStringLiteral("assetsReviewBanner"));
    connect(m_reviewBanner, &PriceReviewBanner::actionTriggered, this, &AssetsPage::openReview);
    layout->addWidget(m_reviewBanner);

    m_summaryCard = new AssetSummaryCard(body);
    m_summaryCard->setObjectName(QStringLiteral("assetsSummary"));
    m_summaryCard->leading()->addWidget(new AssetSummaryLabel(localize(u"assets.totalAssets"), m_summaryCard));
    m_summaryTotal = new Figure(QString(), summaryFigure, m_summaryCard);
    m_summaryTotal->setObjectName(QStringLiteral("assetsSummaryTotal"));
    m_summaryCard->leading()->addWidget(m_summaryTotal);
    const AssetSummaryChangeRow changeRow = makeAssetSummaryChangeRow(m_summaryCard, QString(), summaryText, summaryChangeGap);
    m_changeRow = changeRow.view;
    m_compared = changeRow.caption;
    m_compared->setObjectName(QStringLiteral("assetsSummaryCompared"));
    m_change = changeRow.change;
    m_change->setObjectName(QStringLiteral("assetsSummaryChange"));
    m_summaryCard->leading()->addWidget(m_changeRow);
    m_breakdown = new QWidget(m_summaryCard);
    auto* breakdown = new QVBoxLayout(m_breakdown);
    breakdown->setContentsMargins(0, 0, 0, 0);
    m_summaryCard->trailing()->addWidget(m_breakdown);
    layout->addWidget(m_summaryCard);
    // A new month or year springs in; the figures themselves are the new ones at once.
    m_summaryMotion = new Motion(m_summaryCard, DesignTokens::selectionSpring());
    connect(m_summaryMotion, &Motion::frame, this, &AssetsPage::stepSummaryMotion);

    const AssetPageColumns columns = makeAssetPageColumns(body);
    m_columns = columns.view;
    m_side = columns.side;
    m_main = columns.main;
    layout->addWidget(m_columns);
    // The stretch takes the spare height, so the blocks keep to the top when the page is taller
    // than its content.
    layout->addStretch(1);
}

// Months and years keep separate picks, so a month picked earlier is back when the page returns
// from the yearly view. Without a pick the key is worked out from the day clock at each call, and
// the page moves on with the calendar; a picked period stays put.
QString AssetsPage::activeKey() const
{
    const std::optional<QString>& picked = m_period == HistoryPeriod::yearly ? m_selectedYear : m_selectedMonth;
    return picked.value_or(model::assets::currentPeriodKey(m_period, m_store.dayClock()));
}

// The old key is read before the pick is stored, since activeKey() answers from the stored pick.
// The refresh comes before the motion, so the card fades in with the new figures already on it.
// Picking the period already shown redraws but does not animate.
void AssetsPage::selectPeriodKey(const QString& key)
{
    const QString before = activeKey();
    (m_period == HistoryPeriod::yearly ? m_selectedYear : m_selectedMonth) = key;
    refresh();
    if (activeKey() != before && m_summaryMotion->start()) stepSummaryMotion();
}

// The key before the switch has to be read under the old mode, because the mode decides which pick
// activeKey() looks at.
void AssetsPage::setPeriod(HistoryPeriod period)
{
    const QString before = activeKey();
    m_period = period;
    refresh();
    // Stepping once by hand applies the opening opacity at once; otherwise the card could be
    // painted fully opaque until the first frame of the motion arrives.
    if (activeKey() != before && m_summaryMotion->start()) stepSummaryMotion();
}

void AssetsPage::stepSummaryMotion()
{
    // The fade lives only while the card moves, so the card at rest is drawn as it always is.
    if (!m_summaryMotion->isRunning()) {
        // The card owns its graphics effect, and setting null deletes it. The next motion
        // therefore finds none and makes a new one below.
        m_summaryCard->setGraphicsEffect(nullptr);
        return;
    }
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_summaryCard->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_summaryCard);
        m_summaryCard->setGraphicsEffect(fade);
    }
    // A spring may run past its end before it settles: a progress of 1.04 is drawn as 1, within
    // the range that an opacity has.
    fade->setOpacity(std::clamp(m_summaryMotion->progress(), 0.0, 1.0));
}

// Relies on m_figures from the latest refresh, so refresh() calls it after computing them. When a
// price signal calls it directly, the figures already on the page are used.
void AssetsPage::refreshReview()
{
    app::PriceQuotes& prices = m_prices;
    const auto& doc = m_store.state();
    QList<model::assets::PendingUpdate> pending;
    // The pending updates are asked for only in review mode, with a document open and something on
    // the page; in the other cases the list stays empty and the banner goes away.
    if (prices.mode() == app::PriceQuotes::Mode::review && doc && !m_figures.items.isEmpty())
        pending = prices.pendingUpdates(doc->assets);
    m_reviewBanner->setVisible(!pending.isEmpty());
    if (!pending.isEmpty()) m_reviewBanner->setFigures(int(pending.size()), model::assets::reviewDelta(pending));
}

PriceReviewSheet* AssetsPage::reviewSheet() const { return m_reviewSheet; }

void AssetsPage::openReview()
{
    // One review at a time: a second click while the sheet is open does nothing. The sheet deletes
    // itself on closing, so this test depends on m_reviewSheet reading as null from then on.
    if (m_reviewSheet) return;
    m_reviewSheet = new PriceReviewSheet(m_app.assets(), m_store, m_prices, this);
    m_reviewSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_reviewSheet->present();
}

QString AssetsPage::summaryTotalText() const { return m_summaryTotal->text(); }

// isHidden() reports whether the row itself was hidden, regardless of its parents. isVisible()
// would also be false while the page has not been shown yet, and the text would wrongly come back
// empty.
QString AssetsPage::summaryComparedText() const { return m_changeRow->isHidden() ? QString() : m_compared->text(); }

QString AssetsPage::summaryChangeText() const { return m_changeRow->isHidden() ? QString() : m_change->text(); }

// A picked category that holds nothing any more gives way to the first one, but m_selected is left
// as it was. If the category comes back with a later change, the pick applies again. Nothing is
// returned only when there are no categories at all.
std::optional<QString> AssetsPage::selectedCategory() const
{
    if (m_figures.categories.isEmpty()) return std::nullopt;
    if (m_selected)
        for (const auto& c : m_figures.categories)
            if (c.key == *m_selected) return c.key;
    return m_figures.categories.first().key;
}

// The open card is looked for among the rows of the selected category only, so the answer belongs
// to the column on screen. A card that was deleted or moved to another category falls back to the
// first row.
std::optional<QString> AssetsPage::openCardId() const
{
    const auto key = selectedCategory();
    if (!key) return std::nullopt;
    const QList<const AssetItem*> rows = model::assets::categoryItemsIn(m_figures, *key);
    if (rows.isEmpty()) return std::nullopt;
    if (m_openCard)
        for (const AssetItem* r : rows)
            if (r->id == *m_openCard) return r->id;
    return rows.first()->id;
}

QList<AssetPickCard*> AssetsPage::categoryCards() const
{
    QList<AssetPickCard*> out;
    // The currencies card has the same class and sits in the same column, so it has to be left out
    // by hand. Visibility is asked relative to the column, which gives the right answer even while
    // the page itself is not on screen.
    for (AssetPickCard* c : m_side->findChildren<AssetPickCard*>())
        if (c != m_currenciesCard && c->isVisibleTo(m_side)) out.append(c);
    return out;
}

QList<AssetValueCard*> AssetsPage::assetCards() const
{
    QList<AssetValueCard*> out;
    for (AssetValueCard* c : m_main->findChildren<AssetValueCard*>())
        if (c->isVisibleTo(m_main)) out.append(c);
    return out;
}

// Dropping the open card lets the new category start with its first card open. The refresh goes
// through all parts, since the side column marks the selection and the main column changes its
// rows.
void AssetsPage::selectCategory(const QString& key)
{
    m_selected = key;
    m_openCard.reset();
    refresh();
}

// The first tap on a closed card opens it in the column, and a tap on the open one goes on to its
// details. The item may belong to the callback of a card that refresh() replaces, so it is not
// read after that call.
void AssetsPage::tapCard(const AssetItem& item)
{
    if (openCardId() != item.id) {
        m_openCard = item.id;
        refresh();
        return;
    }
    openItem(item);
}

void AssetsPage::openItem(const AssetItem& item)
{
    // A holding with followed prices has a detail sheet; one valued by hand goes straight to its
    // edit form.
    if (item.asset) {
        if (item.asset->isAutoPriced()) m_app.navigation().setSheet(app::SheetRoute::asset(item.asset->id));
        else m_app.navigation().setEditingAsset(*item.asset);
        return;
    }
    // A wallet item has no asset and leads to its card on the cards page instead. When the session
    // may not edit, the tap has no effect.
    if (item.lineID && m_app.session().canEdit()) {
        m_app.navigation().showPage(app::Page::debitCards);
        m_app.navigation().setFocusCardID(*item.lineID);
    }
}

void AssetsPage::askToDelete(const model::Asset& asset)
{
    // An earlier question is closed first, so two confirmations never stand side by side. The
    // asset is captured by value, as the figures it came from may be replaced before the answer is
    // given.
    if (m_deleteConfirmation) m_deleteConfirmation->close();
    m_deleteConfirmation = askToDeleteAsset(this, asset.name, [this, asset] { (void)m_app.assets().deleteAsset(asset); });
}

void AssetsPage::showAssetMenu(const model::Asset& asset, const QPoint& globalPos)
{
    // The first action, opening the details, starts empty and is filled in below only for a
    // holding with followed prices. The callbacks hold their own copies, because the asset passed
    // in need not live as long as the menu.
    AssetMenuActions actions{{}, [this, asset] { m_app.navigation().setEditingAsset(asset); }, [this, asset] { askToDelete(asset); }};
    if (asset.isAutoPriced()) actions.open = [this, id = asset.id] { m_app.navigation().setSheet(app::SheetRoute::asset(id)); };
    // The namespace has to be written out: inside this method the plain name finds the member
    // itself, not the free function.
    assets::showAssetMenu(this, globalPos, std::move(actions));
}

// The order matters. The figures come first, because the banner, the summary, the selected
// category and both columns are all read from m_figures. The category is resolved only after that,
// so a pick that no longer exists is replaced before either column is built.
void AssetsPage::refresh()
{
    const auto& doc = m_store.state();
    const auto rates = currency::FxContext::shared().snapshot();
    m_figures = model::assets::assetFigures(doc ? &*doc : nullptr, *rates,
                                            {locale::assetPhrases(), currency::MoneyDisplay::current()}, m_store.dayClock(),
                                            &m_store.kept().of<model::assets::WalletBalanceMemo>());
    // Without items only the empty state with its add button is left; the period controls go too,
    // as there is nothing to compare.
    const bool empty = m_figures.items.isEmpty();
    m_empty->setVisible(empty);
    m_columns->setVisible(!empty);
    m_summaryCard->setVisible(!empty);
    m_controls->setVisible(!empty);
    refreshReview();
    refreshSummary();
    const auto key = selectedCategory();
    rebuildSide(key);
    // With no category to show, the main slot is swapped for an empty one, so the cards of the
    // last category do not stay behind.
    if (key) rebuildMain(*key);
    else freshAssetSlot(m_main)->show();
}

const QStringList& AssetsPage::periodKeys(const model::AppData* document, const QString& current)
{
    // A lasting empty list stands in when there is no document. Both sides of the choice below are
    // then existing lists, so the history is passed on without being copied.
    static const QList<model::AssetCategorySnapshot> none;
    return m_store.kept().of<model::assets::KeptHistoryPeriodKeys>().of(document ? document->assetCategoryHistory : none,
                                                                         m_period, current);
}

// Sets the total and the change at once on each call, but remakes the breakdown only when
// something it shows has changed. Needs the current m_figures and is therefore run from refresh()
// after they are computed.
void AssetsPage::refreshSummary()
{
    using namespace assetsPageMetrics;
    const auto& doc = m_store.state();
    const model::AppData* document = doc ? &*doc : nullptr;
    const model::calendar::Clock& clock = m_store.dayClock();
    const QString current = model::assets::currentPeriodKey(m_period, clock);
    const QString active = activeKey();
    m_controls->setState(periodKeys(document, current), active, m_period);

    m_summary = model::assets::assetPeriodSummary(m_figures, document, active, m_period, current, &m_pastPeriods);
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    m_summaryTotal->setText(currency::formatMoney(m_summary.total, money));
    const std::optional<double> change = m_summary.change();
    // The whole row goes when there is no earlier period to compare with, and the text getters
    // above then return nothing.
    m_changeRow->setVisible(change.has_value());
    if (change) {
        // previousKey and previousTotal are read without a check of their own: this branch depends
        // on change() having a value only when both are set. Months get a short name, while the
        // key of a year is shown as it is.
        const QString before = m_period == HistoryPeriod::monthly ? locale::monthShortLabel(*m_summary.previousKey)
                                                                   : *m_summary.previousKey;
        m_compared->setText(localize(u"assets.vsMonth", {{u"month", before}}));
        m_change->setText(model::assets::assetPeriodChangeText(*change, *m_summary.previousTotal, money));
        // No change at all, a difference of 0, takes the positive colour.
        m_change->setColor(*change >= 0 ? DesignTokens::positive() : DesignTokens::negative());
    }

    // What the breakdown shows: each share's category, label, percentage, amount and colour (its
    // category's, unless an earlier share already shows that one), the text shown without shares,
    // and the automatic prices' row.
    const QString noneText =
        m_summary.shares.isEmpty()
            ? localize(m_period == HistoryPeriod::monthly ? u"assets.noHistoryForMonth" : u"assets.noHistoryForYear")
            : QString();
    const QString autoPricedText =
        m_figures.autoPriced >= 1 ? assetsAutoPricedText(document, clock, m_prices.lastFetch()) : QString();
    // This list is the fingerprint of the breakdown: if it equals the last one, the widgets are
    // kept. Whatever else the breakdown comes to show has to be added here as well, or a change in
    // it will not reach the screen.
    QStringList shown{noneText, autoPricedText};
    QList<int> ownColors;
    for (const auto& share : m_summary.shares) ownColors.append(model::categories::categoryColorIndex(share.first, app::currentCategoryLooks()));
    const auto& palette = model::categories::categoryPalette();
    const QList<int> colors = model::categories::distinctShareColorIndices(ownColors, int(palette.size()));
    QList<AssetShare> parts;
    // The shares, the colours and the parts run side by side by index, and the legend below relies
    // on it when it takes the key from one list and the colour from another.
    for (qsizetype i = 0; i < m_summary.shares.size(); ++i) {
        const auto& [key, value] = m_summary.shares[i];
        shown << key << model::categories::assetCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()) << model::assets::sharePercentText(value, m_summary.sharesTotal)
              << QString::number(colors[i]);
        parts.append({value, transactions::adaptive(palette.at(colors[i]))});
    }
    // A redraw that shows the same breakdown keeps it: remaking its legend's widgets each time cost
    // a good part of the redraw. Shares whose texts stay (a value moved within its percentage) are
    // handed to the kept bar, which draws them as a bar made with them does.
    if (m_breakdownContent && shown == m_breakdownShown) {
        // Equal texts do not prove equal values, since percentages are rounded: 1000 of 3000 and
        // 1001 of 3001 can both read as 33%. The values are therefore compared exactly, and the
        // comparison also fails if the number of parts differs.
        const auto sameValues = [&] {
            const QList<AssetShare>& kept = m_breakdownBar->parts();
            return std::equal(kept.begin(), kept.end(), parts.begin(), parts.end(),
                              [](const AssetShare& a, const AssetShare& b) { return a.value == b.value; });
        };
        // A breakdown without shares has a note and no bar, so there is nothing to update. The
        // test has to stay ahead of sameValues(), which reads the bar.
        if (!m_breakdownBar) return;
        if (!sameValues()) m_breakdownBar->setParts(std::move(parts));
        return;
    }
    m_breakdownShown = shown;

    QWidget* content = freshAssetSlot(m_breakdown);
    m_breakdownContent = content;
    // The old bar went with the old slot. It stays null when there are no shares, which is what
    // the early return above tests on the next redraw.
    m_breakdownBar = nullptr;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_summary.shares.isEmpty()) {
        auto* none = new ThemedLabel(noneText, summaryText, FontWeight::regular, DesignTokens::inkTertiary(), TextLines::wrapped, content);
        none->setObjectName(QStringLiteral("assetsNoBreakdown"));
        column->addWidget(none);
    } else {
        QList<AssetLegend::Item> legend;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString& key = m_summary.shares[i].first;
            legend.append({model::categories::assetCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()), model::assets::sharePercentText(parts[i].value, m_summary.sharesTotal),
                           parts[i].color});
        }
        m_breakdownBar = addAssetShareBreakdown(column, content, parts, legend, QStringLiteral("assets"));
    }
    // Cleared for the same reason as the bar: with no automatically priced holding no row is made,
    // and the pointer must not lead to the one from the old slot.
    m_autoPriced = nullptr;
    if (m_figures.autoPriced >= 1) {
        column->addSpacing(autoPricedGap);
        auto* row = new AssetsAutoPricedRow(autoPricedText, content);
        connect(row, &QAbstractButton::clicked, this, [this] { m_app.navigation().showPage(app::Page::portfolio); });
        column->addWidget(row);
        m_autoPriced = row;
    }
    // Qt does not show a child that is added to a parent already on screen, so the new content has
    // to be shown explicitly, here once all its widgets are in place.
    content->show();
}

// Matches the cards to the new figures by category key: a known card takes new fields, a new
// category gets a new card, and a card whose category has gone is retired. The layout is touched
// only if the resulting row of cards differs from the last one.
void AssetsPage::rebuildSide(const std::optional<QString>& selected)
{
    using namespace assetsPageMetrics;
    // The column stays in its slot across redraws; its cards are kept by key and take the new figures.
    if (!m_sideContent) {
        // Without the slot the pointers remembered from before mean nothing, so they are all
        // forgotten before new cards are made.
        m_categoryCards.clear();
        m_sideOrder.clear();
        m_currenciesCard = nullptr;
        m_sideContent = freshAssetSlot(m_side);
        m_sideStack = new CardStackLayout(geometry::CardStackParams{sideStrip, kCardAspect, std::nullopt, sideCardHeight}, m_sideContent);
        m_sideStack->setContentsMargins(0, 0, 0, 0);
    }
    QWidget* const content = m_sideContent;
    // Read before any card is added. On the first run it is false, and the show() at the end
    // brings up all the cards together; later on the content is already visible, and each new card
    // has to be shown by itself.
    const bool shown = content->isVisible();
    QHash<QString, AssetPickCard*> kept;
    kept.reserve(m_figures.categories.size());
    QList<AssetPickCard*> order;
    order.reserve(m_figures.categories.size() + 1);
    const auto& doc = m_store.state();
    const auto rates = currency::FxContext::shared().snapshot();
    const QString display = currency::displayCurrencyCode().toUpper();
    const model::currency::HeldCurrencies& holdings =
        m_store.kept().of<model::currency::KeptCurrencyHoldings>().of(doc, rates, display);
    const qsizetype heldCount = holdings.heldCount;
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    // One card of the stack, the last, is drawn whole. With fewer than two currencies held that is
    // the last category. With two or more no category matches, as an empty optional equals no key,
    // and the currencies card below takes the role.
    const std::optional<QString> lastKey =
        heldCount < 2 && !m_figures.categories.isEmpty() ? std::optional(m_figures.categories.last().key) : std::nullopt;

    for (const auto& category : m_figures.categories) {
        QList<AssetPickRows::Row> rows;
        // Takes the first topRows items, or all of them if there are fewer, so the card's foot
        // stays short however many holdings the category has.
        for (const AssetItem* item : model::assets::categoryItemsIn(m_figures, category.key).mid(0, topRows))
            rows.append({item->name, currency::formatMoney(item->value, money)});
        AssetPickCard::Fields f;
        f.hex = assetsCategoryHex(category.key);
        f.mark = AssetCardMark::rings();
        f.systemImage = model::categories::categoryIcon(model::categories::CategoryKind::asset, category.key, app::currentCategoryLooks());
        f.name = model::categories::assetCategoryLabel(category.key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        f.subtitle = model::assets::assetGroupCountText(category.count);
        f.amount = currency::formatMoney(category.value, money);
        f.badge = model::assets::sharePercentText(category.value, m_figures.total);
        f.isWhole = category.key == lastKey;
        // Put together here because the fields are moved into the card further down and cannot be
        // read after that.
        const QString description = f.amount + QStringLiteral(", ") + f.subtitle;
        // Taking the card out of the old map is what makes the clean-up work: whatever is left in
        // the map after the loop belongs to categories that no longer exist.
        AssetPickCard* card = m_categoryCards.take(category.key);
        if (card) {
            // The cast is unchecked and holds because each card in this map is made below with an
            // AssetPickRows as its footer. A card with another footer must not be put into
            // m_categoryCards.
            static_cast<AssetPickRows*>(card->footer())->setRows(std::move(rows));
            card->setFields(std::move(f));
        } else {
            card = new AssetPickCard(std::move(f), new AssetPickRows(std::move(rows)), content);
            card->setObjectName(QStringLiteral("categoryCard-") + category.key);
            // The click handler keeps the key and not the category, since the card outlives the
            // figures it was made from and serves the same key throughout.
            connect(card, &AssetCardBase::clicked, this, [this, key = category.key] { selectCategory(key); });
            if (shown) card->show();
        }
        if (card->accessibleDescription() != description) card->setAccessibleDescription(description);
        const bool picked = selected == category.key;
        if (card->property("selected").toBool() != picked) card->setProperty("selected", picked);
        kept.insert(category.key, card);
        order.append(card);
    }
    for (AssetPickCard* gone : std::as_const(m_categoryCards)) {
        m_sideStack->removeWidget(gone);
        retireAssetWidget(gone);
    }
    m_categoryCards = std::move(kept);

    // The currencies card makes sense from two currencies up. When one is sold off, the card
    // leaves the layout first, and the pointer is cleared so that a later second currency makes a
    // new card.
    if (heldCount < 2 && m_currenciesCard) {
        m_sideStack->removeWidget(m_currenciesCard);
        retireAssetWidget(m_currenciesCard);
        m_currenciesCard = nullptr;
    }
    if (heldCount >= 2) {
        const QList<model::assets::CurrencyTotal> held = holdings.totals;
        double positive = 0;
        double mine = 0;
        bool found = false;
        QStringList codes;
        for (const auto& t : held) {
            // Only positive totals enter the sum, so debts do not distort the share. With EUR 600,
            // USD 400 and GBP -100, all valued in the display currency EUR, positive is 1000 and
            // mine 600, which makes 60%. A negative total in the display currency counts as 0.
            if (t.value > 0) positive += t.value;
            if (!found && t.currency == display) {
                found = true;
                mine = t.value > 0 ? t.value : 0;
            }
            codes.append(t.currency);
        }
        std::optional<QString> latest;
        const auto& quotes = m_prices.quotes();
        for (auto it = quotes.cbegin(); it != quotes.cend(); ++it) {
            if (!it.key().startsWith(u"fx:")) continue;
            // The time a rate applies to is preferred over the time it was fetched. The newest
            // stamp among the exchange rates wins, compared as text like the holdings' stamps;
            // with no stamp at all the badge stays empty.
            const std::optional<QString> stamp = it->asOf ? it->asOf : it->fetchedAt;
            if (stamp && (!latest || *stamp > *latest)) latest = stamp;
        }
        AssetPickCard::Fields f;
        f.hex = model::currency::kMainCardHex;
        f.mark = AssetCardMark::banknote(display);
        f.systemImage = QStringLiteral("banknote");
        f.name = localize(u"currency.currencies");
        f.subtitle = localize(u"currency.heldIn", {{u"code", display}}) + QStringLiteral(" · ")
                     + model::assets::sharePercentText(mine, positive);
        f.amount = localize(u"currency.rates");
        const model::calendar::Clock& clock = m_store.dayClock();
        f.badge = latest ? model::assets::priceUpdatedText(latest, locale::assetPhrases(), clock.now(), clock.timeZone()) : QString();
        f.isWhole = true;
        if (m_currenciesCard) {
            // This cast is unchecked as well: the currencies card is made in one place, just
            // below, with an AssetsCodesLine as its footer.
            static_cast<AssetsCodesLine*>(m_currenciesCard->footer())->setText(codes.join(QStringLiteral(" · ")));
            m_currenciesCard->setFields(std::move(f));
        } else {
            auto* codesLine = new AssetsCodesLine(codes.join(QStringLiteral(" · ")));
            m_currenciesCard = new AssetPickCard(std::move(f), codesLine, content);
            connect(m_currenciesCard, &AssetCardBase::clicked, this, [this] {
                // The service is looked up at the moment of the click; if no area provides it, the
                // click does nothing.
                if (const CurrencyServices* currencies = m_app.services().currency())
                    currencies->openHoldings(m_app, m_store, this);
            });
            if (shown) m_currenciesCard->show();
        }
        order.append(m_currenciesCard);
    }

    // The stack follows the new order, the later cards over the earlier ones.
    if (order != m_sideOrder) {
        while (QLayoutItem* item = m_sideStack->takeAt(0)) delete item;
        // The loop above deleted only the layout's items; the cards themselves are children of the
        // content and live on. They are put back in the new order, and raising each in turn leaves
        // the last one on top.
        for (AssetPickCard* card : std::as_const(order)) {
            m_sideStack->addWidget(card);
            card->raise();
        }
        m_sideOrder = std::move(order);
    }
    content->show();  // after its first cards, which then show with it
}

// Describes the whole column as data, with a header and one entry for each row, and hands it to
// showAssetCardColumn() at the end. The callbacks in it outlive this call, so they capture copies
// of what they need.
void AssetsPage::rebuildMain(const QString& key)
{
    using namespace assetsPageMetrics;
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    const QList<const AssetItem*> rows = model::assets::categoryItemsIn(m_figures, key);
    double sum = 0;
    // The sum of the category serves two shares: the header sets it against the total of all
    // assets, and each card sets its own value against it. With 2000 in all, 500 in the category
    // and 200 in one holding, the header reads 25% and the card 40%.
    for (const AssetItem* r : rows) sum += r->value;
    const QString hex = assetsCategoryHex(key);
    const QColor tint = colorFromHex(hex);
    AssetCardColumn column;
    column.headerSymbol = model::categories::categoryIcon(model::categories::CategoryKind::asset, key, app::currentCategoryLooks());
    // The second colour of the pair is the category's own made half again as bright, by Qt's
    // factor of 150.
    column.headerColor = ui::AdaptiveColor{tint, tint.lighter(150)};
    column.title = model::categories::assetCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
    column.caption =
        model::assets::assetGroupCountText(int(rows.size())) + QStringLiteral(" · ") + model::assets::sharePercentText(sum, m_figures.total);
    column.amount = currency::formatMoney(sum, money);
    column.headerName = QStringLiteral("assetsColumnHeader");
    column.openId = openCardId();
    column.cardHeight = mainCardHeight;
    column.cardNamePrefix = QStringLiteral("assetCard-");
    column.addName = QStringLiteral("addAssetChip");
    column.add = [this] { m_app.navigation().setAddForm(app::AddForm::asset); };

    const auto& doc = m_store.state();
    const auto& quotes = m_prices.quotes();
    const auto words = locale::assetPhrases();
    const model::calendar::Clock& clock = m_store.dayClock();
    const QString display = currency::displayCurrencyCode().toUpper();

    for (int i = 0; i < rows.size(); ++i) {
        const AssetItem& item = *rows[i];
        AssetColumnCard card;
        card.id = item.id;
        AssetValueCard::Fields& f = card.fields;
        f.name = item.name;
        f.amount = currency::formatMoney(item.value, money);
        f.badge = model::assets::sharePercentText(item.value, sum);
        if (item.asset) {
            const model::Asset& asset = *item.asset;
            // The position among the rows picks a shade of the category's colour, so neighbouring
            // cards can be told apart while still reading as one group.
            f.face.hex = model::assets::shadedHex(hex, i, int(rows.size()));
            f.face.mark = AssetCardMark::rings();
            f.secondary = AssetCardAction{localize(u"assets.edit"), [this, asset] { m_app.navigation().setEditingAsset(asset); }};
            if (asset.isAutoPriced()) {
                f.tile.systemImage = model::assets::instrumentKindSymbol(asset.instrument->kind);
                f.tile.ticker = model::assets::instrumentTicker(*asset.instrument);
                f.subtitle = item.detail;
                // The gain over what the held units cost; a holding without lots shows the quote's
                // day move.
                const double lotCost = model::assets::holdingSummary(asset).cost;
                // The change is set only if one can be worked out, from the lots or the quote;
                // otherwise the card is left without it.
                if (const auto change = model::assets::assetCardChange(asset, model::assets::quoteForAsset(asset, quotes), lotCost))
                    f.change = AssetValueCard::Change{change->text, change->up};
                f.primary = AssetCardAction{localize(u"bills.viewDetails"),
                                            [this, id = asset.id] { m_app.navigation().setSheet(app::SheetRoute::asset(id)); }};
                QList<AssetCardStats::Item> stats;
                for (const auto& s : model::assets::assetCardStats(asset, lotCost, words, clock, money)) stats.append({s.label, s.value});
                card.details = std::move(stats);
            } else {
                f.subtitle = model::assets::assetNoteLine(asset, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
                // A holding valued by hand has no price to follow, so its main action is entering
                // a new value instead of opening the details.
                f.primary = AssetCardAction{localize(u"mac.assetsUpdateValue"), [this, asset] { updateValue(asset); }};
                card.details = model::assets::assetManualNote(asset, clock);
            }
            card.menu = [this, asset](const QPoint& at) { showAssetMenu(asset, at); };
        } else {
            const model::CreditLine* line = nullptr;
            if (doc)
                for (const model::CreditLine& l : doc->creditLines)
                    if (l.id == item.lineID) {
                        line = &l;
                        break;
                    }
            // The face, the amount and the currency all come from the card in the document, so an
            // item whose card is not found there is left out of the column.
            if (!line) continue;
            f.face.wallet = *line;
            // The painter keeps the bare pointer to the service, so the service has to outlive the
            // cards shown here. Without the service the face is left with the wallet's data and no
            // painter.
            if (const CardServices* cards = m_app.services().cards())
                f.face.walletPainter = [cards](QPainter& painter, const QRectF& rect, const model::CreditLine& wallet,
                                               const ui::PaintContext& ctx) { cards->paintFace(painter, rect, wallet, ctx); };
            f.subtitle = item.detail;
            // Replaces the amount set above with one in the wallet's own currency. If that is not
            // the display currency, the amount in the latter follows in the details with an
            // approximate sign: a USD wallet under a EUR display shows both. A wallet without a
            // currency shows one figure.
            f.amount = currency::CardCurrency{line->currency}.formatAmount(item.value);
            f.primary = AssetCardAction{localize(u"bills.viewDetails"), [this, item] { openItem(item); }};
            if (line->currency && line->currency->toUpper() != display)
                card.details = QStringLiteral("≈ ") + currency::formatMoney(item.value, money);
        }
        // Captured by value: the item lives in m_figures, which the next refresh replaces while
        // this card may still be on screen.
        card.tapped = [this, item] { tapCard(item); };
        column.cards.append(std::move(card));
    }
    showAssetCardColumn(m_main, std::move(column));
}

// Gives the form the page's own quotes, so both work from the same prices. The form opens without
// blocking and deletes itself on closing, so the pointer returned is good only while it is open.
AssetFormSheet* AssetsPage::updateValue(const model::Asset& asset)
{
    // The same form as "Edit", with its value field taking the keyboard at once.
    auto* form = new AssetFormSheet(m_app, m_store, asset, std::nullopt, true, this, &m_prices);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_updateForm = form;
    form->open();
    return form;
}

AssetFormSheet* AssetsPage::updateForm() const { return m_updateForm; }

}  // namespace pennrook::features::assets

#include "moc_AssetsPage.cpp"
