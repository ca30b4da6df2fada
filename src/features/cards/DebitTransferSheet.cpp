/*
 * Runs the sheet that moves money between wallet cards, with m_form holding everything the user
 * has chosen and the widgets showing it. An edit reaches a setter, which changes the form and then
 * calls refresh(), or rebuild() when rows must come or go; rebuild() ends in refresh(). The
 * document and rates are read afresh through inputs() and m_context, apart from the paying card's
 * balance, which is cached. save() hands the form's values to the card actions and closes the
 * sheet once they succeed.
 */
#include "features/cards/DebitTransferSheet.h"

#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "features/cards/CardTotalSheet.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/cards/CardInspection.h"
#include "interface/DocumentView.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/KitButton.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;
using Mode = model::cards::TransferForm::Mode;

namespace {

// The swap control between the two ends: a chip-filled circle in a ring of the sheet's backdrop,
// sitting across the line between them; only the circle takes clicks.
constexpr double kSwapCircle = T::debitTransfer::swapCircle;
constexpr double kSwapRing = T::debitTransfer::swapRing;

class TransferSwapButton : public KitButton {
public:
    explicit TransferSwapButton(QWidget* parent) : KitButton(parent)
    {
        setObjectName(QStringLiteral("swapEnds"));
        setLabel(localize(u"mac.walletSwapCards"));
        // The fixed size covers the circle and the ring on both sides: a circle of 28 with a ring
        // of 4 gives a 36 by 36 button. shapeRect() takes the ring off again, leaving the 28
        // circle.
        setFixedSize(int(kSwapCircle + 2 * kSwapRing), int(kSwapCircle + 2 * kSwapRing));
    }

protected:
    QRectF shapeRect() const override { return QRectF(rect()).adjusted(kSwapRing, kSwapRing, -kSwapRing, -kSwapRing); }
    // The whole rect is filled with the sheet's background first, which cuts the ring out of the
    // dividing line; the circle and its arrows then go on top. In the other order the backdrop
    // would cover the circle.
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        paint::fillPath(painter, paint::capsule(QRectF(rect())), ctx.color(T::sheetBackground()));
        paint::fillPath(painter, paint::capsule(shapeRect()), ctx.color(isDown() || isHovered() ? T::mutedFill() : T::chipFill()));
        paintSymbol(painter, shapeRect(), QStringLiteral("arrow.up.arrow.down"), scaledSize(T::debitTransfer::swapSymbolSize), FontWeight::semibold,
                    ctx.color(T::inkPrimary()));
    }
};

}  // namespace

