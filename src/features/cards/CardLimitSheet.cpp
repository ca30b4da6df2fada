/*
 * Builds the sheet that corrects a card's total and remaining limit, or those of its shared group,
 * with optional points and cashback totals. The typed texts live in the form model m_form, and the
 * widgets mirror it. An edit travels from a row's textChanged to the matching setter, which
 * updates m_form and calls refresh to redraw the figure, bar, usage line, chips, issue and save
 * button. Showing or removing an optional row goes through rebuildRows first, because the rows are
 * recreated from m_form. Saving turns the form into values and sends them to the card actions one
 * after another.
 */
#include "features/cards/CardLimitSheet.h"

#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "features/cards/CardTotalSheet.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/cards/CardInspection.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;

namespace {

// Field units per base unit: the card's own currency at today's rate, else the display currency.
double limitRate(const model::CreditLine& line, bool inGroup, const currency::FxRates& rates)
{
    // The rate is base units per unit of the card's currency, hence the inversion: 16000 gives 1 /
    // 16000 = 0.0000625, so 1,600,000 base units read as 100 in the field. A card in a group skips
    // this and takes the display rate.
    if (!inGroup && line.currency) {
        const auto r = rates.currentRate(line.currency->toUpper());
        // A missing, zero or negative rate falls through to the display rate, which also rules out
        // a division by zero.
        if (r && *r > 0) return 1.0 / *r;
    }
    return currency::displayRate();
}

}  // namespace

