#pragma once

#include "ConsoleDemo.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The purchases behind the made-up plans of ConsoleDemo.h, as the console's revenue and activity
// reports show them: where each was bought (the App Store in one of several storefronts, or the web
// checkout), what it cost in the storefront's own currency and in rupiah (converted at the day's
// rate, estimated, or with no rate at all), renewals and refunds, and web payments that wait for an
// account. Everything is a function of the account id, its sign-up day and the server's day, so the
// same data folder answers the same way every time the clock stands still.
namespace devserver::demo {

struct PurchaseEvent {
    qint64 accountId = 0;
    int seq = 0;  // the account's n-th purchase, from 0
    Plan plan = Plan::monthly;
    QString source;  // "apple" or "lynk"
    // When, in milliseconds since 1970 (UTC), and its day: what reports sort and group by, many
    // times over (a QDateTime for each of a year's purchases compared and answered its date far
    // more slowly); at() is the time itself, for the few that are shown.
    qint64 atMsecs = 0;
    QDate day;
    QDateTime at() const { return QDateTime::fromMSecsSinceEpoch(atMsecs, Qt::UTC); }
    double amount = 0;  // rupiah; 0 when no rate was available
    double originalAmount = 0;
    QString originalCurrency;
    QString storefront;  // three letters ("IDN" for the web checkout)
    bool priceKnown = true;
    QString priceBasis;  // "storefront" (a rupiah price), "converted", "estimated" or "unavailable"
    std::optional<QDate> exchangeRateDate;
    std::optional<double> discount;  // web checkout only: rupiah taken off
    bool renewal = false;
    std::optional<QDate> refundedOn;
    QDateTime refundedAt() const { return at().addDays(3); }  // when refundedOn is set
    QString refId;  // web checkout only

    QString id() const { return QStringLiteral("p%1-%2").arg(accountId).arg(seq); }
    QString planText() const;
    QString productTitle() const;
    // The paging key, newest first: later time, then higher account, then higher number.
    bool isNewerThan(const PurchaseEvent& other) const;
};

// The account's purchases made by `now` (a refund only once its time has come), oldest first.
QList<PurchaseEvent> purchaseEventsOf(qint64 accountId, const QDate& created, const QDateTime& now);
// Whether the account buys through the web checkout ("lynk") rather than a storefront.
bool buysOnTheWeb(qint64 accountId);

// A web-checkout payment for which no account exists yet.
struct PendingPayment {
    QString id;
    QString buyerEmail;
    QDateTime receivedAt;
    QString productTitle;
    double amount = 0;
    QString refId;
};
// The payments of the last two weeks that are still waiting at `now`, newest first.
QList<PendingPayment> pendingPaymentsAt(const QDateTime& now);

// The activity cursor: the key of the last event of a page, as an opaque text
// ("<ms since epoch>.<account>.<number>"); nothing for a text that is not one.
QString cursorOf(const PurchaseEvent& event);
struct ActivityCursor {
    qint64 msecs = 0;
    qint64 accountId = 0;
    int seq = 0;
    // The event comes after the cursor in the newest-first order.
    bool precedes(const PurchaseEvent& event) const;
};
std::optional<ActivityCursor> readCursor(const QString& text);

}  // namespace devserver::demo
