#pragma once

#include "model/AppData.h"
#include "model/loans/Installment.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::currency {
struct MoneyDisplay;
}

namespace pennrook::model {

// What the installment form reads from its fields and writes back: the amounts typed in the display
// currency (every "," a grouping mark), the term it derives when none is typed, the first payment
// month, and the record a save stores. The form is a thin view over these.
namespace InstallmentForm {

inline constexpr qint64 kMaxTermMonths = 1200;

// The fields as the form holds them.
struct Draft {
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
};

// The fields of a new plan (none given) or of the plan being edited; `today` gives the first
// payment month a plan without a readable one starts from.
Draft draftFor(const std::optional<Installment>& plan, QDate today, const currency::MoneyDisplay& money);

// An amount field's text for a stored amount: in the display currency, grouped with ","; empty for
// an amount that is not finite.
QString amountText(double base, const currency::MoneyDisplay& money);
// A typed amount read into the base currency, after every "," is dropped; none when it does not
// read.
std::optional<double> readAmount(const QString& text, const currency::MoneyDisplay& money);

// A "yyyy-MM" text read as year and month: the pieces between "-" that are whole numbers, when
// exactly two of them are. No range check.
std::optional<std::pair<int, int>> readFirstPaymentMonth(const QString& text);

// Remaining ÷ monthly rounded up, at most 1200 months; none unless both read and the monthly amount
// is positive.
std::optional<qint64> derivedMonths(const Draft& draft, const currency::MoneyDisplay& money);
// The term typed (a sign and ASCII digits only), else the derived one.
std::optional<qint64> enteredMonths(const Draft& draft, const currency::MoneyDisplay& money);

// A name that is not blank, a remaining balance that reads, and a positive monthly amount.
bool canSave(const Draft& draft, const currency::MoneyDisplay& money);

// The plan a save stores; `newId` names a new plan, an edited one keeps its id and the weeks
// already paid. None when the remaining balance or the monthly amount does not read.
std::optional<Installment> record(const Draft& draft, const std::optional<Installment>& editing, const QString& newId,
                                  const currency::MoneyDisplay& money);

// The document with the plan in place of the first plan holding its id, or appended after the
// others when none does.
AppData upserting(const AppData& data, const Installment& plan);

}  // namespace InstallmentForm

}  // namespace pennrook::model