DebitTransferSheet::DebitTransferSheet(CurrencyViewContext context, QList<model::CreditLine> debitCards,
                                       std::optional<QString> transferFromId, std::optional<QString> exchangeIntoId,
                                       std::optional<QString> topUpIntoId, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_context(std::move(context)), m_offered(std::move(debitCards)),
      m_isTopUp(topUpIntoId.has_value())
{
    setObjectName(QStringLiteral("debitTransferSheet"));
    // inputs() reads m_context, m_offered and m_isTopUp, so those are set in the initializer list
    // before the form opens. The form has to be ready before the switch below asks it for the
    // starting mode.
    m_form = model::cards::TransferForm::open(inputs(), transferFromId, exchangeIntoId, topUpIntoId);
    m_form.date = QDate::currentDate();
    m_center = new QWidget(this);
    auto* c = new QVBoxLayout(m_center);
    c->setContentsMargins(0, 0, 0, 0);
    m_title = new EntrySheetTitle(QString(), QString(), m_center);
    m_switch = new EntrySheetSwitch({{int(Mode::transfer), localize(u"cards.transferButton"), {}},
                                     {int(Mode::exchange), localize(u"cards.exchange"), {}}},
                                    int(m_form.isExchange(inputs()) ? Mode::exchange : Mode::transfer), false, true, m_center);
    m_switch->setObjectName(QStringLiteral("modeSwitch"));
    c->addWidget(m_title, 0, Qt::AlignCenter);
    c->addWidget(m_switch, 0, Qt::AlignCenter);
    setCenter(m_center);
    connect(m_switch, &EntrySheetSwitch::optionSelected, this, [this](const QVariant& v) { selectMode(Mode(v.toInt())); });

    m_amount = new EntryHeroAmount(QStringLiteral("0"), this);
    m_amount->setObjectName(QStringLiteral("amountField"));
    addContent(m_amount);
    setFirstFocus(m_amount->field());
    connect(m_amount, &EntryHeroAmount::textChanged, this, [this](const QString& t) { setAmountText(t); });
    m_balance = new ui::KitLabel(QString(), 13, FontWeight::regular, DesignTokens::inkTertiary(), this);
    m_balance->setObjectName(QStringLiteral("fromBalance"));
    m_balance->setAlignment(Qt::AlignCenter);
    m_balance->setMinimumScale(0.8);
    addContent(m_balance);
    m_body = new QWidget(this);
    auto* b = new QVBoxLayout(m_body);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(T::spacing::block);
    addContent(m_body);
    m_issue = new EntryIssueLine(this);
    addContent(m_issue);
    addContent(new EntryHint(localize(u"cards.transferNotSpending"), Qt::AlignHCenter, this));
    connect(this, &EntrySheet::saveRequested, this, [this] { save(); });
    // The cached balance depends on the rates and the document, so it is dropped before refresh()
    // reads it; otherwise the old figure would stay until the paying card changed.
    followCurrencyInputs(this, m_context, [this] {
        m_fromBalance.reset();
        refresh();
    });
    // Comes last because it ends in refresh(), which writes to the title, switch, amount, balance
    // and issue line without null checks.
    rebuild();
}

// Gathers what the form needs to answer a question, built anew at each call so that no answer
// rests on an old document. Without a loaded document the lines stay empty and the offered cards
// are the ones passed to the constructor.
model::cards::TransferForm::Inputs DebitTransferSheet::inputs() const
{
    model::cards::TransferForm::Inputs in;
    if (m_context.store && m_context.store->state()) in.lines = m_context.store->state()->creditLines;
    // The offered cards as the document holds them now.
    for (model::CreditLine l : m_offered) {
        // The loop works on a copy of the offered card and replaces it with the document's card of
        // the same id. A card no longer in the document keeps the copy the sheet was opened with,
        // so the order and number of offered cards do not change.
        for (const model::CreditLine& d : in.lines)
            if (d.id == l.id) l = d;
        in.offered.append(l);
    }
    in.displayCode = currency::displayCurrencyCode();
    in.displayRate = currency::displayRate();
    in.isTopUp = m_isTopUp;
    return in;
}

// Replaces the rows whose presence or options depend on the form: the two pickers, the exchange
// group, the fee and the tokens. The hero amount, balance and issue line lie outside m_body and
// survive. It can run from a signal of a row it is replacing, such as the fee chip's click, so the
// old items go through retireLayoutItems() instead of being deleted on the spot.
void DebitTransferSheet::rebuild()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    ui::retireLayoutItems(layout);
    m_swap = nullptr;
    const auto in = inputs();
    // Money moves from one card to another: "To" offers every card but the one it comes from (an
    // only card stays, with the line below saying why nothing can move yet).
    QList<EntryPickerRow::Option> options;
    QList<EntryPickerRow::Option> destinations;
    for (const model::CreditLine& l : in.offered) {
        options.append({l.id, model::displayName(l)});
        // With cards A, B and C and A paying, "To" lists B and C. With A alone it lists A, so the
        // picker is not empty.
        if (l.id != m_form.fromId || in.offered.size() < 2) destinations.append({l.id, model::displayName(l)});
    }
    auto* ends = new EntryGroup(std::nullopt, m_body);
    auto* from = new EntryPickerRow(localize(u"cards.from"), options, m_form.fromId, QStringLiteral("arrow.up.right"), ends);
    from->setObjectName(QStringLiteral("fromPicker"));
    auto* to = new EntryPickerRow(localize(u"cards.to"), destinations, m_form.toId, QStringLiteral("arrow.down.left"), ends);
    to->setObjectName(QStringLiteral("toPicker"));
    ends->addRow(from);
    ends->addRow(to);
    connect(from, &EntryPickerRow::selectionWritten, this, [this](const QVariant& v) { setFrom(v.toString()); });
    connect(to, &EntryPickerRow::selectionWritten, this, [this](const QVariant& v) { setTo(v.toString()); });
    layout->addWidget(ends);
    // The button is a child of the group but not one of its rows, so the group's layout does not
    // position it. placeSwap() does that, and the event filter repeats it when the group's
    // geometry changes.
    auto* swap = new TransferSwapButton(ends);
    connect(swap, &QAbstractButton::clicked, this, &DebitTransferSheet::swapEnds);
    m_swap = swap;
    ends->installEventFilter(this);
    placeSwap();

    // Cleared before the exchange rows are considered, because refresh() takes a null pointer to
    // mean that the row is not there. Left alone, they would still point to the retired rows after
    // an exchange turns into a transfer.
    m_received = nullptr;
    m_daily = m_own = m_cost = nullptr;
    if (m_form.isExchange(in)) {
        auto* group = new EntryGroup(std::nullopt, m_body);
        m_received = new EntryMoneyRow(localize(u"cards.received"), QStringLiteral("0"),
                                       currencySymbolText(m_form.toCurrency(in)).value_or(QString()), {}, false, group);
        m_received->setObjectName(QStringLiteral("receivedRow"));
        // Filled before the signal is connected, so restoring the text after a rebuild does not
        // pass for typing and set receivedEdited.
        m_received->setText(m_form.receivedText);
        connect(m_received, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setReceivedText(t); });
        group->addRow(m_received);
        // Adds a row with an empty value label and stores the label in the member passed by
        // reference; refresh() fills in the text later.
        auto rateRow = [&](const char16_t* key, ui::KitLabel*& value) {
            auto* row = new EntryRow(localize(key), {}, false, group);
            value = new ui::KitLabel(QString(), 14.5, FontWeight::regular, DesignTokens::inkSecondary(), row);
            value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            row->setTrailing(value);
            group->addRow(row);
        };
        rateRow(u"currency.dailyRate", m_daily);
        rateRow(u"currency.yourRate", m_own);
        rateRow(u"cards.exchangeCost", m_cost);
        m_cost->setObjectName(QStringLiteral("exchangeCost"));
        layout->addWidget(group);
    }
    if (m_form.showsFee) {
        auto* group = new EntryGroup(std::nullopt, m_body);
        auto* fee = new EntryMoneyRow(localize(u"transactions.adminFee"), QStringLiteral("0"),
                                      currencySymbolText(m_form.amountCurrency(in)).value_or(QString()), {}, true, group);
        fee->setObjectName(QStringLiteral("feeRow"));
        fee->setText(m_form.feeText);
        connect(fee, &EntryMoneyRow::textChanged, this, [this](const QString& t) { setFeeText(t); });
        // Removing the row also clears its text, because save() reads feeText without looking at
        // showsFee. A fee left in the form would be sent although no row shows it.
        connect(fee, &EntryRow::removeRequested, this, [this] {
            m_form.showsFee = false;
            m_form.feeText.clear();
            rebuild();
        });
        group->addRow(fee);
        layout->addWidget(group);
    }
    // The day of the move, and the offer of a fee while there is none.
    auto* tokens = new EntryTokens(true, m_body);
    tokens->setMinimumHeight(1);  // its lines at the width it gets, not every token stacked
    tokens->setObjectName(QStringLiteral("transferTokens"));
    auto* day = new EntryDateToken(m_form.date, tokens);
    day->setObjectName(QStringLiteral("dateToken"));
    connect(day, &EntryDateToken::dateChanged, this, [this](const QDate& date) { setDate(date); });
    tokens->addWidget(day);
    if (!m_form.showsFee) {
        auto* chip = new EntryExtraChip(localize(u"transactions.adminFee"), QStringLiteral("plus"), tokens);
        chip->setObjectName(QStringLiteral("feeChip"));
        connect(chip, &QAbstractButton::clicked, this, [this] {
            m_form.showsFee = true;
            rebuild();
        });
        tokens->addWidget(chip);
    }
    layout->addWidget(tokens);
    refresh();
}

