/*
 * Builds the ids of the records a mortgage leaves among spending entries and credit line
 * transactions, and uses them to remove the mortgage together with those records. removingMortgage
 * first gathers the prepayment ids, then tests each record with isMortgageRecordId, which has to
 * recognise exactly the forms the two id builders write. The input data stays unchanged; a new
 * AppData is returned.
 */
#include "model/loans/MortgageRemoval.h"

#include "model/document/AppData.h"

namespace pennrook::model::loans {

namespace {

const QString kRecordStart = QStringLiteral("mortgage-");
// Begins with kRecordStart too, so one test on that prefix lets both kinds of id through.
const QString kPrepaymentStart = QStringLiteral("mortgage-prepayment-");

bool isPlainNumber(QStringView text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

// The row id must be "m" followed by digits, or isMortgageRecordId will not recognise the record:
// mortgage "a1" and row "m12" give "mortgage-a1-m12".
QString mortgagePaymentRecordId(const QString& mortgageId, const QString& rowId)
{
    return kRecordStart + mortgageId + u'-' + rowId;
}

QString mortgagePrepaymentRecordId(const QString& mortgageId, const QString& prepaymentId)
{
    return kPrepaymentStart + mortgageId + u'-' + prepaymentId;
}

bool isMortgageRecordId(const QString& recordId, const QString& mortgageId, const QSet<QString>& prepaymentIds)
{
    // Cheap refusals first: this runs over every transaction of the document, and nearly every id
    // (a UUID) fails at its first letter.
    if (recordId.isEmpty() || recordId.front() != u'm' || !recordId.startsWith(kRecordStart)) return false;
    // The digits must run to the end of the id. For mortgage "a1", "mortgage-a1-m12" matches but
    // "mortgage-a1-m12-m3" does not, as that one belongs to a mortgage called "a1-m12".
    const QStringView rest = QStringView(recordId).mid(kRecordStart.size());
    if (rest.startsWith(mortgageId) && rest.mid(mortgageId.size()).startsWith(u"-m") &&
        isPlainNumber(rest.mid(mortgageId.size() + 2)))
        return true;
    // The prepayment id has to be a known one, since its form has no fixed pattern:
    // "mortgage-prepayment-a1-b-x" could belong to mortgage "a1" or to "a1-b".
    if (prepaymentIds.isEmpty() || !recordId.startsWith(kPrepaymentStart)) return false;
    const QStringView afterMarker = QStringView(recordId).mid(kPrepaymentStart.size());
    if (!afterMarker.startsWith(mortgageId) || !afterMarker.mid(mortgageId.size()).startsWith(u'-')) return false;
    return prepaymentIds.contains(afterMarker.mid(mortgageId.size() + 1).toString());
}

std::optional<AppData> removingMortgage(const AppData& data, const QString& mortgageId,
                                        const QList<QString>& knownPrepaymentIds)
{
    // Ids from the caller are added to those still stored, so records can be found even when the
    // mortgage or its prepayment is already gone from the data.
    QSet<QString> prepaymentIds(knownPrepaymentIds.cbegin(), knownPrepaymentIds.cend());
    bool holdsMortgage = false;
    for (const Mortgage& m : data.mortgages) {
        if (m.id != mortgageId) continue;
        holdsMortgage = true;
        for (const MortgagePrepayment& p : m.prepayments.value_or(QList<MortgagePrepayment>{})) prepaymentIds.insert(p.id);
    }
    const auto belongs = [&](const QString& id) { return isMortgageRecordId(id, mortgageId, prepaymentIds); };

    AppData out = data;
    bool changed = holdsMortgage;
    if (holdsMortgage) {
        QList<Mortgage> mortgages = data.mortgages;
        mortgages.removeIf([&](const Mortgage& m) { return m.id == mortgageId; });
        out = out.withMortgages(std::move(mortgages));
    }
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(),
                    [&](const SpendingEntry& e) { return belongs(e.id); })) {
        QList<SpendingEntry> entries = data.spendingEntries;
        entries.removeIf([&](const SpendingEntry& e) { return belongs(e.id); });
        out = out.withSpendingEntries(std::move(entries));
        changed = true;
    }
    // Only the lines that hold a record are copied; the others keep sharing their transactions.
    std::optional<QList<CreditLine>> lines;
    // Each line is searched through a const reference before the list is copied, so lines without
    // a match are never modified.
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const TransactionList& txs = data.creditLines[i].transactions;
        if (std::none_of(txs.cbegin(), txs.cend(), [&](const Transaction& t) { return belongs(t.id); })) continue;
        if (!lines) lines = data.creditLines;
        (*lines)[i].transactions.removeIf([&](const Transaction& t) { return belongs(t.id); });
    }
    if (lines) out = out.withCreditLines(std::move(*lines));
    // No value means there was nothing to remove, as opposed to an unchanged copy.
    if (!changed && !lines) return std::nullopt;
    return out;
}

}  // namespace pennrook::model::loans
