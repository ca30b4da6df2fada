/*
 * Shows the currencies held as a stack of cards, with a share bar above and the rate change of the
 * period below. refresh() rebuilds the whole content from the document and the rates; it runs at
 * the start, when a currency input changes and when a card is opened or closed. The only view
 * state that shapes the stack is m_openCode, which names at most one open card and is checked
 * against the current holdings before use. Buttons on the cards open the detail sheet or the rate
 * editor as children of this sheet.
 */
#include "features/currency/CurrencyHoldingsSheet.h"

#include "interface/CurrentChoices.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "ui/Surface.h"
#include "ui/page/AssetFaces.h"
#include "features/currency/CurrencyDetailSheet.h"
#include "features/currency/CurrencyRows.h"
#include "features/currency/ExchangeRateSheet.h"
#include "model/assets/Valuation.h"
#include "model/currency/CurrencyLists.h"
#include "interface/LocalAccountData.h"
#include "ui/Theme.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/Figures.h"
#include "ui/controls/Tiles.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"
#include "ui/layout/KitLayouts.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Currency.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using model::assets::CurrencyTotal;
using pennrook::locale::localize;

namespace {

namespace currencyHoldingsSheetMetrics = T::currencyHoldingsSheet;

// Applies one opacity to both the light and the dark ink, so text and rules on a card fade alike
// in either appearance. An opacity of 1 is used for names and amounts.
AdaptiveColor cardInk(double opacity)
{
    const QColor light = withOpacity(DesignTokens::onCardDimInk().light, opacity);
    const QColor dark = withOpacity(DesignTokens::onCardDimInk().dark, opacity);
    return adaptiveColor(light, dark);
}

// A card: its face behind its header and detail.
class HoldingCard : public QWidget {
public:
    // The card paints only its background; the header, texts and buttons are child widgets laid on
    // top by makeCard(). The currency's name is the accessible name, since the painted face says
    // nothing to a screen reader.
    HoldingCard(const QString& code, const QString& hex, QWidget* parent)
        : QWidget(parent), m_hex(hex), m_mark{AssetCardMark::Kind::banknote, code}
    {
        setAccessibleName(currency::Currency::displayName(code));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AssetCardFace::paintFace(painter, rect(), colorFromHex(m_hex), m_mark, currencyHoldingsSheetMetrics::cardRadius);
    }

private:
    QString m_hex;
    AssetCardMark m_mark;
};

// The strip at the top of a card: the whole of it takes the tap that opens or closes the card.
class CardHeader : public KitButton {
public:
    explicit CardHeader(QWidget* parent) : KitButton(parent) { setFixedHeight(int(currencyHoldingsSheetMetrics::strip)); }

protected:
    // Paints nothing on purpose: the card's own face has to show through behind the header's
    // labels.
    void paintButton(QPainter&, const PaintContext&) override {}
    double shapeRadius() const override { return currencyHoldingsSheetMetrics::cardRadius; }
};

// The thin rule under an opened main card's header: white at 16 %.
class CardRule : public QWidget {
public:
    explicit CardRule(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("cardRule"));
        setFixedHeight(T::dividerLine::thickness);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), PaintContext::current(this).color(cardInk(currencyHoldingsSheetMetrics::dividerOpacity)));
    }
};

// A row of the rate change: label, gap and pill on the surface.
class RateChangeRow : public QWidget {
public:
    explicit RateChangeRow(QWidget* parent) : QWidget(parent)
    {
        // The surface colour depends on the appearance, so the row follows the theme in order to
        // be repainted when it changes.
        followTheme(this);
        setMinimumHeight(int(currencyHoldingsSheetMetrics::changeMinHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::largeRadius, DesignTokens::surface());
    }
};

}  // namespace