// Brings the widgets in line with the form without creating or removing rows. Setters call it
// after changing the form, and it may run with or without the exchange rows.
void DebitTransferSheet::refresh()
{
    const auto in = inputs();
    const auto rates = m_context.rates();
    m_title->setTitle(titleText());
    // The title and the mode switch share the centre of the header, and exactly one of them is
    // shown.
    const bool modes = m_form.showsModeSwitch(in);
    m_switch->setVisible(modes);
    m_title->setVisible(!modes);
    const int mode = int(m_form.isExchange(in) ? Mode::exchange : Mode::transfer);
    if (m_switch->selection().toInt() != mode) m_switch->setSelection(mode);
    setSaveLabel(localize(m_form.saveKey(in)));
    m_amount->setPrefix(currencySymbolText(m_form.amountCurrency(in)).value_or(QString()));
    // Writing the field can come back through textChanged into setAmountText(). The comparison
    // here and the early return there keep the two from calling each other in circles, and text
    // the user is typing is not written over with itself.
    if (m_amount->text() != m_form.amountText) m_amount->setText(m_form.amountText);
    const std::optional<QString> endsIssue = m_form.endsIssue();
    // The balance line needs a valid pair of ends and a paying card that can be found; otherwise
    // it is blanked. Amount and fee are both taken off in the base currency: 500 less 120 and a
    // fee of 5 leaves 375. With an amount of 600 the result is -105, so the shortage note is added
    // and the line changes colour. An amount with no base value counts as 0.
    if (const model::CreditLine* from = endsIssue ? nullptr : m_form.card(in, m_form.fromId)) {
        const double before = fromBalance();
        const double after = before - m_form.amountBase(in, rates).value_or(0) - m_form.feeBase(in, rates);
        const currency::CardCurrency cc{from->currency};
        QString text = localize(u"cards.payFromBalance", {{u"from", cc.formatAmount(before)}, {u"to", cc.formatAmount(after)}});
        if (after < 0) text += QStringLiteral(" · ") + localize(u"cards.payFromNotEnough");
        m_balance->setText(text);
        m_balance->setColor(after < 0 ? DesignTokens::negative() : DesignTokens::inkTertiary());
    } else {
        m_balance->setText(QString());
    }
    if (m_received && m_received->text() != m_form.receivedText) {
        // The computed amount is written with signals blocked, so it does not arrive in
        // setReceivedText() as something the user typed.
        const QSignalBlocker block(m_received);
        m_received->setText(m_form.receivedText);
    }
    // These labels exist only for an exchange. The user's own rate and the cost show a dash while
    // there is no value for them; the daily rate is left blank.
    if (m_daily) m_daily->setText(m_form.dailyRateText(in, rates).value_or(QString()));
    if (m_own) m_own->setText(m_form.ownRateText(in, rates).value_or(QStringLiteral("–")));
    if (m_cost) m_cost->setText(costText().value_or(QStringLiteral("–")));
    // A problem with the two ends comes before one with the amount, so a single issue is shown at
    // a time.
    m_issue->setIssue(endsIssue ? endsIssue : m_form.amountIssue(in, rates));
    setCanSave(m_form.canSave(in, rates));
}