// The order of construction matters. m_form and m_prefix come first because the rows read them,
// then the widgets that refresh writes to, and rebuildRows and refresh run last. refresh uses its
// widgets without null checks, so a new one has to be created above that call.
CardLimitSheet::CardLimitSheet(CurrencyViewContext context, model::CreditLine line, double used, double initialTotal,
                               std::optional<model::SharedLimitGroup> group, int members, std::optional<double> pointsTotal,
                               std::optional<double> cashbackTotal, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_context(std::move(context)), m_line(std::move(line)), m_group(std::move(group)),
      m_members(members), m_pointsTotal(pointsTotal), m_cashbackTotal(cashbackTotal)
{
    setObjectName(QStringLiteral("cardLimitSheet"));
    // Makes the same choice as limitRate: a group is shown in the display currency even when the
    // card has its own.
    const QString code = !m_group && m_line.currency ? m_line.currency->toUpper() : currency::displayCurrencyCode();
    // The first rate and decimal count serve the limit fields, the second pair the display
    // currency, in which cashback is typed. A USD card under an IDR display thus has its limits in
    // USD and its cashback in IDR.
    m_form = model::cards::LimitForm::open(used, initialTotal, limitRate(m_line, m_group.has_value(), m_context.rates()),
                                           pointsTotal, cashbackTotal, currency::displayRate(),
                                           currency::moneyRule(code).decimals,
                                           currency::moneyRule(currency::displayCurrencyCode()).decimals);
    setCenter(new EntrySheetTitle(localize(u"cards.editLimitTitle"), model::displayName(m_line)));
    m_prefix = currencySymbolText(code).value_or(QString());

    // Starts without text, like the bar and labels below; the refresh that ends the constructor
    // fills them in.
    m_hero = new EntryHeroFigure(QString(), DesignTokens::inkPrimary(), localize(u"cards.remainingLimit"), this);
    addContent(m_hero);
    auto* gauge = new QWidget(this);
    auto* g = new QVBoxLayout(gauge);
    g->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    g->setSpacing(T::spacing::m);
    m_bar = new LineBar(0, DesignTokens::inkPrimary(), T::lineBar::thickness, gauge);
    g->addWidget(m_bar);
    auto* usage = new QHBoxLayout;
    usage->setSpacing(T::spacing::m);
    m_usage = new ui::KitLabel(QString(), 13, FontWeight::regular, DesignTokens::inkTertiary(), gauge);
    m_usage->setObjectName(QStringLiteral("limitUsage"));
    m_usage->setMinimumScale(0.8);
    m_percent = new ui::KitLabel(QString(), 13, FontWeight::regular, DesignTokens::inkTertiary(), gauge);
    m_percent->setObjectName(QStringLiteral("limitPercent"));
    usage->addWidget(m_usage, 1);
    usage->addWidget(m_percent);
    g->addLayout(usage);
    addContent(gauge);

    // Keeps a fixed place for the rows: rebuildRows replaces the group inside this holder, so it
    // stays above the issue line instead of moving to the end of the content.
    m_rowsHolder = new QWidget(this);
    auto* holder = new QVBoxLayout(m_rowsHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    addContent(m_rowsHolder);
    m_issue = new EntryIssueLine(this);
    addContent(m_issue);
    // Written once from the opening values; refresh does not touch it, so it keeps showing the
    // recorded group figures while the user types.
    if (m_group) {
        const QString desc = localize(m_members == 1 ? u"cards.sharedGroupDescOne" : u"cards.sharedGroupDescOther",
                                      {{u"count", qint64(m_members)},
                                       {u"limit", currency::formatMoney(m_group->totalLimit)},
                                       {u"used", currency::formatMoney(used)}});
        addContent(new EntryHint(m_group->name + QStringLiteral(" · ") + desc, Qt::AlignLeading, this));
    }
    addContent(new EntryHint(localize(u"cards.limitAdjustHint"), Qt::AlignLeading, this));
    auto* chips = new EntryChips(true, this);
    m_chips = chips;
    m_pointsChip = new EntryExtraChip(localize(u"cards.editPointsTitle"), QStringLiteral("plus"), chips);
    m_pointsChip->setObjectName(QStringLiteral("editPointsChip"));
    m_cashbackChip = new EntryExtraChip(localize(u"cards.editCashbackTitle"), QStringLiteral("plus"), chips);
    m_cashbackChip->setObjectName(QStringLiteral("editCashbackChip"));
    chips->addWidget(m_pointsChip);
    chips->addWidget(m_cashbackChip);
    addContent(chips);
    connect(m_pointsChip, &QAbstractButton::clicked, this, [this] { showPoints(); });
    connect(m_cashbackChip, &QAbstractButton::clicked, this, [this] { showCashback(); });
    connect(this, &EntrySheet::saveRequested, this, [this] { save(); });
    rebuildRows();
    refresh();
}

// Expects base units, not the units typed in the fields.
QString CardLimitSheet::money(double base) const
{
    return m_group ? currency::formatMoney(base) : currency::CardCurrency{m_line.currency}.formatAmount(base);
}

// Recreates the rows from m_form, so typed text survives because the setters have stored it there.
// Deleting the old group destroys its rows too, so m_total and m_remaining must be assigned again
// before anything reads them.
void CardLimitSheet::rebuildRows()
{
    delete m_rows;
    m_rows = new EntryGroup(std::nullopt, m_rowsHolder);
    m_total = new EntryMoneyRow(localize(m_group ? u"cards.sharedLimitGroupField" : u"cards.totalLimit"), QStringLiteral("0"),
                                m_prefix, {}, false, m_rows);
    m_total->setObjectName(QStringLiteral("totalLimitRow"));
    m_total->setText(m_form.totalText);
    m_rows->addRow(m_total);
    m_remaining = new EntryMoneyRow(localize(u"cards.remainingLimit"), QStringLiteral("0"), m_prefix, {}, false, m_rows);
    m_remaining->setObjectName(QStringLiteral("remainingLimitRow"));
    m_remaining->setText(m_form.remainingText);
    m_rows->addRow(m_remaining);
    // Connected after the setText calls above, so filling a new row does not come back through the
    // setters as an edit.
    connect(m_total, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setTotalText(t); });
    connect(m_remaining, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setRemainingText(t); });
    if (m_form.showsPoints) {
        auto* points = new EntryTextRow(localize(u"cards.totalPointsField"), QStringLiteral("0"), {}, true, m_rows);
        points->setObjectName(QStringLiteral("pointsRow"));
        points->setText(m_form.pointsText);
        connect(points, &EntryTextRow::textChanged, this, [this](const QString& t) { setPointsText(t); });
        connect(points, &EntryRow::removeRequested, this, [this] {
            m_form.removePoints();
            rebuildRows();
            refresh();
        });
        m_rows->addRow(points);
    }
    if (m_form.showsCashback) {
        // Takes the display currency's symbol rather than m_prefix, which may be that of the
        // card's own currency.
        auto* cashback = new EntryMoneyRow(localize(u"cards.totalCashbackRp"), QStringLiteral("0"),
                                           currencySymbolText(currency::displayCurrencyCode()).value_or(QString()), {}, true, m_rows);
        cashback->setObjectName(QStringLiteral("cashbackRow"));
        cashback->setText(m_form.cashbackText);
        connect(cashback, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setCashbackText(t); });
        connect(cashback, &EntryRow::removeRequested, this, [this] {
            m_form.removeCashback();
            rebuildRows();
            refresh();
        });
        m_rows->addRow(cashback);
    }
    m_rowsHolder->layout()->addWidget(m_rows);
}

