/*
 * Turns the chosen destination of a reimbursed share into linked records and reads that choice
 * back. Recording works on a copy of the lines: it first settles the payback transaction on the
 * receiving line, then writes the four link fields on the charge, which need the payback's id.
 * Reading looks at the charge's fields alone, so the two must agree on what each combination of
 * fields means.
 */
#include "model/transactions/ReimbursementLinks.h"

#include "model/document/CreditLineOperations.h"
#include "model/document/TransactionLinks.h"
#include "locale/Localize.h"

#include "currency/FxRates.h"

namespace pennrook::model::transactions {

namespace {

// An index rather than a pointer, because callers use it on the original list and on the edited
// copy; -1 when no line has the id.
qsizetype firstLinkedLine(const QList<CreditLine>& lines, const QString& id)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].id == id) return i;
    return -1;
}

// The pointer leads into the line's own transactions, so it holds only while that list is left
// unmodified.
const Transaction* findOn(const CreditLine& line, const QString& transactionId)
{
    for (const Transaction& t : line.transactions)
        if (t.id == transactionId) return &t;
    return nullptr;
}

}  // namespace

QString paybackDescription(const QString& description, locale::AppLanguage language)
{
    return locale::localize(u"spending.reimbursementDescription", {{u"description", description}}, language);
}

