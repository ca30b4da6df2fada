#include "ui/page/PriceReview.h"

#include "interface/AssetActions.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"
#include "currency/MoneyText.h"
#include "locale/AssetPhrases.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/assets/PortfolioFigures.h"
#include "model/assets/PriceReview.h"
#include "model/document/AppData.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/AssetFaces.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using locale::localize;
using namespace pennrook::ui;

namespace {

namespace priceReviewMetrics = DesignTokens::priceReview;

// A rounded card-surface panel.
class PriceReviewPanel : public QWidget {
public:
    PriceReviewPanel(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, m_radius, DesignTokens::cardSurface());
    }

private:
    double m_radius;
};

QString priceReviewBannerTitle(int count) { return localize(u"price.reviewBanner", {{u"count", qint64(count)}}); }

QString priceReviewBannerSubtitle(double delta)
{
    return localize(u"price.reviewBannerSub",
                    {{u"delta", model::assets::reviewDeltaText(delta, currency::MoneyDisplay::current())}});
}

}  // namespace

PriceReviewBanner::PriceReviewBanner(int count, double delta, const QString& buttonTitle, QWidget* parent)
    : QWidget(parent), m_radius(ui::DesignTokens::surfaceCard::radius)
{
    using namespace priceReviewMetrics;
    setObjectName(QStringLiteral("priceReviewBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(sideInset, verticalInset, sideInset, verticalInset);
    row->setSpacing(ui::DesignTokens::spacing::l);
    auto* tile = new IconTile(QStringLiteral("arrow.clockwise"), AccentStore::shared().color(), tileSize, tileRadius, this);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    m_title = new ThemedLabel(QString(), titleSize, FontWeight::semibold, DesignTokens::inkPrimary(), TextLines::single, this);
    m_title->setObjectName(QStringLiteral("priceReviewBannerTitle"));
    texts->addWidget(m_title);
    m_subtitle = new AnimatedNumber(QString(), this);
    m_subtitle->setObjectName(QStringLiteral("priceReviewBannerSubtitle"));
    m_subtitle->setTextFont(kitFont(subtitleSize, FontWeight::regular));
    m_subtitle->setColor(DesignTokens::inkTertiary());
    m_subtitle->setMinimumScale(minScale);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(spacerMin);
    m_button = new PNCapsuleButton(buttonTitle, {PNCapsuleButtonStyle::Kind::primary, true, false}, this);
    m_button->setObjectName(QStringLiteral("priceReviewBannerButton"));
    connect(m_button, &QAbstractButton::clicked, this, &PriceReviewBanner::actionTriggered);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    setFigures(count, delta);
}

void PriceReviewBanner::setFigures(int count, double delta)
{
    m_title->setText(priceReviewBannerTitle(count));
    m_subtitle->setText(priceReviewBannerSubtitle(delta));
}

void PriceReviewBanner::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

QString PriceReviewBanner::title() const { return m_title->text(); }
QString PriceReviewBanner::subtitle() const { return m_subtitle->text(); }

void PriceReviewBanner::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, m_radius, DesignTokens::cardSurface());
}

PriceReviewSheet::PriceReviewSheet(app::AssetActions& assets, app::DocumentView& store, app::PriceQuotes& prices, QWidget* parent)
    : DetailSheet(localize(u"price.reviewTitle"), QString(), parent, priceReviewMetrics::sheetWidth, priceReviewMetrics::sheetMaxHeight),
      m_assets(assets), m_store(store), m_prices(prices)
{
    setObjectName(QStringLiteral("priceReviewSheet"));
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::l);
    addContent(m_content);
    connect(&store, &app::DocumentView::stateChanged, this, &PriceReviewSheet::rebuild);
    connect(&prices, &app::PriceQuotes::quotesChanged, this, &PriceReviewSheet::rebuild);
    connect(&prices, &app::PriceQuotes::ignoredChanged, this, &PriceReviewSheet::rebuild);
    rebuild();
}

void PriceReviewSheet::rebuild()
{
    using namespace priceReviewMetrics;
    const auto& doc = m_store.state();
    m_updates = doc ? m_prices.pendingUpdates(doc->assets) : QList<model::assets::PendingUpdate>{};
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_header = nullptr;

    if (m_updates.isEmpty()) {
        auto* panel = new PriceReviewPanel(ui::DesignTokens::surfaceCard::largeRadius, m_content);
        panel->setObjectName(QStringLiteral("priceReviewEmpty"));
        auto* stack = new QVBoxLayout(panel);
        stack->setContentsMargins(DesignTokens::spacing::xxl, DesignTokens::priceReview::emptyVerticalPadding, DesignTokens::spacing::xxl, DesignTokens::priceReview::emptyVerticalPadding);
        stack->setSpacing(ui::DesignTokens::spacing::s);
        stack->addWidget(new IconTile(QStringLiteral("checkmark"), DesignTokens::positive(), emptyTile, emptyTileRadius, panel), 0,
                         Qt::AlignHCenter);
        stack->addSpacing(DesignTokens::spacing::xs);
        auto* title = new ThemedLabel(localize(u"price.reviewEmpty"), titleSize, FontWeight::semibold, DesignTokens::inkPrimary(),
                                      TextLines::single, panel);
        title->setAlignment(Qt::AlignHCenter);
        stack->addWidget(title);
        auto* hint = new ThemedLabel(localize(u"price.reviewEmptyHint"), subtitleSize, FontWeight::regular, DesignTokens::inkTertiary(),
                                     TextLines::wrapped, panel);
        hint->setAlignment(Qt::AlignHCenter);
        stack->addWidget(hint);
        column->addWidget(panel);
        return;
    }

    m_header = new PriceReviewBanner(int(m_updates.size()), model::assets::reviewDelta(m_updates), localize(u"price.applyAll"),
                                     m_content);
    m_header->setObjectName(QStringLiteral("priceReviewHeader"));
    m_header->setCornerRadius(ui::DesignTokens::surfaceCard::largeRadius);
    m_header->button()->setObjectName(QStringLiteral("priceReviewApplyAll"));
    connect(m_header, &PriceReviewBanner::actionTriggered, this, &PriceReviewSheet::applyAll);
    column->addWidget(m_header);
    auto* group = new EntryGroup(std::nullopt, m_content);
    for (const auto& u : m_updates) group->addRow(makeRow(u, group));
    column->addWidget(group);
}

