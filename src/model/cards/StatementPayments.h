#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLineOperations.h"
#include "model/calendar/Clock.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::cards {

// Marking a card's statement paid, by hand or with a payment.
//
// A statement is named by its key (`statementKey`, beside the card line's operations): the day key
// of its due date. The statement to pay is the one due next, on or after today; every place that
// shows a card's due date, its days left or its paid mark reads them from there, so the inspector,
// the wallet, the upcoming dues, the reminders and the widget agree.
//
// A mark or a payment settles the statement it is about, named by the key of what the user saw (the
// inspector's statement, the due a reminder was made for), never the one current when the change
// runs: pressed after midnight, it would mark next month's statement, which nobody paid. A mark set
// on one line is set as well on every other line of its shared limit group, each for its own
// statement due by then (`memberStatementKey`).

// Marks (or unmarks) statement `key` of every line `lineId`, and each other line of group `groupId`
// for its own statement due on or before the day `key` names (on or before today for a key that
// names no day). A line that is gone is not brought back; its group is still marked.
AppData settingStatementPaid(const AppData& data, const QString& lineId, const std::optional<QString>& groupId,
                             bool paid, const QString& key, const calendar::Clock& clock = calendar::Clock::system());

// A reminder's "mark paid" on a card: the line gets the due the reminder was made for (`due`, a day
// key; its statement due next without one, as reminders of earlier versions carry none), and the
// other lines of its group (as `line` names it) their own statements due by then, each added once.
AppData markCardPaidNow(const AppData& data, const QString& lineId, const CreditLine& line,
                        const std::optional<QString>& due, const calendar::Clock& clock = calendar::Clock::system());

// A statement payment with everything fixed before it waits for its turn.
struct StatementPayment {
    QString cardId;
    std::optional<QString> groupId;
    QString statementKey;
    std::optional<QString> payingLineId;
    Transaction payment;   // on the card: negative, "credit_card_payment", naming the outgoing one
    Transaction outgoing;  // on the paying line, when there is one: positive, no category
};
// `amount` above 0 is what the user paid; `outgoingId` is only used with a paying line.
StatementPayment prepareStatementPayment(const CreditLine& card, const std::optional<QString>& payingLineId,
                                         double amount, const QString& paymentId, const QString& outgoingId,
                                         const QString& paymentDescription, const QString& outgoingDescription,
                                         const calendar::Clock& clock);

// Puts the payment first on the card and marks statement `statementKey` paid with its group's
// statements due by then (as `settingStatementPaid` does), and puts the
// outgoing transaction first on the paying line. Nothing when the card is no longer in the document
// (a payment to nowhere would still take money off the paying line). A paying line that is gone, or
// that is the card itself, gets no outgoing transaction, and the payment then names none.
std::optional<AppData> payingStatement(const AppData& data, const StatementPayment& payment,
                                       const pennrook::currency::FxRates& rates, const calendar::Clock& clock);

}  // namespace pennrook::model::cards