// The rates button sits in the sheet's trailing corner and only forwards to
// openCurrencySettings(). The content column must exist before refresh() is called, because
// refresh() fetches it from m_content and casts it without a check.
CurrencyHoldingsSheet::CurrencyHoldingsSheet(CurrencyViewContext context, model::currency::HoldingsHistoryPeriod period,
                                             QWidget* parent)
    : DetailSheet(localize(QStringLiteral("currency.currencies")), {}, parent, currencyHoldingsSheetMetrics::width, currencyHoldingsSheetMetrics::maxHeight),
      m_context(std::move(context)),
      m_period(period)
{
    setObjectName(QStringLiteral("currencyHoldingsSheet"));
    auto* rates = new PNCapsuleButton(localize(QStringLiteral("currency.rates")),
                                      PNCapsuleButtonStyle{PNCapsuleButtonStyle::Kind::secondary, true, false}, this);
    rates->setObjectName(QStringLiteral("ratesButton"));
    connect(rates, &QAbstractButton::clicked, this, &CurrencyHoldingsSheet::openCurrencySettings);
    setTrailing(rates);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(currencyHoldingsSheetMetrics::spacing));
    addContent(m_content);
    followCurrencyInputs(this, m_context, [this] { refresh(); });
    refresh();
}

// Worked out on each call from the current document, rates and display currency. selectedCode()
// and rateChange() use it too, so they judge by the same holdings as the cards.
QList<CurrencyTotal> CurrencyHoldingsSheet::totals() const
{
    return model::currency::holdingTotals(m_context.document(), m_context.rates(), currency::displayCurrencyCode());
}

// Measures from the first day of the chosen period, counted back from today's pricing day. The
// formatter passed in captures the main currency's code by value and writes amounts in that
// currency. An empty result means there is no row to show.
std::optional<model::currency::RateChange> CurrencyHoldingsSheet::rateChange() const
{
    const currency::FxRates rates = m_context.rates();
    const QString start = model::currency::periodStartDay(m_period, model::assets::pricingTodayKey());
    return model::currency::rateChange(totals(), rates, start,
                                         [main = rates.main](double v) { return currency::formatNativeMoney(main, v); });
}

// A remembered code counts only while that currency is still held. m_openCode itself is not
// cleared, so a currency that drops out and comes back is found open again.
std::optional<QString> CurrencyHoldingsSheet::selectedCode() const
{
    if (!m_openCode) return std::nullopt;
    for (const auto& t : totals())
        if (t.currency == *m_openCode) return m_openCode;
    return std::nullopt;
}

// At most one card is open. With EUR open, a tap on USD moves the choice to USD, and a second tap
// on USD leaves none open. The cards are then rebuilt, since whether a card has a detail part is
// decided when it is made.
void CurrencyHoldingsSheet::toggleCard(const QString& code)
{
    if (m_openCode == code) m_openCode.reset();
    else m_openCode = code;
    refresh();
}

void CurrencyHoldingsSheet::showDetails(const QString& code)
{
    // An earlier detail sheet is closed before the new one opens, so sheets for different
    // currencies do not pile up. Each deletes itself on closing, which is why nothing here deletes
    // it.
    if (m_detail) m_detail->close();
    m_detail = new CurrencyDetailSheet(m_context, code, this);
    m_detail->setAttribute(Qt::WA_DeleteOnClose);
    m_detail->present();
}

void CurrencyHoldingsSheet::showRateEditor(const QString& code)
{
    // Replaced in the same way as the detail sheet: the old editor closes first and frees itself.
    if (m_rate) m_rate->close();
    m_rate = new ExchangeRateSheet(m_context, code, this);
    m_rate->setAttribute(Qt::WA_DeleteOnClose);
    m_rate->present();
}

void CurrencyHoldingsSheet::openCurrencySettings()
{
    // The action is supplied from outside through a setter; until then the button does nothing,
    // where calling an empty function would throw.
    if (m_openSettings) m_openSettings();
}