QList<CreditLine> recordReimbursement(const std::optional<ReimbursementDestination>& destination,
                                      const QString& transactionId, const QString& lineId, const QString& day,
                                      const QList<CreditLine>& lines, const NewPayback& payback,
                                      const pennrook::currency::FxRates& rates)
{
    const qsizetype holder = firstLinkedLine(lines, lineId);
    if (holder < 0) return lines;
    const Transaction* found = findOn(lines[holder], transactionId);
    if (!found) return lines;
    const Transaction charge = *found;

    // Payments and refunds (amount 0 or below) and charges without a positive share fall out here;
    // they still run through the rest, which removes an old payback and clears the links.
    const bool reimbursable = charge.amount > 0 && charge.reimbursedAmount && *charge.reimbursedAmount > 0;
    // Stays -1 for cash, pending, no destination and a line that is not found; all of these mean
    // that no payback transaction is kept.
    qsizetype receiving = -1;
    if (reimbursable && destination && destination->kind == ReimbursementDestination::Kind::line)
        receiving = firstLinkedLine(lines, destination->lineId);

    // The payback recorded before, if it still exists where the charge says.
    const Transaction* earlier = nullptr;
    // Searched in `lines`, which is never edited, so `earlier` stays valid while `out` changes.
    if (charge.reimbursedToLineId && charge.reimbursedTransactionId) {
        const qsizetype at = firstLinkedLine(lines, *charge.reimbursedToLineId);
        if (at >= 0) earlier = findOn(lines[at], *charge.reimbursedTransactionId);
    }

    QList<CreditLine> out = lines;
    std::optional<QString> incomingId;
    if (receiving < 0) {
        // When the share no longer goes to a line, the old payback has to go, or that line would
        // keep counting money the charge no longer links to.
        if (earlier)
            out = TransactionLinks::removeCardTransaction(charge.reimbursedTransactionId, charge.reimbursedToLineId, out);
    } else {
        // Money coming in is negative on a line: a share of 40 is stored as -40.
        const double amount = -*charge.reimbursedAmount;
        const QString description = paybackDescription(charge.description, payback.language);
        if (earlier && lines[receiving].id == *charge.reimbursedToLineId) {
            // Same line again: the payback keeps its id and creation time and is written afresh.
            Transaction rewritten;
            // Starting from an empty transaction drops whatever else the old payback carried; a
            // changed share, day or description all end up in the same record.
            rewritten.id = earlier->id;
            rewritten.createdAt = earlier->createdAt;
            rewritten.date = day;
            rewritten.description = description;
            rewritten.amount = amount;
            // Its amount in the line's own currency is worked out again, as for a new payback: a
            // payback without one would be valued at each day's rate instead of what came in.
            CreditLine& holderLine = out[firstLinkedLine(out, *charge.reimbursedToLineId)];
            rewritten = fillCurrencyAmount(holderLine, rewritten, rates);
            holderLine.transactions.replaceEach([&](const Transaction& t) { return t.id == rewritten.id; }, rewritten);
            incomingId = rewritten.id;
        } else {
            // The receiving line changed: the old payback is removed first, so the share is never
            // counted on two lines.
            if (earlier)
                out = TransactionLinks::removeCardTransaction(charge.reimbursedTransactionId, charge.reimbursedToLineId,
                                                              out);
            Transaction incoming;
            incoming.id = payback.id;
            incoming.date = day;
            incoming.createdAt = payback.createdAt;
            incoming.description = description;
            incoming.amount = amount;
            // Looked up again because `receiving` is an index into `lines`, while `out` may have
            // been replaced by the removal above.
            const qsizetype at = firstLinkedLine(out, destination->lineId);
            out[at] = addingTransaction(out[at], incoming, rates);
            incomingId = incoming.id;
        }
    }

    // The charge's own fields, on every line that holds it under that id.
    Transaction linked;
    // `linked` begins with all four fields empty, so this branch erases any earlier link, and the
    // others leave no remains of a former destination.
    if (!reimbursable || !destination) {
        // No share to pay back, or nowhere chosen: no link at all.
    } else if (incomingId) {
        linked.reimbursedToLineId = lines[receiving].id;
        linked.reimbursedTransactionId = incomingId;
        linked.reimbursedDate = day;
    } else if (destination->kind == ReimbursementDestination::Kind::pending) {
        linked.reimbursedPending = true;
    } else {
        // Cash, or a line that no longer exists: received on the day, nowhere in particular.
        linked.reimbursedDate = day;
    }
    // Done last, since the payback may sit on the charge's own line. A line is edited only if one
    // of the four fields really differs; otherwise it keeps its storage.
    for (CreditLine& line : out) {
        if (line.id != lineId) continue;
        const bool holds = std::any_of(line.transactions.cbegin(), line.transactions.cend(), [&](const Transaction& t) {
            return t.id == transactionId &&
                   (t.reimbursedPending != linked.reimbursedPending || t.reimbursedToLineId != linked.reimbursedToLineId ||
                    t.reimbursedTransactionId != linked.reimbursedTransactionId ||
                    t.reimbursedDate != linked.reimbursedDate);
        });
        if (!holds) continue;
        line.transactions.editEach([&](const Transaction& t) { return t.id == transactionId; }, [&](Transaction& t) {
            t.reimbursedPending = linked.reimbursedPending;
            t.reimbursedToLineId = linked.reimbursedToLineId;
            t.reimbursedTransactionId = linked.reimbursedTransactionId;
            t.reimbursedDate = linked.reimbursedDate;
        });
    }
    return out;
}

// The order of the tests matters. A share paid into a line also has a received day, so the line is
// tested before the day: line and day read as a line, a day alone as cash. A positive share with
// none of these fields set has no recorded destination.
std::optional<ReimbursementDestination> reimbursementDestination(const Transaction& t)
{
    if (!(t.amount > 0)) return std::nullopt;
    if (!t.reimbursedAmount || !(*t.reimbursedAmount > 0)) return std::nullopt;
    if (t.reimbursedPending.value_or(false)) return ReimbursementDestination::pending();
    if (t.reimbursedToLineId) return ReimbursementDestination::line(*t.reimbursedToLineId);
    if (t.reimbursedDate) return ReimbursementDestination::cash();
    return std::nullopt;
}

QList<CreditLine> reimbursementLines(const std::optional<QString>& excludingId, const QList<CreditLine>& lines)
{
    QList<CreditLine> out;
    for (const CreditLine& l : lines)
        if (l.type == CreditLineType::debitCard && (!excludingId || l.id != *excludingId)) out.append(l);
    return out;
}

}  // namespace pennrook::model::transactions
