/*
 * Lets the user switch one currency between the daily rate and a typed rate of their own, and
 * stores the choice in the document. The toggle, the rate row, the setters and the observed
 * currency inputs lead to refresh, which derives the texts, the issue line and the save button
 * from m_ownRate, m_rateText and fresh quotes. A save runs from save through runSave to storeRate,
 * which builds a document change and waits for it. Because the sheet can be closed during such a
 * wait, the coroutines work on locals or check a QPointer before touching it again.
 */
#include "features/currency/ExchangeRateSheet.h"

#include "interface/AreaContext.h"
#include "interface/SessionState.h"
#include "interface/DocumentActions.h"
#include "interface/DocumentView.h"
#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "ui/page/AssetFaces.h"
#include "model/calendar/Clock.h"
#include "model/assets/Valuation.h"
#include "ui/Theme.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/tokens/Currency.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using namespace pennrook::ui;
using pennrook::locale::localize;

namespace {

namespace exchangeRateSheetMetrics = ui::DesignTokens::exchangeRateSheet;

// The daily rate on the trailing side of its row.
class ValueText : public QWidget {
public:
    explicit ValueText(QWidget* parent) : QWidget(parent)
    {
        followTheme(this);
        setObjectName(QStringLiteral("dailyRate"));
    }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFont f = kitFont(exchangeRateSheetMetrics::valueSize);
        return QSize(int(std::ceil(paint::textWidth(f, m_text))), int(std::ceil(paint::lineHeight(f, m_text))));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const PaintContext ctx = PaintContext::current(this);
        paint::drawTextLine(p, rect(), m_text, kitFont(exchangeRateSheetMetrics::valueSize), ctx.color(DesignTokens::inkTertiary()),
                            Qt::AlignTrailing | Qt::AlignVCenter, 0.8);
    }

private:
    QString m_text;
};

}  // namespace

