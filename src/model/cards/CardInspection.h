#pragma once

#include "locale/AppLanguage.h"
#include "model/rewards/MilesProgramOption.h"
#include "model/document/AppDataFwd.h"
#include "model/document/Asset.h"
#include "model/calendar/Clock.h"
#include "model/document/CreditLineFigures.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {
struct PointsProgram;
struct WaiverProgress;
}  // namespace pennrook::model

namespace pennrook::model::cards {

// The figures the card inspector shows for one line, worked out from the document so the view only
// places them. Amounts are in the base currency unless a name says otherwise.

// Charges of a credit card that no statement has billed yet, in the base currency. A charge dated
// on the cut-off day is billed; the next day's is not. A charge of a card in another currency
// counts at today's rate of that currency: its stored currency amount when it has one, else its
// amount at the rate of its own day; a charge whose day has no rate counts its stored amount, as
// does every charge while today's rate is unknown.
double unbilledAmount(const CreditLine& line, const pennrook::currency::FxRates& rates, const calendar::Clock& clock = calendar::Clock::system());

// The used share of a limit, 0 to 1; 0 for a limit of 0 or less and for a share that is no number.
double usedFraction(double used, double limit);
// The whole percent of a fraction, halves away from zero (the fraction taken as it is).
int percentOf(double fraction);

// The limit a credit line shows: the store's figure of it, else the line's own total.
double shownLimit(const CreditLine& line, const std::optional<CreditLineFigures::Figure>& figure);
// The part of a line's limit in use: the store's blocked amount; nothing for a debit line, whose
// figure is its balance, nor while the store has no figure for the line.
double usedLimit(const CreditLine& line, const std::optional<CreditLineFigures::Figure>& figure);

// Whether marking a statement paid first offers to pay it early: only while it still owes money.
bool offersPayEarly(double statementBalance);

// A debit line's balance when the store has no figure for it: its opening balance at today's rate
// of its currency (the stored limit while no rate is known) less its transactions at today's rate.
double balanceWithoutFigure(const CreditLine& line, const pennrook::currency::FxRates& rates);

// The document's debit lines for moving money: accounts first, then cash wallets, each in document
// order; and the same without the line `exceptId`.
QList<CreditLine> walletLines(const QList<CreditLine>& lines);
QList<CreditLine> otherWalletLines(const QList<CreditLine>& lines, const QString& exceptId);
// Whether another wallet holds a different currency than `line` (a line without its own currency
// counts in `displayCode`).
bool hasOtherCurrencyWallet(const CreditLine& line, const QList<CreditLine>& others, const QString& displayCode);
// Whether money can go somewhere from a wallet: another wallet, or an asset that is no bond or
// deposit.
bool canTransfer(const QList<CreditLine>& others, const QList<Asset>& assets);

// The first group named `id`, none without one.
std::optional<SharedLimitGroup> sharedGroup(const AppData* data, const std::optional<QString>& id);
// The lines of the line's shared group in document order (none without a group).
QList<CreditLine> groupMembers(const AppData* data, const CreditLine& line);
// Installment plans paid with the line, in document order.
QList<Installment> linkedInstallments(const AppData* data, const QString& lineId);
// Whether the inspector shows its details card for the line.
bool showsRewards(const CreditLine& line, const AppData* data);

// The line under the card's name: its kind, its last digits (not for cash) and, for a line that is
// not a credit card, the name of its own currency (the kind in `language`).
QString inspectorSubtitle(const CreditLine& line, locale::AppLanguage language);

// Where a card's payment stands: its next due date on or after today and the days to it, and
// whether that statement is marked paid. A due date that passed unpaid moves on to next month's, so
// the count is never below zero and the status stays amber: what was owed then is no measure of
// what is owed now, as a later purchase raises the balance and a payment may not be marked.
struct DueState {
    QDate dueDate;
    qint64 days = 0;  // from today to `dueDate`, 0 on the due day
    QString statementKey;
    bool paid = false;
    bool operator==(const DueState&) const = default;
};
DueState dueState(const CreditLine& line, const calendar::Clock& clock = calendar::Clock::system());
// The short badge of a due state: paid, due today or due in some days.
QString dueBadgeText(const DueState& state);

// The day of the cash wallet's last top-up: the latest money coming in, the later creation stamp
// first on the same day.
std::optional<QString> lastTopUpDate(const CreditLine& line);

// For a line in another currency than the display one: the amount in the display currency and the
// rate of one unit of the dearer currency, "Rp16,250,000 · $1 = Rp16,250". None when either rate is
// unknown or the currencies agree.
std::optional<QString> conversionNote(const CreditLine& line, double base, const pennrook::currency::FxRates& rates);

// What a points balance is worth in money at the programme's value of one point; none while the
// programme gives a point no value (or none above 0).
std::optional<double> pointsValue(const PointsProgram& program, double points);
// What is still to be spent before the annual fee is waived; 0 once the threshold is reached.
double waiverRemaining(const WaiverProgress& waiver);

// Points with "," grouping and one decimal only when not whole; "-" past 1e18 or for no number.
QString pointsText(double points);
// The waiver progress as a whole percent with "%", "0%" for nothing spent.
QString waiverPercentText(double fraction);

// The name of an airline or hotel programme a card's rewards move to, its id when unknown.
using ::pennrook::model::rewards::milesProgramName;

}  // namespace pennrook::model::cards