QWidget* PriceReviewSheet::makeRow(const model::assets::PendingUpdate& update, QWidget* parent)
{
    using namespace priceReviewMetrics;
    const model::Asset& asset = update.asset;
    const model::InstrumentKind kind = asset.instrument ? asset.instrument->kind : model::InstrumentKind::stockId;
    const auto& palette = DesignTokens::chartPalette();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("priceReviewRow-") + asset.id);
    row->setMinimumHeight(rowMinHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(sideInset, 0, sideInset, 0);
    line->setSpacing(ui::DesignTokens::spacing::l);
    line->addWidget(new IconTile(model::assets::instrumentKindSymbol(kind),
                                 palette.at(model::assets::instrumentKindPaletteIndex(kind) % palette.size()), tileSize, tileRadius, row),
                    0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    auto* name = new ThemedLabel(asset.name, rowName, FontWeight::regular, DesignTokens::inkPrimary(), TextLines::single, row);
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    auto* detail = new AnimatedNumber(QString(), row);
    detail->setObjectName(QStringLiteral("priceReviewRowDetail"));
    detail->setTextFont(kitFont(rowDetail, FontWeight::regular));
    detail->setColor(DesignTokens::inkTertiary());
    detail->setMinimumScale(minScale);
    const model::calendar::Clock& clock = m_store.dayClock();
    detail->setText(model::assets::reviewRowDetail(update, currency::MoneyDisplay::current(), locale::assetPhrases(), clock.now(),
                                                         locale::LanguageStore::shared().language(), clock.timeZone()));
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    line->addSpacing(spacerMin);
    if (const auto percent = model::assets::reviewPercent(update)) {
        auto* pill = new AssetPill(model::assets::pricePercentText(*percent),
                                   *percent >= 0 ? DesignTokens::positive() : DesignTokens::negative(), QString(), row);
        pill->setObjectName(QStringLiteral("priceReviewPercent"));
        line->addWidget(pill, 0, Qt::AlignVCenter);
    }
    auto* ignoreButton = new PNCapsuleButton(localize(u"price.ignore"), {PNCapsuleButtonStyle::Kind::secondary, true, false}, row);
    ignoreButton->setObjectName(QStringLiteral("priceReviewIgnore"));
    connect(ignoreButton, &QAbstractButton::clicked, this, [this, id = asset.id] { ignore(id); });
    line->addWidget(ignoreButton, 0, Qt::AlignVCenter);
    auto* applyButton = new PNCapsuleButton(localize(u"price.apply"), {PNCapsuleButtonStyle::Kind::primary, true, false}, row);
    applyButton->setObjectName(QStringLiteral("priceReviewApply"));
    connect(applyButton, &QAbstractButton::clicked, this, [this, id = asset.id] { apply(id); });
    line->addWidget(applyButton, 0, Qt::AlignVCenter);
    if (m_working.contains(asset.id)) {
        row->setEnabled(false);
        auto* dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(workingOpacity);
        row->setGraphicsEffect(dim);
    }
    return row;
}

void PriceReviewSheet::apply(const QString& assetId)
{
    m_working.insert(assetId);
    rebuild();
    (void)applyRow(QPointer<PriceReviewSheet>(this), assetId);
}

QCoro::Task<> PriceReviewSheet::applyRow(QPointer<PriceReviewSheet> self, QString assetId)
{
    app::AssetActions& assets = self->m_assets;
    co_await assets.applyPriceUpdate(assetId);
    if (!self) co_return;
    // Whether or not anything was written (the update may be gone), the row is free again.
    self->m_working.remove(assetId);
    self->rebuild();
}

void PriceReviewSheet::ignore(const QString& assetId)
{
    const auto& doc = m_store.state();
    m_prices.ignore(assetId, doc ? doc->assets : QList<model::Asset>{});
}

void PriceReviewSheet::applyAll() { (void)m_assets.applyAllPriceUpdates(); }

}  // namespace pennrook::features

#include "moc_PriceReview.cpp"