// A new total can change the remaining text held by the form, so that row is synced here.
// setRemainingText has no such step and leaves the total row as it is.
void CardLimitSheet::setTotalText(const QString& text)
{
    // Also ends the echo of the setText on m_total below, whose textChanged returns here with text
    // the form already holds.
    if (text == m_form.totalText) return;
    m_form.setTotalText(text);
    if (m_remaining->text() != m_form.remainingText) {
        // Keeps the derived text from reaching setRemainingText as if the user had typed it.
        const QSignalBlocker block(m_remaining);
        m_remaining->setText(m_form.remainingText);
    }
    if (m_total->text() != text) m_total->setText(text);
    refresh();
}

void CardLimitSheet::setRemainingText(const QString& text)
{
    if (text == m_form.remainingText) return;
    m_form.setRemainingText(text);
    if (m_remaining->text() != text) m_remaining->setText(text);
    refresh();
}

void CardLimitSheet::setPointsText(const QString& text)
{
    // No pointer to the points row is kept, so this updates the form alone; the row is normally
    // where the text came from, and rebuildRows fills a new one from the form.
    m_form.pointsText = text;
    refresh();
}

void CardLimitSheet::setCashbackText(const QString& text)
{
    m_form.cashbackText = text;
    refresh();
}

void CardLimitSheet::showPoints()
{
    // Without a points total from the opener there is nothing to correct, the same condition under
    // which offersPoints hides the chip.
    if (!m_pointsTotal) return;
    m_form.showsPoints = true;
    rebuildRows();
    refresh();
}

void CardLimitSheet::showCashback()
{
    if (!m_cashbackTotal) return;
    m_form.showsCashback = true;
    rebuildRows();
    refresh();
}

QString CardLimitSheet::usageText() const
{
    // The used amount follows the form as edited: a total of 10,000,000 with 7,500,000 remaining
    // reads as 2,500,000 used.
    const double t = m_form.total();
    return localize(u"cards.usedOfLimit", {{u"used", money(t - m_form.remaining())}, {u"limit", money(t)}});
}

// Redraws what lies outside the rows and never writes to the rows themselves, so it can run on
// each keystroke without disturbing the field being typed in.
void CardLimitSheet::refresh()
{
    const double r = m_form.remaining();
    m_hero->setText(money(r));
    m_bar->setFraction(m_form.fraction());
    m_usage->setText(usageText());
    m_percent->setText(localize(u"cards.percentUsed", {{u"percent", QString::number(model::cards::percentOf(m_form.fraction()))}}));
    m_pointsChip->setVisible(offersPoints());
    m_cashbackChip->setVisible(offersCashback());
    m_chips->setVisible(offersPoints() || offersCashback());
    m_issue->setIssue(m_form.issue());
    setCanSave(m_form.canSave());
}

QCoro::Task<bool> CardLimitSheet::save()
{
    const auto values = m_form.toSave();
    // The isSaving check keeps a second click from sending the adjustments twice while the first
    // save is still waiting.
    if (!values || isSaving()) co_return false;
    // The sheet may be destroyed during a wait. Until self is checked below, the code after the
    // first co_await works on locals alone (id, values, model, result); keep members out of that
    // stretch.
    QPointer<CardLimitSheet> self(this);
    app::AreaContext* model = m_context.app;
    if (!model) co_return false;
    setSaving(true);
    const QString id = m_line.id;
    auto adjusting = model->cards().adjustBalance(id, values->total, values->remaining);
    app::RecordSaveResult result = co_await std::move(adjusting);
    // The steps run in order and stop at the first one not saved. If points are refused, the limit
    // adjustment has already been made, cashback is skipped, and result carries the points refusal
    // to the issue line.
    if (result.saved && values->points && model) {
        auto points = model->cards().adjustPoints(id, *values->points);
        result = co_await std::move(points);
    }
    if (result.saved && values->cashback && model) {
        auto cashback = model->cards().adjustCashback(id, *values->cashback);
        result = co_await std::move(cashback);
    }
    const bool ok = result.saved;
    if (!self) co_return ok;
    // Saving ends before the outcome is shown, so after a failure the sheet stays open with its
    // text and can be saved again.
    setSaving(false);
    if (result.refusal) m_issue->setSaveRefusal(result.message());
    if (ok) accept();
    co_return ok;
}

}  // namespace pennrook::features

#include "moc_CardLimitSheet.cpp"
