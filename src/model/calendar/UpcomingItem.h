#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::model::calendar {

// One thing to pay or watch in the coming days: a card payment, an annual fee, a statement
// closing, expiring points, a bill, or a mortgage or installment payment. Reminders, the widget and
// the bills pages all read the same record and filter it for their own purpose.
struct UpcomingItem {
    QString id;
    QString name;
    QString category;  // the kind of due; see UpcomingCategory
    double amount = 0;  // base currency; a number of points for expiring points
    QString dueLabel;
    qint64 daysLeft = 0;  // whole days from today to the due day; negative once past
    // The household partner's account when the record is the partner's (its owner mark); none for
    // the user's own.
    std::optional<qint64> ownerAccountId;

    bool operator==(const UpcomingItem&) const = default;
};

// The category texts readers match on. Card payments carry the line's own type text
// ("credit_card", "paylater", "kta").
namespace UpcomingCategory {
inline const QString creditCard = QStringLiteral("credit_card");
inline const QString statementClosing = QStringLiteral("StatementClosing");
inline const QString pointsExpiry = QStringLiteral("PointsExpiry");
inline const QString bill = QStringLiteral("Bill");
inline const QString mortgage = QStringLiteral("Mortgage");
inline const QString installment = QStringLiteral("Installment");
}  // namespace UpcomingCategory

// The id suffixes that keep a card's other dues apart from its payment.
namespace UpcomingIdSuffix {
inline const QString annualFee = QStringLiteral("-annual-fee");
inline const QString statementClosing = QStringLiteral("-statement-closing");
inline const QString pointsExpiry = QStringLiteral("-points-expiry");
}  // namespace UpcomingIdSuffix

}  // namespace pennrook::model::calendar
