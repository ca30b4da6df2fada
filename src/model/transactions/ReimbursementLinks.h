#pragma once

#include "model/document/CreditLine.h"
#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::transactions {

// Where the reimbursed share of a charge came back: into one of the user's lines, not yet, or in
// cash.
struct ReimbursementDestination {
    enum class Kind { line, pending, cash };
    Kind kind = Kind::pending;
    QString lineId;  // for `line` only

    static ReimbursementDestination line(QString id) { return {Kind::line, std::move(id)}; }
    static ReimbursementDestination pending() { return {Kind::pending, {}}; }
    static ReimbursementDestination cash() { return {Kind::cash, {}}; }
    bool operator==(const ReimbursementDestination&) const = default;
};

// The values a new incoming payback transaction is made with, fixed before the change runs.
struct NewPayback {
    QString id;         // upper-case UUID
    QString createdAt;  // ISO 8601, UTC
    locale::AppLanguage language = locale::AppLanguage::en;
};

// Records where the reimbursed share of transaction `transactionId` on line `lineId` came back on
// `day`: the incoming transaction on the receiving line is made, rewritten in place or removed,
// and the charge's four reimbursement fields point at it. A charge without a positive amount and a
// positive reimbursed share ends with no link at all; a destination line that no longer exists
// counts as cash. Lines unchanged when the charge is not found. Lines that nothing touches keep
// their storage.
QList<CreditLine> recordReimbursement(const std::optional<ReimbursementDestination>& destination,
                                      const QString& transactionId, const QString& lineId, const QString& day,
                                      const QList<CreditLine>& lines, const NewPayback& payback,
                                      const pennrook::currency::FxRates& rates);

// "Payback: <description>" in `language`.
QString paybackDescription(const QString& description, locale::AppLanguage language);

// Where the reimbursed share of a charge came back, as the charge records it: none unless it is a
// purchase with a reimbursed share above 0; then pending, into a line, or in cash (a received day
// without a line).
std::optional<ReimbursementDestination> reimbursementDestination(const Transaction& transaction);
// The lines that can take a reimbursement: debit lines (cash wallets among them) in stored order,
// without the line of `excludingId`.
QList<CreditLine> reimbursementLines(const std::optional<QString>& excludingId, const QList<CreditLine>& lines);

}  // namespace pennrook::model::transactions