// Keeps one balance together with the card id it belongs to. A change of paying card is noticed by
// the id and needs no reset, while new rates or a new document need the reset made in the
// constructor's callback. A card that cannot be found gives 0.
double DebitTransferSheet::fromBalance()
{
    if (!m_fromBalance || m_fromBalance->first != m_form.fromId) {
        const auto in = inputs();
        const model::CreditLine* from = m_form.card(in, m_form.fromId);
        m_fromBalance = std::pair(m_form.fromId, from ? model::cards::balanceWithoutFigure(*from, m_context.rates()) : 0.0);
    }
    return m_fromBalance->second;
}

QString DebitTransferSheet::titleText() const { return localize(m_form.titleKey(inputs())); }

std::optional<QString> DebitTransferSheet::costText() const { return m_form.exchangeCostText(inputs(), m_context.rates()); }

void DebitTransferSheet::setFrom(const QString& id)
{
    // Taking the card the money went to as its source turns the transfer round.
    if (id == m_form.toId && id != m_form.fromId) {
        swapEnds();
        return;
    }
    m_form.fromId = id;
    // Another paying card can change what the amount is worth at the other end, so the received
    // text is brought up to date before the rows are built from it.
    m_form.refreshReceived(inputs(), m_context.rates());
    // "To" offers every card but this one now.
    rebuild();
    refresh();
}

void DebitTransferSheet::setTo(const QString& id)
{
    // The mode is read before the form changes and compared afterwards, since the new card may
    // turn a transfer into an exchange or back. Only such a turn calls for a rebuild here;
    // otherwise the present rows stay.
    const bool wasExchange = m_form.isExchange(inputs());
    m_form.setTo(inputs(), id, m_context.rates());
    if (wasExchange != m_form.isExchange(inputs())) rebuild();
    refresh();
}