// Builds one card in up to three parts: the header strip, then for a card with detail either the
// main currency's items or the rate line with its buttons. The card is created without a parent,
// so the caller has to place it in the stack. `grand` is the sum that the share in the subtitle is
// measured against. `document` may be null and is read only during the call.
QWidget* CurrencyHoldingsSheet::makeCard(const CurrencyTotal& total, const QString& hex, double grand, bool showsDetail,
                                         const model::AppData* document, const currency::FxRates& rates)
{
    const QString code = total.currency;
    const QString display = currency::displayCurrencyCode();
    const bool isMain = code == display;
    auto* card = new HoldingCard(code, hex, nullptr);
    card->setObjectName(QStringLiteral("currencyCard-") + code);
    auto* column = new QVBoxLayout(card);
    // The header sets its own height, so no top margin is added. Bottom room is kept only when
    // there is a detail part to separate from the edge.
    column->setContentsMargins(int(currencyHoldingsSheetMetrics::cardSide), 0, int(currencyHoldingsSheetMetrics::cardSide), showsDetail ? int(currencyHoldingsSheetMetrics::cardBottom) : 0);
    column->setSpacing(0);

    // Header strip.
    auto* header = new CardHeader(card);
    header->setObjectName(QStringLiteral("cardHeader-") + code);
    header->setLabel(currency::Currency::displayName(code));
    // The code is captured by value: `total` refers to an entry in a list local to refresh(),
    // which no longer exists when the tap comes.
    connect(header, &QAbstractButton::clicked, this, [this, code] { toggleCard(code); });
    auto* strip = new QHBoxLayout(header);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(int(currencyHoldingsSheetMetrics::headerSpacing));
    auto* tile = new AssetFaceTile(currency::currencySymbol(code), currencyHoldingsSheetMetrics::faceTile, header);
    // Child widgets receive mouse events before their parent. Making the tile transparent to them
    // lets a tap on it reach the header, and the name, subtitle and amount are treated the same
    // way below.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    strip->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(T::textStack::spacing);
    auto* name = new ui::KitLabel(currency::Currency::displayName(code), currencyHoldingsSheetMetrics::nameSize, FontWeight::semibold, cardInk(1), header);
    const QString share = model::currency::holdingSharePercentText(total.value, grand);
    // The main currency is named as such, because its amount is already in the display currency.
    // Any other card adds the converted value here, as its large amount is in its own currency.
    const QString subtitle = isMain ? share + QStringLiteral(" · ") + localize(QStringLiteral("currency.mainCurrency"))
                                    : share + QStringLiteral(" · ≈ ") + currency::formatMoney(total.value);
    auto* sub = new ui::KitLabel(subtitle, currencyHoldingsSheetMetrics::subtitleSize, FontWeight::regular, cardInk(currencyHoldingsSheetMetrics::subtitleOpacity), header);
    sub->setObjectName(QStringLiteral("cardSubtitle-") + code);
    titles->addWidget(name);
    titles->addWidget(sub);
    strip->addLayout(titles, 1);
    auto* amount = new AnimatedNumber(isMain ? currency::formatMoney(total.value) : currency::formatNativeMoney(code, total.amount),
                                      header);
    amount->setObjectName(QStringLiteral("cardAmount-") + code);
    amount->setTextFont(kitFont(currencyHoldingsSheetMetrics::amountSize, FontWeight::bold));
    amount->setColor(cardInk(1));
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Long amounts may shrink down to this scale, so they can share the strip with the name and
    // subtitle.
    amount->setMinimumScale(currencyHoldingsSheetMetrics::amountMinimumScale);
    strip->addWidget(amount);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(sub), static_cast<QWidget*>(amount)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(header);

    // A covered card needs only its strip. The stretch keeps the header at the top however high
    // the stack makes the card.
    if (!showsDetail) {
        column->addStretch(1);
        return card;
    }

    // The model functions below take an optional document, so the pointer is turned into one, with
    // null becoming an empty optional. The copy is made only for cards that show a detail part.
    const std::optional<model::AppData> doc = document ? std::optional(*document) : std::nullopt;
    // Captures by reference, which is fine only because it is called within makeCard() and never
    // stored. The currency code is appended to the object name, so a button can be found for a
    // particular card.
    const auto button = [&](const char* key, PNCapsuleButtonStyle::Kind kind, const QString& objectName) {
        auto* b = new PNCapsuleButton(localize(QString::fromLatin1(key)), PNCapsuleButtonStyle{kind, true, false}, card);
        b->setObjectName(objectName + code);
        return b;
    };
    // The main currency has no rate against itself, so its card lists the items behind the total
    // instead, and returns before the rate line and the change button.
    if (isMain) {
        column->addSpacing(int(currencyHoldingsSheetMetrics::dividerAbove));
        auto* rule = new CardRule(card);
        column->addWidget(rule);
        column->addSpacing(int(currencyHoldingsSheetMetrics::dividerBelow));
        auto* items = new QVBoxLayout;
        items->setSpacing(int(currencyHoldingsSheetMetrics::itemSpacing));
        for (const auto& item : model::currency::mainCardItems(doc, rates, code, display)) {
            auto* line = new QHBoxLayout;
            line->setSpacing(T::spacing::m);
            line->addWidget(new ui::KitLabel(item.name, currencyHoldingsSheetMetrics::itemSize, FontWeight::regular, cardInk(currencyHoldingsSheetMetrics::itemNameOpacity), card), 1);
            auto* value = new AnimatedNumber(currency::formatMoney(item.value), card);
            value->setTextFont(kitFont(currencyHoldingsSheetMetrics::itemSize, FontWeight::semibold));
            value->setColor(cardInk(1));
            value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            line->addWidget(value);
            items->addLayout(line);
        }
        column->addLayout(items);
        column->addSpacing(int(currencyHoldingsSheetMetrics::buttonsAbove));
        auto* details = button("bills.viewDetails", PNCapsuleButtonStyle::Kind::onCard, QStringLiteral("viewDetails-"));
        connect(details, &QAbstractButton::clicked, this, [this, code] { showDetails(code); });
        column->addWidget(details, 0, Qt::AlignLeading);
        column->addStretch(1);
        return card;
    }

    column->addStretch(1);
    auto* rateLine = new QHBoxLayout;
    rateLine->setSpacing(T::spacing::m);
    // Only the caption depends on whether the user has set a rate for this currency; the rate text
    // next to it comes from the rates passed in.
    const bool own = model::currency::hasOwnRate(doc, code);
    rateLine->addWidget(new ui::KitLabel(localize(own ? QStringLiteral("currency.yourRate") : QStringLiteral("currency.dailyRate")),
                                          currencyHoldingsSheetMetrics::rateLineSize, FontWeight::regular, cardInk(currencyHoldingsSheetMetrics::rateLineOpacity), card),
                        1);
    const auto rateText = model::currency::cardRateText(code, rates);
    // With no rate available the line stays and says so, which keeps the layout of the card the
    // same.
    auto* rate = new ui::KitLabel(rateText ? *rateText : localize(QStringLiteral("currency.noDailyRate")), currencyHoldingsSheetMetrics::rateLineSize,
                                   FontWeight::regular, cardInk(currencyHoldingsSheetMetrics::rateLineOpacity), card);
    rate->setObjectName(QStringLiteral("cardRate-") + code);
    rate->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    rateLine->addWidget(rate);
    column->addLayout(rateLine);
    column->addSpacing(int(currencyHoldingsSheetMetrics::buttonsAbove));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(int(currencyHoldingsSheetMetrics::buttonSpacing));
    buttons->addStretch(1);
    auto* details = button("bills.viewDetails", PNCapsuleButtonStyle::Kind::onCard, QStringLiteral("viewDetails-"));
    connect(details, &QAbstractButton::clicked, this, [this, code] { showDetails(code); });
    buttons->addWidget(details);
    // The button is left out altogether when the rate may not be changed. The stretches on both
    // sides then centre the details button alone.
    if (model::currency::canChangeRate(doc, code, display)) {
        auto* change = button("currency.changeRate", PNCapsuleButtonStyle::Kind::onCardDim, QStringLiteral("changeRate-"));
        connect(change, &QAbstractButton::clicked, this, [this, code] { showRateEditor(code); });
        buttons->addWidget(change);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    return card;
}

// Takes the finished text, tone and arrow flag and only chooses label, colour and symbol. The row
// has no parent until the caller adds it to the column.
QWidget* CurrencyHoldingsSheet::makeRateChangeRow(const model::currency::RateChange& change)
{
    auto* row = new RateChangeRow(nullptr);
    row->setObjectName(QStringLiteral("rateChangeRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(T::spacing::xl, 0, T::spacing::xl, 0);
    line->setSpacing(int(currencyHoldingsSheetMetrics::changeSpacing));
    const QString label = localize(m_period == model::currency::HoldingsHistoryPeriod::monthly ? QStringLiteral("currency.rateChangeMonth")
                                                                                         : QStringLiteral("currency.rateChangeYear"));
    line->addWidget(new ui::KitLabel(label, currencyHoldingsSheetMetrics::changeLabelSize, FontWeight::regular, DesignTokens::inkPrimary(), row), 1);
    using Tone = model::currency::ChangeTone;
    const AdaptiveColor color = change.tone == Tone::positive   ? DesignTokens::positive()
                                : change.tone == Tone::negative ? DesignTokens::negative()
                                                                : DesignTokens::inkTertiary();
    // Without the arrow flag no symbol is used. With it, a positive tone points up and any other
    // tone points down, so a neutral change should come without the flag.
    const QString symbol = !change.arrow ? QString()
                           : change.tone == Tone::positive ? QStringLiteral("arrow.up.right")
                                                           : QStringLiteral("arrow.down.right");
    auto* pill = new AssetPill(change.pillText, color, symbol, row);
    pill->setObjectName(QStringLiteral("rateChangePill"));
    line->addWidget(pill);
    // Label and pill are joined into one name, so a screen reader can read the row as a single
    // statement.
    row->setAccessibleName(label + QStringLiteral(" ") + change.pillText);
    return row;
}

// Replaces the share bar, the card stack and the change row as a whole. It also runs from inside a
// header's click, by way of toggleCard(), so the old widgets must not be destroyed on the spot
// while one of them is still delivering its signal.
void CurrencyHoldingsSheet::refresh()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    ui::retireLayoutItems(column, ui::RetiredWidgets::leaveParent);
    const auto document = m_context.document();
    const currency::FxRates rates = m_context.rates();
    const QList<CurrencyTotal> list = totals();
    const double grand = model::currency::grandTotal(list);
    QStringList codes;
    for (const auto& t : list) codes.append(t.currency);
    const QString display = currency::displayCurrencyCode();
    // The colours must match the list in order and length, because the bar and the cards both look
    // them up by the same index. That shared index is also what gives a currency the same colour
    // in both places.
    const QStringList hexes = model::currency::cardColorHexes(
        codes, display, model::currency::availableCurrencyCodes(document, app::currentDisplayCodes(),
                                                                   app::loadAddedCurrencyCodes()));

    // A share bar needs at least two parts to compare; with one currency it would be a single full
    // block.
    if (list.size() >= 2) {
        QList<double> values;
        QList<AdaptiveColor> colors;
        for (qsizetype i = 0; i < list.size(); ++i) {
            values.append(list[i].value);
            // A card face has one colour for both appearances, so the light and the dark value are
            // the same here.
            colors.append(adaptiveColor(colorFromHex(hexes[i]), colorFromHex(hexes[i])));
        }
        auto* bar = new CurrencyShareBar(values, colors, m_content);
        bar->setObjectName(QStringLiteral("holdingsShareBar"));
        column->addWidget(bar);
    }

    const auto selected = selectedCode();
    geometry::CardStackParams params;
    params.strip = currencyHoldingsSheetMetrics::strip;
    params.aspect = ui::kCardAspect;
    params.cardHeight = currencyHoldingsSheetMetrics::cardHeight;
    auto* stack = new QWidget(m_content);
    stack->setObjectName(QStringLiteral("currencyStack"));
    auto* layout = new CardStackLayout(params, stack);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const bool open = selected && *selected == list[i].currency;
        if (open) params.openIndex = int(i);
        // The last card has no other card over it, so it shows its detail even when it is not the
        // open one. With three cards and none open, only index 2 is built with detail; with the
        // first one open, index 0 and index 2 are, and the open index is 0.
        const bool last = i + 1 == list.size();
        QWidget* card = makeCard(list[i], hexes[i], grand, open || last, document ? &*document : nullptr, rates);
        card->setParent(stack);
        layout->addWidget(card);
    }
    // The layout was created before the open card was known. Passing the parameters again after
    // the loop gives it the open index; without this the chosen card would not be laid out as
    // open.
    layout->setParams(params);
    column->addWidget(stack);

    if (const auto change = rateChange()) column->addWidget(makeRateChangeRow(*change));
}

}  // namespace pennrook::features

#include "moc_CurrencyHoldingsSheet.cpp"
