#pragma once

#include "model/calendar/Clock.h"
#include "model/document/CreditLine.h"
#include "model/document/Installment.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {

// The value operations on a card or account line and its transactions. Each returns a new value;
// the caller stores it back into the document.
//
// Balance figures are in the base currency. A line with a currency of its own is valued at today's
// rate of that currency (see `totalAtCurrentRate`); the figures that need rates take a snapshot of
// them, and the overloads without one copy the shared rates once.
//
// Shared limit groups: the lines whose `sharedLimitGroupId` is present and equal share one balance
// and one limit; a line without it is a group of its own.

// [bankName, productName] without empty parts, joined with one space.
QString displayName(const CreditLine& line);
bool isCashWallet(const CreditLine& line);
// The stored raw name of a line type ("credit_card", ...).
QString rawTypeName(CreditLineType type);

// `periods` with `key` present once (paid) or not at all (unpaid); the others keep their order.
QList<QString> settingPeriod(QList<QString> periods, const QString& key, bool paid);
// A copy whose statement period `periodKey` is marked paid (added once) or unpaid (every copy
// removed). `paidPeriods` is always present afterwards.
CreditLine settingPeriodPaid(const CreditLine& line, bool paid, const QString& periodKey);
// ---- Whether a card's statement is paid ------------------------------------------------------------
// A card's statement is named by the day key of its due date: the next due date on or after today on
// the line's due day (clamped to the month's length). That is the statement the user pays now and
// every screen counts down to; once its due day has passed, the name moves on to next month's due
// date, which starts out unpaid. Marking a statement paid (by hand, with a payment or from a
// reminder) writes this key into `paidPeriods`, and everything that asks whether the card still has
// to be paid looks for it: the inspector and the wallet, the upcoming dues, the reminders built from
// them and the desktop widget. A key of the period before (the latest due date on or before today)
// would let a statement paid ahead of its due day be asked for again on that very day.
QDate statementDueDate(const CreditLine& line, const calendar::Clock& clock = calendar::Clock::system());
// The key of the line's current statement: the day key of `statementDueDate`.
QString statementKey(const CreditLine& line, const calendar::Clock& clock = calendar::Clock::system());
bool isStatementPaid(const CreditLine& line, const calendar::Clock& clock = calendar::Clock::system());
// One payment settles a whole shared limit: when the statement paid is the one due on `due`, a
// member of the group has paid with it its own statement due on or before that day (the latest
// date on its due day), which is due now or overdue. A member's statement due after `due` has not
// closed yet, and nobody has paid it.
QString memberStatementKey(const CreditLine& member, QDate due);

// A copy in which category `from` reads `to`: on transactions and in the programmes' category lists
// (which then drop repeated entries, first occurrences kept).
CreditLine renamingCategory(const CreditLine& line, const QString& from, const QString& to);

// Day `day` (clamped to the month) of the month `monthOffset` months after `base`'s month.
std::optional<QDate> statementDateInMonth(qint64 day, QDate base, qint64 monthOffset);
// The day key of the last day whose purchases count as billed on `today`, or nothing when every
// purchase counts as billed at once.
std::optional<QString> statementCutoff(const CreditLine& line, QDate today);
// Whether a purchase on a credit card has not been billed yet, given the cut-off of its line.
bool isUnbilled(const Transaction& transaction, const CreditLine& line, const std::optional<QString>& cutoff);

// Members of a line's group among `lines` (the line itself only when it is among them).
QList<const CreditLine*> groupMembers(const CreditLine& line, const QList<CreditLine>& lines);

// ---- Figures that value transactions at today's rates --------------------------------------------

// The amount of a transaction in the line's own currency (its base amount for a line without one).
double amountInCardCurrency(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates);
// The line's limit in its own currency (`currencyLimit`, else `totalLimit` converted at the rate of
// the line's creation day).
double limitInCardCurrency(const CreditLine& line, const pennrook::currency::FxRates& rates);
// The transaction with `currencyAmount` filled in at the rate of its day, when the line has a
// currency and the transaction has none yet.
Transaction fillCurrencyAmount(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates);
// The base-currency total of transactions of the line (its own when none are given), with
// foreign-currency amounts valued at today's rate.
double totalAtCurrentRate(const CreditLine& line, const pennrook::currency::FxRates& rates);
double totalAtCurrentRate(const CreditLine& line, const TransactionList& transactions, const pennrook::currency::FxRates& rates);
// The same over the line's own transactions that `include` accepts, without copying them.
double totalAtCurrentRate(const CreditLine& line, const pennrook::currency::FxRates& rates,
                          const std::function<bool(const Transaction&)>& include);

// The line's limit in the base currency at today's rate: for a line with its own currency, its
// limit in that currency times today's rate (the stored `totalLimit` when no rate is known). For a
// debit line this is its opening balance.
double baseLimit(const CreditLine& line, const pennrook::currency::FxRates& rates);

// A copy with `transaction` put first, its amount in the line's currency filled in.
CreditLine addingTransaction(const CreditLine& line, const Transaction& transaction, const pennrook::currency::FxRates& rates);
// What the current statement asks for: the group's transactions up to the statement's closing day
// (all of them without a statement day). Below 0 reads 0 except on a credit card.
double statementBalance(const CreditLine& line, const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates,
                        const calendar::Clock& clock = calendar::Clock::system());
// The group's whole balance, with the same sign rule.
double groupBalance(const CreditLine& line, const QList<CreditLine>& lines, const pennrook::currency::FxRates& rates);
// The group balance plus what installment plans charged to the group still owe.
double usedLimit(const CreditLine& line, const QList<CreditLine>& lines, const QList<Installment>& installments,
                 const pennrook::currency::FxRates& rates);
// The line's own transactions (no group, no sign rule) plus its installment plans.
double usedWithInstallments(const CreditLine& line, const QList<Installment>& installments, const pennrook::currency::FxRates& rates);

struct WaiverProgress {
    double spent = 0;
    double threshold = 0;
    double percent = 0;  // spent / threshold, at most 1
    bool operator==(const WaiverProgress&) const = default;
};
// Whether the line has an annual fee waiver to follow: a threshold above 0 and the day its period
// began.
bool hasAnnualFeeWaiver(const CreditLine& line);
// Spending since the waiver period began against the threshold that waives the annual fee; none
// without a waiver.
std::optional<WaiverProgress> annualFeeWaiverProgress(const CreditLine& line, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model