void DebitTransferSheet::swapEnds()
{
    // The old source is kept because the next line overwrites it. The form's setTo() runs after
    // that, so it works with the new paying card and not with the old pair.
    const QString from = m_form.fromId;
    m_form.fromId = m_form.toId;
    m_form.setTo(inputs(), from, m_context.rates());
    // The pickers show the new ends; the exchange rows come or go with the pair.
    rebuild();
    refresh();
}

// Finds the "To" row by the object name given in rebuild(), so the two names must match. The row's
// top is mapped into the group's coordinates and the button is centred on it: in a group 400 wide
// with the row at y 52, a 36 by 36 button goes to (182, 34). Raising it keeps the rows from
// covering it.
void DebitTransferSheet::placeSwap()
{
    if (!m_swap) return;
    QWidget* ends = m_swap->parentWidget();
    const auto* to = ends->findChild<QWidget*>(QStringLiteral("toPicker"));
    if (!to) return;
    // Centred across the line between the two ends.
    const int y = ends->mapFrom(to->parentWidget(), to->geometry().topLeft()).y();
    m_swap->move((ends->width() - m_swap->width()) / 2, y - m_swap->height() / 2);
    m_swap->raise();
}

// The group has no final geometry when rebuild() first places the button, so it is placed again on
// resize, layout request and show. The event still goes on to the base class and is not swallowed.
bool DebitTransferSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (m_swap && watched == m_swap->parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        placeSwap();
    return EntrySheet::eventFilter(watched, event);
}

void DebitTransferSheet::setAmountText(const QString& text)
{
    if (text == m_form.amountText) return;
    m_form.amountText = text;
    m_form.refreshReceived(inputs(), m_context.rates());
    refresh();
}

// Marks the received amount as the user's own and, unlike setAmountText(), does not call
// refreshReceived() over it. Unchanged text returns before the mark is set.
void DebitTransferSheet::setReceivedText(const QString& text)
{
    if (text == m_form.receivedText) return;
    m_form.receivedText = text;
    m_form.receivedEdited = true;
    refresh();
}

void DebitTransferSheet::setFeeText(const QString& text)
{
    // No check for equal text is needed, since refresh() does not write to the fee row and so
    // cannot set off this signal again.
    m_form.feeText = text;
    refresh();
}

void DebitTransferSheet::setDate(const QDate& date)
{
    // An invalid date leaves the last good one in place. The token is written only when it shows
    // another day, which lets callers other than the token set the date without an endless
    // exchange of signals.
    if (!date.isValid() || date == m_form.date) return;
    m_form.date = date;
    if (auto* token = findChild<EntryDateToken*>(QStringLiteral("dateToken")); token && token->date() != date)
        token->setDate(date);
}

// The form decides what the chosen mode means for the pair of cards, so isExchange() is asked
// again afterwards instead of being inferred from the mode.
void DebitTransferSheet::selectMode(Mode mode)
{
    const bool wasExchange = m_form.isExchange(inputs());
    m_form.selectMode(inputs(), mode, m_context.rates());
    if (wasExchange != m_form.isExchange(inputs())) rebuild();
    refresh();
}

// Returns false without starting when the form cannot be saved, a save is already running or there
// is no app context. The signal handler drops the returned task; a QCoro task starts at once and
// runs on without it.
QCoro::Task<bool> DebitTransferSheet::save()
{
    const auto in = inputs();
    if (!m_form.canSave(in, m_context.rates()) || isSaving()) co_return false;
    QPointer<DebitTransferSheet> self(this);
    app::AreaContext* model = m_context.app;
    // Checked before setSaving(true), because returning after it would leave the sheet marked as
    // saving.
    if (!model) co_return false;
    setSaving(true);
    const double amount = model::cards::TransferForm::plain(m_form.amountText);
    const double fee = model::cards::TransferForm::plain(m_form.feeText);
    const double received = m_form.receivedNumber(in);
    auto moving = model->cards().transferBetweenCards(m_form.fromId, m_form.toId, m_form.date, amount, fee, received);
    const bool ok = co_await std::move(moving);
    // The sheet may be destroyed while the transfer is awaited, and the coroutine goes on
    // regardless. No member may be touched after the await until this check has passed. On failure
    // the sheet stays open with its entries and can be saved again.
    if (!self) co_return ok;
    setSaving(false);
    if (ok) accept();
    co_return ok;
}

}  // namespace pennrook::features

#include "moc_DebitTransferSheet.cpp"
