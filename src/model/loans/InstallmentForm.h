#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Installment.h"
#include "model/document/SaveOverRecord.h"

#include "locale/NumberText.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::currency {
struct MoneyDisplay;
}

namespace pennrook::model {

// What the installment form reads from its fields and writes back: the amounts typed in the display
// currency by the one reading of typed amounts, the term it derives when none is typed, the first
// payment month, the record a save stores, and what it says about a field it cannot save. The
// form is a thin view over these.
namespace loans {

inline constexpr qint64 kMaxInstallmentTermMonths = 1200;

// The fields as the form holds them.
struct InstallmentDraft {
    QString name;
    QString provider;
    QString totalText;
    QString remainingText;
    QString monthlyText;
    QString monthsText;
    qint64 dueDay = 10;
    bool hasFirstPayment = false;
    int firstYear = 0;
    int firstMonth = 0;
    std::optional<QString> paymentCreditLineId;
    // The plan the fields were filled from: an amount field still showing its stored amount stands
    // for that amount exactly, whether or not its text reads back (a rupiah balance with cents).
    std::optional<Installment> seed;
};

// The fields of a new plan (none given) or of the plan being edited; `today` gives the first
// payment month a plan without a readable one starts from.
InstallmentDraft installmentDraftFor(const std::optional<Installment>& plan, QDate today, const pennrook::currency::MoneyDisplay& money);

// An amount field's text for a stored amount: in the display currency, grouped with ","; empty for
// an amount that is not finite.
QString installmentAmountText(double base, const pennrook::currency::MoneyDisplay& money);
// How the amount fields read: money of the display currency, never below zero; the monthly amount
// is above zero as well.
locale::AmountRule installmentAmountRule(const pennrook::currency::MoneyDisplay& money);
// How the term reads: a whole count of months, 0 to 1,200, as the document keeps it.
locale::AmountRule installmentTermRule();
// A typed amount read into the base currency by the amount rule; none when it does not read.
std::optional<double> readInstallmentAmount(const QString& text, const pennrook::currency::MoneyDisplay& money);

// A "yyyy-MM" text read as year and month: the pieces between "-" that are whole numbers, when
// exactly two of them are. No range check.
std::optional<std::pair<int, int>> readFirstPaymentMonth(const QString& text);

// Remaining ÷ monthly rounded up, at most 1200 months; none unless both read and the monthly amount
// is positive.
std::optional<qint64> derivedInstallmentMonths(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money);
// The term typed, else (nothing typed) the derived one; none for a typed term that does not read.
std::optional<qint64> enteredInstallmentMonths(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money);

// Why the monthly amount cannot be saved, for the line under it; none while it reads or is empty.
std::optional<QString> installmentMonthlyIssue(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money);
// Why a field of the figures cannot be saved, with the field's name: the remaining balance, then
// the total, then the term. None while each reads or is still empty.
std::optional<QString> installmentFiguresIssue(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money);

// A name that is not blank, a remaining balance that reads, a positive monthly amount, and a total
// and a term that are empty or read.
bool canSaveInstallment(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money);

// The plan the fields describe; `newId` names a new plan, an edited one keeps its id and what the
// form does not show as `editing` holds it. None when a field cannot be saved.
std::optional<Installment> installmentRecord(const InstallmentDraft& draft, const std::optional<Installment>& editing, const QString& newId,
                                  const pennrook::currency::MoneyDisplay& money);

// What the form changed of the plan it was opened on: the plan of the fields as they opened
// (`opened`) against the plan of the fields now, both read in `money`. None while the fields
// cannot be saved.
std::optional<RecordPatch<Installment>> installmentFormEdits(const InstallmentDraft& opened, const InstallmentDraft& current,
                                                            const pennrook::currency::MoneyDisplay& money);

// The document with a new plan appended after the others.
AppData addingInstallment(const AppData& data, const Installment& plan);
// The document with what the form changed set on the first plan holding `planId`, as the document
// holds it when the save runs: a week marked paid while the form was open (a sync, a reminder,
// another window) stays paid, and every field the form did not change keeps the document's
// value. A plan deleted meanwhile is refused as such: it is not
// brought back.
SaveOverRecord savingInstallmentEdits(const AppData& data, const QString& planId,
                                              const RecordPatch<Installment>& edits);

}  // namespace loans

}  // namespace pennrook::model
