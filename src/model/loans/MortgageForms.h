#pragma once

#include "model/document/Mortgage.h"
#include "model/document/SaveOverRecord.h"

#include "currency/MoneyText.h"
#include "locale/NumberText.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::model {

// What the mortgage sheets read from their fields, what they say about a field they cannot save,
// and what they save: the facts of a mortgage and an extra principal payment. Amount fields hold
// text in the display currency, rates percent and terms whole months, all read by the one reading
// of typed amounts.
namespace loans {

// How the fields read: money of the display currency never below zero, a rate from 0 to 100 percent,
// a term of 1 to 1,200 months.
locale::AmountRule mortgageAmountRule(const pennrook::currency::MoneyDisplay& display);
locale::AmountRule mortgageRateRule();
locale::AmountRule mortgageTermRule();
// A typed amount in the display currency as a base amount, or nothing.
std::optional<double> readMortgageAmount(const QString& text, const pennrook::currency::MoneyDisplay& display);
// A typed rate in percent, or nothing.
std::optional<double> readMortgageRate(const QString& text);
// A whole number of an optional sign and digits only, within 64 bits, or nothing.
std::optional<qint64> readMortgageWholeNumber(const QString& text);
// The text an amount field starts with for a stored amount: at the display rate, grouped with ",";
// empty for an amount that is not finite.
QString mortgageAmountText(double base, const pennrook::currency::MoneyDisplay& display);
// Names are kept without the spaces and tabs around them.
QString trimmedMortgageName(const QString& text);

// ---- The mortgage form ---------------------------------------------------------------------------

struct MortgageInput {
    QString propertyName;
    QString bankName;
    QString originalLoanText;
    QString remainingBalanceText;
    MortgagePaymentFrequency frequency = MortgagePaymentFrequency::monthly;
    QString monthlyText;
    QString weeklyText;
    QString interestText;
    QString tenorText;
    qint64 dueDay = 5;      // day of the month, for a monthly mortgage
    qint64 dueWeekday = 1;  // Monday = 1, for a weekly one
    std::optional<QString> paymentCreditLineId;
    // The mortgage the fields were filled from: an amount still showing its stored amount stands
    // for it exactly.
    std::optional<Mortgage> seed;
};

// The fields of a new mortgage (none) or of one being edited.
MortgageInput mortgageInput(const std::optional<Mortgage>& mortgage, const pennrook::currency::MoneyDisplay& display);
// Names given, a remaining balance, a term and a positive instalment of the chosen frequency, each
// as the fields take them; the original loan and the rate are optional but read when typed.
bool canSaveMortgage(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display);
// Once the installment is typed, the text key of the name the mortgage still lacks before it can be
// saved: the property's ("loans.enterPropertyName"), else the bank's ("loans.enterBank"); empty when
// both are there or nothing is typed yet. A figure that does not read says so itself.
QString mortgageMissingNameKey(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display);
// Why the instalment cannot be saved, for the line under it; none while it reads or is empty.
std::optional<QString> mortgageInstalmentIssue(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display);
// Why a field of the figures cannot be saved, with the field's name: the original loan, the
// remaining balance, the rate, then the term.
std::optional<QString> mortgageFiguresIssue(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display);
// The mortgage the fields describe, or nothing when a field cannot be saved. An edit keeps the id
// and what the form does not show (the schedule, the prepayments, the owner) as `editing` holds
// them; a new one takes `newId`.
std::optional<Mortgage> mortgageToSave(const MortgageInput& input, const std::optional<Mortgage>& editing,
                                       const QString& newId, const pennrook::currency::MoneyDisplay& display);
// What the form changed of the mortgage it was opened on: the mortgage of the fields as they
// opened (`opened`) against the mortgage of the fields now, both read in `display`. None while the
// fields cannot be saved.
std::optional<RecordPatch<Mortgage>> mortgageFormEdits(const MortgageInput& opened, const MortgageInput& current,
                                                      const pennrook::currency::MoneyDisplay& display);

// ---- The extra principal payment -----------------------------------------------------------------

struct PrepaymentInput {
    QDate date;
    QString principalText;
    QString penaltyRateText = QStringLiteral("0");
    QString otherFeesText;
    MortgagePrepaymentEffect effect = MortgagePrepaymentEffect::shorterTerm;
    QString revisedText;
};

struct PrepaymentFigures {
    std::optional<double> principal;
    double penaltyRate = 0;  // 0 for text that is not a number
    double penaltyAmount = 0;
    std::optional<double> otherFees;
    std::optional<double> revised;
    double totalCashOut = 0;
    double principalAfter = 0;  // of the balance the sheet opened with, never below 0
};

PrepaymentFigures prepaymentFigures(const PrepaymentInput& input, double remainingBalance,
                                    const pennrook::currency::MoneyDisplay& display);
// A principal above 0 was typed, and every other field shown reads.
bool canSavePrepayment(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display);
// Why the principal cannot be saved, for the line under it.
std::optional<QString> principalIssue(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display);
// Why another field of the payment cannot be saved, with the field's name: the penalty rate, the
// other fees, then the new instalment while a lower one is chosen. (A row the sheet hides holds a
// text that reads: "0" for the penalty, nothing for the fees.)
std::optional<QString> prepaymentIssue(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display);
// The record to hand to the app, or nothing for input the sheet refuses: a principal not above 0,
// a rate outside 0 to 100, negative fees, a date after today, or a lower instalment without a
// positive new amount. The principal is not compared with the balance here: the change does that
// against the stored mortgage.
std::optional<MortgagePrepayment> prepaymentToSave(const PrepaymentInput& input, const QString& todayKey,
                                                   const QString& newId, const pennrook::currency::MoneyDisplay& display);

}  // namespace loans

}  // namespace pennrook::model
