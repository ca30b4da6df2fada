/*
 * Confirms paying a card's bill early and lets the user pick which card, or an outside source, the
 * money comes from. The bill's figures are fixed when the sheet opens. The chosen source is not a
 * member: it lives in the user defaults, and the title, balance line, menu and save() each work it
 * out again from there. Picking a menu entry stores the choice and calls refresh(), which redraws
 * what depends on it.
 */
#include "features/cards/PayEarlySheet.h"

#include "ui/PlainText.h"
#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "currency/CardCurrency.h"
#include "currency/MoneyText.h"
#include "features/cards/CardFace.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/cards/CardInspection.h"
#include "model/cards/CardSheetForms.h"
#include "platform/UserDefaults.h"
#include "ui/Theme.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;

namespace {

// Takes an amount in the base currency and formats it for the currency of the given line, so the
// same payment can read differently for the billed card and the paying card.
QString amountWith(const model::CreditLine& line, double base) { return currency::CardCurrency{line.currency}.formatAmount(base); }

// The stored source that stands for money from outside the offered cards, and the default when
// nothing has been stored for the card.
const QString kOther = QStringLiteral("other");

// The chosen card's face beside "Pay from", framed like a card in a wallet.
constexpr QSizeF kFaceSize(26, 17);
constexpr double kFaceRadius = DesignTokens::cardForm::faceRadius;

}  // namespace

