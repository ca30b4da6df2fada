/*
 * Turns a paid mark or a statement payment into a new document, leaving the one passed in
 * untouched. Each change copies the list of lines, walks the old list and writes replacements into
 * the copy at the same index. A payment takes two steps: `prepareStatementPayment` fixes its ids,
 * day and statement key, and `payingStatement` later applies them to the document as it stands by
 * then. The two marking functions return the given document when no line needed a change.
 */
#include "model/cards/StatementPayments.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/calendar/DayKeys.h"
#include "model/calendar/DueDates.h"

#include "currency/FxRates.h"

namespace pennrook::model::cards {

namespace {

// False when either side has no group, so two lines without a group are never taken for members of
// one.
bool inGroup(const CreditLine& line, const std::optional<QString>& groupId)
{
    return groupId && line.sharedLimitGroupId && *line.sharedLimitGroupId == *groupId;
}

bool sameMarks(const CreditLine& a, const CreditLine& b) { return a.paidPeriods == b.paidPeriods; }

// The key of `member`'s statement settled with statement `paidKey` of another line of its group.
QString groupMemberKey(const CreditLine& member, const QString& paidKey, const calendar::Clock& clock)
{
    // The paid day bounds which statement of the member is settled: with a `paidKey` for 20 March,
    // a member due on the 5th of each month gets its key for 5 March.
    const std::optional<QDate> due = calendar::dateFromDayKey(paidKey);
    return memberStatementKey(member, due ? *due : clock.today());
}

bool namesADay(const std::optional<QString>& key) { return key && calendar::dateFromDayKey(*key).has_value(); }

}  // namespace

AppData settingStatementPaid(const AppData& data, const QString& lineId, const std::optional<QString>& groupId,
                             bool paid, const QString& key, const calendar::Clock& clock)
{
    QList<CreditLine> lines = data.creditLines;
    bool changed = false;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const CreditLine& line = data.creditLines[i];
        std::optional<CreditLine> marked;
        if (line.id == lineId)
            marked = settingPeriodPaid(line, paid, key);
        else if (inGroup(line, groupId))
            marked = settingPeriodPaid(line, paid, groupMemberKey(line, key, clock));
        // Passes over lines that are neither the target nor in its group, and lines whose existing
        // marks come out equal. Repeating a mark therefore leaves `changed` false.
        if (!marked || (sameMarks(*marked, line) && line.paidPeriods)) continue;
        lines[i] = std::move(*marked);
        changed = true;
    }
    return changed ? data.withCreditLines(std::move(lines)) : data;
}

AppData markCardPaidNow(const AppData& data, const QString& lineId, const CreditLine& line,
                        const std::optional<QString>& due, const calendar::Clock& clock)
{
    const auto current = std::find_if(data.creditLines.cbegin(), data.creditLines.cend(),
                                      [&](const CreditLine& l) { return l.id == lineId; });
    // The document's own line is preferred to the caller's `line`, which may be older than the
    // document; `line` serves only when its id is gone. A `due` that does not parse as a day is
    // treated like a missing one.
    const QString paidKey = namesADay(due) ? *due : statementKey(current != data.creditLines.cend() ? *current : line, clock);
    QList<CreditLine> lines = data.creditLines;
    bool changed = false;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const CreditLine& l = data.creditLines[i];
        // The id is tested apart from the group, so a card without a group is still marked.
        if (l.id != lineId && !inGroup(l, line.sharedLimitGroupId)) continue;
        const QString key = l.id == lineId ? paidKey : groupMemberKey(l, paidKey, clock);
        if (l.paidPeriods && l.paidPeriods->contains(key)) continue;
        lines[i] = settingPeriodPaid(l, true, key);
        changed = true;
    }
    return changed ? data.withCreditLines(std::move(lines)) : data;
}

StatementPayment prepareStatementPayment(const CreditLine& card, const std::optional<QString>& payingLineId,
                                         double amount, const QString& paymentId, const QString& outgoingId,
                                         const QString& paymentDescription, const QString& outgoingDescription,
                                         const calendar::Clock& clock)
{
    StatementPayment p;
    p.cardId = card.id;
    p.groupId = card.sharedLimitGroupId;
    p.statementKey = statementKey(card, clock);
    p.payingLineId = payingLineId;
    // Day and time stamp are read once, so both transactions carry the same ones.
    const QString day = calendar::dayKey(clock.today());
    const QString createdAt = clock.nowStamp();

    Transaction& payment = p.payment;
    payment.id = paymentId;
    payment.date = day;
    payment.createdAt = createdAt;
    payment.description = paymentDescription;
    // The two sides have opposite signs: an `amount` of 50 is -50 on the card and 50 on the paying
    // line.
    payment.amount = -amount;
    payment.category = QStringLiteral("credit_card_payment");
    if (payingLineId) {
        payment.fundedByDebitLineId = payingLineId;
        payment.fundedByDebitTransactionId = outgoingId;
        Transaction& out = p.outgoing;
        out.id = outgoingId;
        out.date = day;
        out.createdAt = createdAt;
        out.description = outgoingDescription;
        out.amount = amount;
    }
    return p;
}

std::optional<AppData> payingStatement(const AppData& data, const StatementPayment& p, const pennrook::currency::FxRates& rates,
                                       const calendar::Clock& clock)
{
    const auto isLine = [&](const QString& id) {
        return std::any_of(data.creditLines.cbegin(), data.creditLines.cend(),
                           [&](const CreditLine& l) { return l.id == id; });
    };
    if (!isLine(p.cardId)) return std::nullopt;
    const bool mirrored = p.payingLineId && *p.payingLineId != p.cardId && isLine(*p.payingLineId);
    // Works on a copy because `p` is const. Without an outgoing transaction both links are
    // cleared, or the payment would name a record that is not in the document.
    Transaction payment = p.payment;
    if (!mirrored) {
        payment.fundedByDebitLineId.reset();
        payment.fundedByDebitTransactionId.reset();
    }

    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const CreditLine& line = data.creditLines[i];
        // The card is tested before its group, as it belongs to that group too: it must get the
        // exact `statementKey`, not one worked out for a member. The mark is set on the line that
        // already holds the payment, so the result keeps both.
        if (line.id == p.cardId)
            lines[i] = settingPeriodPaid(addingTransaction(line, payment, rates), true, p.statementKey);
        else if (mirrored && line.id == *p.payingLineId)
            lines[i] = addingTransaction(line, p.outgoing, rates);
        else if (inGroup(line, p.groupId))
            lines[i] = settingPeriodPaid(line, true, groupMemberKey(line, p.statementKey, clock));
    }
    return data.withCreditLines(std::move(lines));
}

}  // namespace pennrook::model::cards
