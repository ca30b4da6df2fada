/*
 * Works out the starting ends, derived texts and save check of a sheet that moves money between
 * two cards. `open` picks the ends from the offered cards, and from then on the currencies of
 * those ends, not a stored mode, decide between transfer and exchange. The form keeps just ids,
 * typed text, flags and a date; inputs and rates are passed in again on each call. The received
 * text is the one derived value that is stored, so `refreshReceived` has to run after the amount,
 * an end or a rate changes. Exchange rates are read as base units per unit of a currency.
 */
#include "model/cards/TransferForm.h"

#include "model/cards/CardSheetForms.h"

#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "currency/TypedMoney.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <cmath>

namespace pennrook::model::cards {

namespace {

// The match is exact, so the code must already be in upper case, as `toCurrency` returns it.
bool zeroDecimal(const QString& code)
{
    static const QStringList codes{QStringLiteral("IDR"), QStringLiteral("JPY"), QStringLiteral("KRW"), QStringLiteral("VND"),
                                   QStringLiteral("CLP"), QStringLiteral("ISK"), QStringLiteral("UGX"), QStringLiteral("PYG"),
                                   QStringLiteral("HUF"), QStringLiteral("TWD")};
    return codes.contains(code);
}

// Looks in the offered cards, while `card` looks in all the document's lines. The pointer leads
// into `in` and lives no longer than it.
const CreditLine* offeredCard(const TransferForm::Inputs& in, const QString& id)
{
    for (const CreditLine& l : in.offered)
        if (l.id == id) return &l;
    return nullptr;
}

}  // namespace

QString unitRateText(double x, const QString& xCode, double y, const QString& yCode)
{
    // Written as negated comparisons so that NaN is turned away too; `x <= 0` would let it
    // through.
    if (!(x > 0) || !(y > 0)) return {};
    // With x = 1 for IDR and y = 16000 for USD, y / x is 16000, so USD goes on the left and the
    // ratio is 16000. Dividing the dearer by the cheaper keeps the ratio at 1 or above; equal
    // values put y on the left.
    const bool yDearer = y / x >= 1;
    const double ratio = yDearer ? y / x : x / y;
    return pennrook::currency::currencySymbol(yDearer ? yCode : xCode) + QStringLiteral("1 = ") +
           pennrook::currency::currencySymbol(yDearer ? xCode : yCode) + pennrook::currency::formatAmountNumber(ratio, ratio >= 1000 ? 0 : 2);
}

double TransferForm::plain(const QString& text, const QString& code)
{
    const auto v = readPlainNumber(text, pennrook::currency::moneyRule(code));
    // Text that does not read and a value that is not finite both become 0, which is why callers
    // test for `> 0` before they use the figure.
    return v && std::isfinite(*v) ? *v : 0;
}

double TransferForm::plain(const QString& text)
{
    const auto v = readPlainNumber(text, locale::AmountRule::nonNegative());
    return v && std::isfinite(*v) ? *v : 0;
}

TransferForm TransferForm::open(const Inputs& in, const std::optional<QString>& transferFromId,
                                const std::optional<QString>& exchangeIntoId, const std::optional<QString>& topUpIntoId)
{
    TransferForm f;
    auto others = [&](const QString& id) {
        QList<const CreditLine*> out;
        for (const CreditLine& l : in.offered)
            if (l.id != id) out.append(&l);
        return out;
    };
    // An exchange preset wins over a transfer preset, and that over a top-up. An id that is not
    // among the offered cards falls through to the next case.
    if (exchangeIntoId && offeredCard(in, *exchangeIntoId)) {
        const CreditLine& e = *offeredCard(in, *exchangeIntoId);
        const QString mine = f.currencyOf(in, e);
        const CreditLine* pick = nullptr;
        // Prefers a source in the display currency, then the first card in any other foreign
        // currency. For a USD target with IDR on display and EUR, IDR offered, the IDR card is
        // picked although EUR comes first. With no candidate both ends are the same card, which
        // `endsIssue` reports.
        for (const CreditLine* o : others(e.id))
            if (f.currencyOf(in, *o) != mine && !pick && f.currencyOf(in, *o) == in.displayCode.toUpper()) pick = o;
        for (const CreditLine* o : others(e.id))
            if (!pick && f.currencyOf(in, *o) != mine) pick = o;
        f.fromId = pick ? pick->id : e.id;
        f.toId = e.id;
    } else if (transferFromId && offeredCard(in, *transferFromId)) {
        const CreditLine& from = *offeredCard(in, *transferFromId);
        const auto o = others(from.id);
        f.fromId = from.id;
        f.toId = from.id;  // no asset ends are offered, so an only card has nowhere to go yet
        // `toId` still equal to the source means nothing is chosen yet, so the first card of the
        // same currency wins and later ones are passed over. `others` leaves the source out, so
        // the mark cannot be mistaken for a choice.
        for (const CreditLine* c : o)
            if (f.toId == from.id && f.currencyOf(in, *c) == f.currencyOf(in, from)) f.toId = c->id;
        if (f.toId == from.id && !o.isEmpty()) f.toId = o.first()->id;
    } else if (topUpIntoId) {
        f.toId = *topUpIntoId;
        const auto o = others(*topUpIntoId);
        f.fromId = o.isEmpty() ? *topUpIntoId : o.first()->id;
    } else {
        f.fromId = in.offered.isEmpty() ? QString() : in.offered.first().id;
        // With a single offered card the target stays empty rather than repeating the source, so
        // `endsIssue` is silent and `canSave` refuses because no card is found.
        f.toId = in.offered.size() >= 2 ? in.offered[1].id : QString();
    }
    return f;
}

const CreditLine* TransferForm::card(const Inputs& in, const QString& id) const
{
    // An empty id stands for an end not chosen and must not match a line.
    for (const CreditLine& l : in.lines)
        if (l.id == id && !id.isEmpty()) return &l;
    return nullptr;
}

QString TransferForm::currencyOf(const Inputs& in, const CreditLine& line) const
{
    // Both sources are put in upper case, since the codes are compared as plain strings elsewhere.
    return line.currency ? line.currency->toUpper() : in.displayCode.toUpper();
}

QString TransferForm::amountCurrency(const Inputs& in) const
{
    if (const CreditLine* f = card(in, fromId)) return currencyOf(in, *f);
    if (const CreditLine* t = card(in, toId)) return currencyOf(in, *t);
    return in.displayCode.toUpper();
}

QString TransferForm::toCurrency(const Inputs& in) const
{
    const CreditLine* t = card(in, toId);
    return t ? currencyOf(in, *t) : in.displayCode.toUpper();
}

bool TransferForm::isExchange(const Inputs& in) const
{
    // A missing end makes this false, so a half-filled form is treated as a transfer.
    return card(in, fromId) && card(in, toId) && amountCurrency(in) != toCurrency(in);
}

double TransferForm::amountRate(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const QString code = amountCurrency(in);
    // The stored rate is turned round: 16000 base units per USD gives 0.0000625 USD per base unit.
    // Without a positive rate the display rate is used, and 1 if that is not positive either.
    if (code != in.displayCode.toUpper())
        if (const auto r = rates.currentRate(code); r && *r > 0) return 1.0 / *r;
    return in.displayRate > 0 ? in.displayRate : 1.0;
}

std::optional<double> TransferForm::amountBase(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    return readAmount(amountText, amountRate(in, rates), pennrook::currency::moneyRule(amountCurrency(in)));
}

double TransferForm::feeBase(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    // The fee is typed in the paying card's currency, hence the amount's rate and rule. A fee that
    // does not read counts as 0 here; `amountIssue` is what reports it.
    return readAmount(feeText, amountRate(in, rates), pennrook::currency::moneyRule(amountCurrency(in))).value_or(0);
}

double TransferForm::receivedNumber(const Inputs& in) const
{
    // In a transfer the typed amount arrives whole; the fee is not taken off it.
    return isExchange(in) ? plain(receivedText, toCurrency(in)) : plain(amountText, amountCurrency(in));
}

std::optional<QString> TransferForm::endsIssue() const
{
    if (fromId.isEmpty() || fromId != toId) return std::nullopt;
    return locale::localize(u"cards.pickTwoDifferentCards");
}

std::optional<QString> TransferForm::amountIssue(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const auto amountRule = pennrook::currency::moneyRule(amountCurrency(in));
    if (auto issue = locale::amountIssueMessage(locale::readTypedAmount(amountText, amountRate(in, rates), amountRule), amountRule))
        return issue;
    // Received text is checked for an exchange alone, so text left over from one cannot block a
    // transfer. It is read without a rate because it stays in its own currency.
    if (isExchange(in)) {
        const auto receivedRule = pennrook::currency::moneyRule(toCurrency(in));
        if (auto issue = locale::amountIssueMessage(locale::readTypedAmount(receivedText, receivedRule), receivedRule))
            return issue;
    }
    return locale::amountIssueMessage(locale::readTypedAmount(feeText, amountRate(in, rates), amountRule), amountRule);
}

void TransferForm::refreshReceived(const Inputs& in, const pennrook::currency::FxRates& rates)
{
    // A figure the user typed is kept until `setTo` drops the flag.
    if (!isExchange(in) || receivedEdited) return;
    const double a = plain(amountText, amountCurrency(in));
    const auto rf = rates.currentRate(amountCurrency(in));
    const auto rt = rates.currentRate(toCurrency(in));
    // The text is cleared so that a conversion of an earlier amount does not stay on show.
    if (!(std::isfinite(a) && a > 0) || !rf || !rt || !(*rt > 0)) {
        receivedText.clear();
        return;
    }
    // Goes through the base currency: 100 USD at 16000 into EUR at 17500 is 1,600,000 / 17500, or
    // 91.43.
    const double v = a * *rf / *rt;
    QString text = pennrook::currency::formatAmountNumber(v, zeroDecimal(toCurrency(in)) ? 0 : 2);
    // Takes out the grouping commas, so `groupAmountInput` starts from an ungrouped number.
    text.remove(u',');
    receivedText = locale::groupAmountInput(text);
}

void TransferForm::setTo(const Inputs& in, const QString& id, const pennrook::currency::FxRates& rates)
{
    toId = id;
    // Must come before the refresh, which returns early while the flag is set and would leave a
    // figure meant for the former target.
    receivedEdited = false;
    refreshReceived(in, rates);
}

std::optional<QString> TransferForm::dailyRateText(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    if (!isExchange(in)) return std::nullopt;
    const auto rf = rates.currentRate(amountCurrency(in));
    const auto rt = rates.currentRate(toCurrency(in));
    if (!rf || !rt) return std::nullopt;
    return unitRateText(*rf, amountCurrency(in), *rt, toCurrency(in));
}

std::optional<QString> TransferForm::ownRateText(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    // A value here proves that this is an exchange and that both rates exist, which lets `*rt` be
    // read below without a check.
    if (!dailyRateText(in, rates)) return std::nullopt;
    const double a = plain(amountText, amountCurrency(in));
    const double received = receivedNumber(in);
    const auto rt = rates.currentRate(toCurrency(in));
    if (!(a > 0) || !(received > 0)) return std::nullopt;
    // Values one paid unit by what arrived: 1,550,000 IDR at rate 1 for 100 USD gives 15500, shown
    // as 1 USD = 15,500 IDR.
    const double u = received * *rt / a;
    return unitRateText(u, amountCurrency(in), *rt, toCurrency(in));
}

std::optional<QString> TransferForm::exchangeCostText(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    if (!dailyRateText(in, rates)) return std::nullopt;
    const double a = plain(amountText, amountCurrency(in));
    const double received = receivedNumber(in);
    if (!(a > 0) || !(received > 0)) return std::nullopt;
    const auto rf = rates.currentRate(amountCurrency(in));
    const auto rt = rates.currentRate(toCurrency(in));
    if (!rf || !rt || !(*rt > 0)) return std::nullopt;
    const double expected = a * *rf / *rt;
    if (!(expected > 0)) return std::nullopt;
    double shortfall = expected - received;
    const double share = shortfall / expected;
    // If 1,600,000 was expected and 1,550,000 arrived, the shortfall is 50,000 and the share
    // 0.03125, printed as 3.1%. A gain makes the share negative, so this test drops it as well.
    if (share < 0.0005) return std::nullopt;
    const QString main = rates.main.toUpper();
    // The shortfall is in the receiving currency until here. 3 EUR at 17500 with USD at 16000 as
    // main becomes 3.28 USD.
    if (toCurrency(in) != main) {
        const auto rm = rates.currentRate(main);
        if (!rm || !(*rm > 0)) return std::nullopt;
        shortfall = shortfall * *rt / *rm;
    }
    return pennrook::currency::formatNativeMoney(main, shortfall) + QStringLiteral(" · ") +
           pennrook::currency::formatAmountNumber(share * 100, 1) + u'%';
}

bool TransferForm::canSave(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const auto amount = amountBase(in, rates);
    if (!amount || !std::isfinite(*amount) || !(*amount > 0)) return false;
    if (amountIssue(in, rates)) return false;
    if (fromId == toId) return false;
    // Both ends must be offered and also be in the document's lines, since currencies are looked
    // up through the lines.
    if (!offeredCard(in, fromId) || !offeredCard(in, toId) || !card(in, fromId) || !card(in, toId)) return false;
    return !isExchange(in) || receivedNumber(in) > 0;
}

bool TransferForm::showsModeSwitch(const Inputs& in) const
{
    if (in.isTopUp || !card(in, fromId) || !card(in, toId)) return false;
    QSet<QString> codes;
    // A set, so several cards in one currency count once; the switch needs a second currency to
    // switch to.
    for (const CreditLine& l : in.offered) codes.insert(currencyOf(in, l));
    return codes.size() > 1;
}

void TransferForm::selectMode(const Inputs& in, Mode mode, const pennrook::currency::FxRates& rates)
{
    const CreditLine* from = card(in, fromId);
    if (!from) return;
    const QString mine = currencyOf(in, *from);
    const bool exchanging = isExchange(in);
    // The paying card stays and only the target moves, to the first offered card that fits. If
    // none fits, the form and so its mode stay as they were. Going through `setTo` also discards a
    // typed received figure.
    if (mode == Mode::transfer && exchanging) {
        for (const CreditLine& l : in.offered)
            if (l.id != from->id && currencyOf(in, l) == mine) return setTo(in, l.id, rates);
    } else if (mode == Mode::exchange && !exchanging) {
        for (const CreditLine& l : in.offered)
            if (l.id != from->id && currencyOf(in, l) != mine) return setTo(in, l.id, rates);
    }
}

QString TransferForm::titleKey(const Inputs& in) const
{
    // Tested first, so a top-up keeps its own title even when the two currencies differ.
    if (in.isTopUp) return QStringLiteral("cards.topUp");
    return isExchange(in) ? QStringLiteral("cards.exchange") : QStringLiteral("cards.transferBalanceTitle");
}

QString TransferForm::saveKey(const Inputs& in) const
{
    if (in.isTopUp) return QStringLiteral("cards.topUp");
    return isExchange(in) ? QStringLiteral("cards.exchange") : QStringLiteral("cards.transferButton");
}

}  // namespace pennrook::model::cards