PayEarlySheet::PayEarlySheet(CurrencyViewContext context, model::CreditLine line, double amount, double unbilled,
                             double remaining, QList<model::CreditLine> debitCards, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_context(std::move(context)), m_line(std::move(line)), m_amount(amount),
      m_unbilled(unbilled), m_remaining(remaining), m_debitCards(std::move(debitCards))
{
    setObjectName(QStringLiteral("payEarlySheet"));
    setCenter(new EntrySheetTitle(localize(u"cards.markPaidThisMonth"), model::displayName(m_line)));
    setSaveLabel(localize(u"cards.markPaidThisMonth"));
    setCanSave(m_amount > 0);

    addContent(new EntryHeroFigure(amountWith(m_line, m_amount), DesignTokens::inkPrimary(), localize(u"mac.statementBalance"), this));
    auto* tokens = new EntryTokens(true, this);
    // The token starts with no title and an empty menu; the refresh() at the end of the
    // constructor fills both.
    m_token = new EntryMenuToken(QString(), new QMenu(this), {}, tokens);
    m_token->setObjectName(QStringLiteral("payFromToken"));
    m_faces = new CardFacePictures(this);
    // A card picture can arrive after the token was first painted, so its arrival triggers a
    // repaint. QWidget::update is overloaded, and qOverload<>() picks the one without arguments.
    connect(m_faces, &CardFacePictures::arrived, m_token, qOverload<>(&QWidget::update));
    m_token->setLeading([this](const PaintContext& ctx) { return sourceLeading(ctx); });
    tokens->addWidget(m_token);
    addContent(tokens);
    m_balance = new ui::KitLabel(QString(), 13, FontWeight::regular, DesignTokens::inkTertiary(), this);
    m_balance->setObjectName(QStringLiteral("payFromBalance"));
    m_balance->setAlignment(Qt::AlignCenter);
    addContent(m_balance);

    auto* group = new EntryGroup(std::nullopt, this);
    // The unbilled row is left out when there is nothing unbilled, while the remaining limit is
    // always listed.
    if (m_unbilled > 0) {
        auto* row = new EntryRow(localize(u"cards.unbilled"), {}, false, group);
        row->setTrailing(new ui::KitLabel(amountWith(m_line, m_unbilled), 14.5, FontWeight::regular, DesignTokens::inkPrimary(), row));
        group->addRow(row);
    }
    auto* remainingRow = new EntryRow(localize(u"cards.remainingLimit"), {}, false, group);
    auto* remainingValue = new ui::KitLabel(remainingText(), 14.5, FontWeight::regular, DesignTokens::inkPrimary(), remainingRow);
    remainingValue->setObjectName(QStringLiteral("remainingAfter"));
    remainingRow->setTrailing(remainingValue);
    group->addRow(remainingRow);
    addContent(group);
    addContent(new EntryHint(localize(u"cards.payEarlyConfirmMessage"), Qt::AlignLeading, this));

    connect(this, &EntrySheet::saveRequested, this, [this] { save(); });
    followCurrencyInputs(this, m_context, [this] { refresh(); });
    // Needs the token and the balance label, so it runs after both have been created.
    refresh();
}

// The key contains the billed card's id, so each card remembers its own source. It comes from
// CardActions so that both use the same key.
QString PayEarlySheet::sourceKey(const QString& cardId) { return app::CardActions::payEarlySourceKey(cardId); }

QString PayEarlySheet::source() const
{
    return platform::UserDefaults::standard().stringValue(sourceKey(m_line.id), kOther);
}

// The choice is stored before refresh(), which reads it back; the other way round the sheet would
// show the previous source. It is kept even if the sheet is then closed without paying.
void PayEarlySheet::setSource(const QString& source)
{
    platform::UserDefaults::standard().setString(sourceKey(m_line.id), source);
    refresh();
}

std::optional<model::CreditLine> PayEarlySheet::selectedDebitCard() const
{
    return model::cards::payingCard(source(), m_debitCards);
}

double PayEarlySheet::balanceOf(const model::CreditLine& card) const
{
    return model::cards::balanceWithoutFigure(card, m_context.rates());
}

QString PayEarlySheet::sourceTitle() const
{
    const auto card = selectedDebitCard();
    return card ? model::displayName(*card) : localize(u"cards.payFromOther");
}

// Shows the paying card's balance before and after the bill. With 300 on the card and a bill of
// 450 it goes from 300 to -150 and the shortage note is added. Without a card there is no balance
// to show, so a hint takes its place.
QString PayEarlySheet::balanceText() const
{
    const auto card = selectedDebitCard();
    if (!card) return localize(u"cards.payFromOtherHint");
    const double before = balanceOf(*card);
    QString text = localize(u"cards.payFromBalance", {{u"from", amountWith(*card, before)}, {u"to", amountWith(*card, before - m_amount)}});
    if (balanceIsShort()) text += QStringLiteral(" · ") + localize(u"cards.payFromNotEnough");
    return text;
}

// A balance that comes to exactly 0 is enough; only a result below 0 is short. An outside source
// is never short, as its balance is not known here.
bool PayEarlySheet::balanceIsShort() const
{
    const auto card = selectedDebitCard();
    return card && balanceOf(*card) - m_amount < 0;
}

// Paying the bill frees that much of the limit, so the amount is added: 2000 remaining and a bill
// of 450 read as 2000 → 2450.
QString PayEarlySheet::remainingText() const
{
    return amountWith(m_line, m_remaining) + QStringLiteral(" → ") + amountWith(m_line, m_remaining + m_amount);
}

QList<RowPiece> PayEarlySheet::sourceLeading(const PaintContext& ctx)
{
    QList<RowPiece> pieces{
        {RowPiece::Kind::text, localize(u"cards.payFrom"), 13, FontWeight::semibold, ctx.color(DesignTokens::inkTertiary())}};
    if (const auto card = selectedDebitCard()) {
        RowPiece face;
        face.kind = RowPiece::Kind::picture;
        face.pictureSize = kFaceSize;
        // The painter function can outlive this call, so it holds its own copy of the card rather
        // than a reference to the local optional.
        face.paintPicture = [this, card = *card](QPainter& painter, const QRectF& rect) {
            m_faces->paint(painter, rect, card, kFaceRadius);
        };
        pieces.append(face);
    } else {
        pieces.append({RowPiece::Kind::symbol, QStringLiteral("building.columns"), 12.5, FontWeight::medium,
                       withOpacity(ctx.color(DesignTokens::inkPrimary()), 0.8)});
    }
    return pieces;
}

bool PayEarlySheet::showsSourceFace() const
{
    const auto card = selectedDebitCard();
    return card && m_faces->picture(*card).has_value();
}

// Built again at each refresh, because both the tick and the balances in the entries may have
// changed.
void PayEarlySheet::rebuildMenu()
{
    QMenu* menu = m_token->menu();
    menu->clear();
    const auto selected = selectedDebitCard();
    for (const model::CreditLine& card : m_debitCards) {
        // An ampersand in an action's text marks a shortcut letter in Qt, so a card name
        // containing one goes through withoutMnemonics() first.
        QAction* a = menu->addAction(ui::withoutMnemonics(model::displayName(card) + QStringLiteral("  ") +
                                     localize(u"cards.pickerBalance", {{u"amount", amountWith(card, balanceOf(card))}})));
        a->setCheckable(true);
        a->setChecked(selected && selected->id == card.id);
        connect(a, &QAction::triggered, this, [this, id = card.id](bool on) {
            if (on) setSource(id);
        });
    }
    menu->addSeparator();
    QAction* other = menu->addAction(ui::withoutMnemonics(localize(u"cards.payFromOther") + QStringLiteral("  ") + localize(u"cards.payFromOtherHint")));
    other->setCheckable(true);
    // Ticked whenever no offered card is resolved, not just when the stored value is kOther, so
    // the menu agrees with the title and with what save() will use.
    other->setChecked(!selected);
    connect(other, &QAction::triggered, this, [this](bool on) {
        if (on) setSource(kOther);
    });
}

void PayEarlySheet::refresh()
{
    const auto card = selectedDebitCard();
    m_token->setTitle(sourceTitle());
    // A card without a currency of its own shows the display currency's code, and an outside
    // source shows none.
    m_token->setDetail(card ? (card->currency ? card->currency->toUpper() : currency::displayCurrencyCode()) : QString());
    m_balance->setText(balanceText());
    m_balance->setColor(balanceIsShort() ? DesignTokens::negative() : DesignTokens::inkTertiary());
    rebuildMenu();
}

QCoro::Task<bool> PayEarlySheet::save()
{
    // Written as a negated comparison so that a NaN amount is refused along with zero and negative
    // ones. A short balance is not checked: it changes the balance line but does not hold back the
    // payment.
    if (!(m_amount > 0) || isSaving()) co_return false;
    QPointer<PayEarlySheet> self(this);
    app::AreaContext* model = m_context.app;
    if (!model) co_return false;
    setSaving(true);
    const auto card = selectedDebitCard();
    // An outside source is passed on as no funding card, so the text in kOther does not reach the
    // card action as if it were an id.
    const std::optional<QString> funding = card ? std::optional<QString>(card->id) : std::nullopt;
    auto paying = model->cards().payCardBill(m_line, funding, m_amount, m_statementKey);
    const bool ok = co_await std::move(paying);
    // The sheet can be gone by the time the payment finishes, so no member is used before this
    // check. A failed payment ends the saving state and leaves the sheet open.
    if (!self) co_return ok;
    setSaving(false);
    if (ok) accept();
    co_return ok;
}

}  // namespace pennrook::features

#include "moc_PayEarlySheet.cpp"
