#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/document/SaveOverRecord.h"
#include "model/spending/TxMoney.h"

#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::currency {
struct MoneyDisplay;
}  // namespace pennrook::currency

namespace pennrook::model::bills {

// The built-in bill categories, in the order the form offers them.
const QStringList& builtInBillCategories();

// The working copy of the bill form: every field as the user edits it, filled once when the form
// opens, and the complete bill it saves. Amounts are read in `display`, the money display of the
// moment (the view passes the current one).
struct BillFormState {
    std::optional<Bill> bill;  // the bill edited; none when adding
    QString name;
    QString category = QStringLiteral("housing_utilities");
    spending::TxMoney amount;
    BillFrequency frequency = BillFrequency::monthly;
    int dueDay = 5;
    int dueWeekday = 1;  // Monday
    int dueMonth = 1;
    bool autoDebit = false;
    QString platform;
    std::optional<QString> paymentCreditLineId;
    QString notes;
    bool showsPlatform = false;
    bool showsNotes = false;
    bool showsDuePicker = true;
    bool showsAllCategories = false;

    static BillFormState adding();
    static BillFormState editing(const Bill& bill);

    // The amount by the one reading of typed amounts: money of the display currency above zero;
    // why it cannot be saved, for the line under it.
    std::optional<double> amountValue(const pennrook::currency::MoneyDisplay& display) const;
    std::optional<QString> amountIssue(const pennrook::currency::MoneyDisplay& display) const;
    // A name that is more than blanks and an amount above zero.
    bool canSave(const pennrook::currency::MoneyDisplay& display) const;
    // The categories offered: built-in, then the document's own bill categories, then the edited
    // bill's stored one when neither list has it.
    QStringList categories(const AppData* data) const;
    // The chips shown: the first six unless all are asked for, and always the selected one.
    QStringList visibleCategories(const AppData* data) const;
    bool offersAllCategories(const AppData* data) const;
    // The bill the fields describe: names and texts trimmed, blank optional texts left out, the due
    // fields the frequency uses; the fields the form does not edit as the bill was opened. `newId`
    // is the identifier of a new bill.
    std::optional<Bill> record(const QString& newId, const pennrook::currency::MoneyDisplay& display) const;
    // What the due-day token shows, in the interface's language.
    QString dueText() const;
};

// What the form changed of the bill it was opened on: the bill of the fields `opened` held when it
// opened against the bill of the fields `current` holds now, both read in `display`. None while
// the current fields do not make a bill.
std::optional<RecordPatch<Bill>> billFormEdits(const BillFormState& opened, const BillFormState& current,
                                              const pennrook::currency::MoneyDisplay& display);

}  // namespace pennrook::model::bills