ExchangeRateSheet::ExchangeRateSheet(CurrencyViewContext context, QString currency, QWidget* parent)
    : EntrySheet(parent, exchangeRateSheetMetrics::width, exchangeRateSheetMetrics::maxHeight), m_context(std::move(context)), m_currency(currency.toUpper())
{
    setObjectName(QStringLiteral("exchangeRateSheet"));
    setCenter(new EntrySheetTitle(localize(QStringLiteral("currency.changeRate")), currency::Currency::displayName(m_currency)));

    const auto start = model::currency::rateFormStart(m_context.document(), quotes());
    m_ownRate = start.ownRate;
    m_rateText = start.rateText;
    // Must be known before rebuildRateRow, which picks the label and symbol from it; refresh later
    // compares against it.
    m_inverse = model::currency::prefersInverseRate(quotes());

    m_group = new EntryGroup(std::nullopt, this);
    auto* daily = new EntryRow(localize(QStringLiteral("currency.dailyRate")), {}, false, m_group);
    m_dailyValue = new ValueText(daily);
    daily->setTrailing(m_dailyValue);
    m_group->addRow(daily);
    // The switch and the rate row it shows form one row of the group, so the rate row's divider
    // goes away with it.
    auto* ownBlock = new QWidget(m_group);
    auto* own = new QVBoxLayout(ownBlock);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(0);
    m_toggle = new EntryToggleRow(localize(QStringLiteral("currency.yourRate")), {}, {}, ownBlock);
    m_toggle->setObjectName(QStringLiteral("ownRateToggle"));
    m_toggle->setOn(m_ownRate);
    own->addWidget(m_toggle);
    m_rateRowHolder = new QWidget(ownBlock);
    auto* holder = new QVBoxLayout(m_rateRowHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    holder->addWidget(new EntryDivider(DesignTokens::entryGroup::dividerInset, m_rateRowHolder));
    own->addWidget(m_rateRowHolder);
    m_group->addRow(ownBlock);
    addContent(m_group);
    m_issue = new EntryIssueLine(this);
    addContent(m_issue);
    m_hint = new EntryHint({}, Qt::AlignHCenter, this);
    addContent(m_hint);

    connect(m_toggle, &EntryToggleRow::toggled, this, [this](bool on) { setOwnRate(on); });
    connect(this, &EntrySheet::saveRequested, this, &ExchangeRateSheet::save);
    followCurrencyInputs(this, m_context, [this] { refresh(); });
    // refresh makes a new rate row just when the direction has changed, so the first row has to be
    // made here.
    rebuildRateRow();
    refresh();
}

model::currency::RateQuotes ExchangeRateSheet::quotes() const
{
    return model::currency::RateQuotes::from(m_currency, currency::displayCurrencyCode(), m_context.prices().quotes(),
                                             m_context.rates().own);
}

std::optional<double> ExchangeRateSheet::parsedRate() const { return model::currency::parsedRate(m_rateText, quotes()); }

QString ExchangeRateSheet::dailyRateText() const
{
    return model::currency::dailyRateText(quotes()).value_or(localize(QStringLiteral("currency.noDailyRate")));
}

QString ExchangeRateSheet::hintText() const
{
    if (m_ownRate) return localize(QStringLiteral("currency.ownRateHint"), {{u"code", m_currency}});
    if (quotes().daily) return localize(QStringLiteral("currency.dailyRateHint"));
    return localize(QStringLiteral("currency.noDailyRateHint"), {{u"code", m_currency}});
}

void ExchangeRateSheet::setOwnRate(bool on)
{
    // m_ownRate is set before the toggle, so if setOn reports the change back through toggled, the
    // nested call stops at this test.
    if (m_ownRate == on) return;
    m_ownRate = on;  // switching off keeps the typed text for switching on again
    m_toggle->setOn(on);
    refresh();
}

void ExchangeRateSheet::setRateText(const QString& text)
{
    // Stored before the row gets it: the row's textChanged handler then finds equal text and does
    // not refresh a second time.
    m_rateText = text;
    if (m_rateRow && m_rateRow->text() != text) m_rateRow->setText(text);
    refresh();
}

void ExchangeRateSheet::rebuildRateRow()
{
    delete m_rateRow;
    const QString display = currency::displayCurrencyCode();
    // The label names the currency of which one unit is priced, the prefix the one it is priced
    // in. For IDR against a USD display the inverse form gives USD and the IDR symbol, as in 1 USD
    // = 16,250 IDR; for USD against an IDR display the plain form gives the same pair.
    const QString code = m_inverse ? display : m_currency;
    const QString prefix = currency::currencySymbol(m_inverse ? m_currency : display);
    m_rateRow = new AssetDecimalRow(localize(QStringLiteral("currency.rateRow"), {{u"code", code}}),
                                    m_inverse ? m_currency : QStringLiteral("0"), prefix, m_rateRowHolder);
    m_rateRow->setObjectName(QStringLiteral("rateRow"));
    // Filled before connecting, so putting the kept text into the new row does not run the handler
    // below.
    m_rateRow->setText(m_rateText);
    connect(m_rateRow, &AssetDecimalRow::textChanged, this, [this](const QString& text) {
        if (text == m_rateText) return;
        m_rateText = text;
        refresh();
    });
    m_rateRowHolder->layout()->addWidget(m_rateRow);
}

void ExchangeRateSheet::refresh()
{
    const auto q = quotes();
    const bool inverse = model::currency::prefersInverseRate(q);
    if (inverse != m_inverse) {
        m_inverse = inverse;
        rebuildRateRow();
    }
    // m_dailyValue is declared as a plain QWidget since ValueText is local to this source; the
    // constructor assigns a ValueText to it, which makes the cast valid.
    static_cast<ValueText*>(m_dailyValue)->setText(dailyRateText());
    m_rateRowHolder->setVisible(m_ownRate);
    m_hint->setText(hintText());
    // While the daily rate applies, the hidden text is not judged, so an unusable entry left there
    // raises no issue.
    m_issue->setIssue(m_ownRate ? model::currency::rateIssue(m_rateText, q, m_context.document()) : std::nullopt);
    setCanSave(model::currency::canSaveRate(m_ownRate, m_rateText, q, m_context.document()));
}

void ExchangeRateSheet::save()
{
    // An empty optional stands for going back to the daily rate. The test from refresh runs again
    // below, on the quotes of this moment, which may differ from those that last enabled the
    // button.
    const auto rate = m_ownRate ? parsedRate() : std::nullopt;
    if (!model::currency::canSaveRate(m_ownRate, m_rateText, quotes(), m_context.document())) return;
    setSaving(true);
    runSave(rate);
}

QCoro::Task<> ExchangeRateSheet::runSave(std::optional<double> rate)
{
    QPointer<ExchangeRateSheet> self(this);
    const bool ok = co_await storeRate(rate);
    // Closing may have destroyed the sheet during the wait; in that case no member may be touched.
    if (!self) co_return;
    setSaving(false);
    Q_EMIT stored(ok);
    if (ok) accept();
}

// The code, the model and the prices are taken before the first wait and no member of the sheet is
// read after it, so the rest does not depend on the sheet still existing.
QCoro::Task<bool> ExchangeRateSheet::storeRate(std::optional<double> rate)
{
    QPointer<ExchangeRateSheet> self(this);
    const QString code = m_currency;
    app::AreaContext* model = m_context.app;
    app::PriceQuotes& prices = m_context.prices();
    // Going back to the daily rate first asks for a new quote, "fx:USD" for USD. The quotes are
    // read after that wait, so applyRate works with what it brought.
    if (!m_ownRate && !m_context.isDemo()) {
        const QStringList symbols{QStringLiteral("fx:") + code};
        co_await prices.refresh(symbols);
    }
    // Checked after the wait, because the session or the document can have changed during it.
    if (!model || !model->session().canEdit() || !model->document()) co_return false;
    const model::assets::QuoteMap quotes = prices.quotes();
    const QString now = model::calendar::isoStamp(QDateTime::currentDateTimeUtc());
    const QString today = model::assets::pricingTodayKey();
    // The captures are by value, since the change is handed over and runs on whatever document it
    // is given then.
    app::DocumentChange change = [code, rate, quotes, today, now](const model::AppData& document) {
        return model::currency::applyRate(document, code, rate, quotes, today, now);
    };
    const bool ok = co_await model->documentActions().applyChange(std::move(change));
    co_return ok;
}

void ExchangeRateSheet::showEvent(QShowEvent* event)
{
    EntrySheet::showEvent(event);
    // A widget can get several show events; the flag is set before asking so that a later one does
    // not ask again.
    if (m_refreshedOnShow || m_context.isDemo()) return;
    m_refreshedOnShow = true;
    refreshQuote();
}

QCoro::Task<> ExchangeRateSheet::refreshQuote()
{
    // The quote reaches the sheet through the observed quotes; nothing here touches the sheet after
    // the wait, so closing it meanwhile is harmless.
    app::PriceQuotes& prices = m_context.prices();
    const QStringList symbols{QStringLiteral("fx:") + m_currency};
    co_await prices.refresh(symbols);
}

}  // namespace pennrook::features

#include "moc_ExchangeRateSheet.cpp"
