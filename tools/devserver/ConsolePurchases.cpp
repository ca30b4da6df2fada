/*
 * Derives purchases and waiting web payments from hashes, storing nothing. For an account,
 * planOf() and purchasesOf() supply the plan and the purchase days, and the hash adds the time of
 * day, storefront, price, discount and refund; waiting payments depend on the calendar day alone.
 * `now` decides how much is visible yet and does not alter a purchase already made, apart from its
 * refund appearing. The cursor and the two comparisons share one order (time, account, number) and
 * have to change together, or paging would skip or repeat events.
 */
#include "ConsolePurchases.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

#include <array>
#include <cmath>

namespace devserver::demo {

namespace purchaseSeeds {
constexpr qint64 kEpochJulianDay = 2440588;  // 1970-01-01
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// The arguments are not interchangeable: the first is hashed before the second is folded in, so
// swapping them gives another result.
quint64 mix(quint64 a, quint64 b) { return mix(mix(a) ^ (b * 0xD6E8FEB86659FD93ull)); }

// The same three prices stand in the IDN row below. Web purchases take theirs from here and
// Indonesian storefront purchases from the row, so change both together.
double rupiahPriceOf(Plan plan)
{
    switch (plan) {
    case Plan::monthly: return 49'000;
    case Plan::yearly: return 399'000;
    case Plan::lifetime: return 999'000;
    default: return 0;
    }
}

// The App Store's storefronts the made-up buyers come from: the storefront's currency, its prices
// per plan and rupiah per unit of it. The yen has no daily rate here, so its rupiah figure is an
// estimate.
struct Storefront {
    const char* code;
    const char* currency;
    std::array<double, 3> prices;  // monthly, yearly, lifetime
    double rupiahPerUnit;
    bool estimated;
};
// Row 0 has to stay the rupiah one: web buyers and most storefront buyers are sent to it by index.
// A rate of exactly 1 is what marks a price as already in rupiah. The number of rows is tied to
// the draw in purchaseEventsOf().
constexpr Storefront kStorefronts[] = {
    {"IDN", "IDR", {49'000, 399'000, 999'000}, 1, false},
    {"USA", "USD", {2.99, 24.99, 59.99}, 16'250, false},
    {"SGP", "SGD", {3.98, 32.98, 79.98}, 12'100, false},
    {"GBR", "GBP", {2.49, 19.99, 49.99}, 20'500, false},
    {"JPN", "JPY", {480, 3'900, 9'800}, 108, true},
};

// Gives the position in Storefront::prices, so it must follow the order monthly, yearly, lifetime.
int planIndex(Plan plan) { return plan == Plan::monthly ? 0 : plan == Plan::yearly ? 1 : 2; }

// The storefronts' codes and currencies as texts, made once: every purchase carries them.
struct StorefrontTexts {
    QString code;
    QString currency;
};
// The index comes from the element's address, so `store` must be a reference into kStorefronts
// itself; a copy would give a meaningless index.
const StorefrontTexts& textsOf(const Storefront& store)
{
    static const auto texts = [] {
        std::array<StorefrontTexts, std::size(kStorefronts)> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = {QString::fromLatin1(kStorefronts[i].code), QString::fromLatin1(kStorefronts[i].currency)};
        return made;
    }();
    return texts[size_t(&store - kStorefronts)];
}
}  // namespace purchaseSeeds

using namespace purchaseSeeds;

QString PurchaseEvent::planText() const
{
    switch (plan) {
    case Plan::yearly: return QStringLiteral("yearly");
    case Plan::lifetime: return QStringLiteral("lifetime");
    default: return QStringLiteral("monthly");
    }
}

QString PurchaseEvent::productTitle() const
{
    switch (plan) {
    case Plan::yearly: return QStringLiteral("Pennrook Premium Yearly");
    case Plan::lifetime: return QStringLiteral("Pennrook Lifetime");
    default: return QStringLiteral("Pennrook Premium Monthly");
    }
}

// Two events with equal keys are not newer than each other, which makes this a strict order fit
// for sorting.
bool PurchaseEvent::isNewerThan(const PurchaseEvent& other) const
{
    if (atMsecs != other.atMsecs) return atMsecs > other.atMsecs;
    if (accountId != other.accountId) return accountId > other.accountId;
    return seq > other.seq;
}

bool buysOnTheWeb(qint64 accountId)
{
    // One way of buying per account: a quarter on the web checkout, the rest in a storefront (most
    // of them the Indonesian one).
    return mix(quint64(accountId), 0x5eed) % 4 == 0;
}

QList<PurchaseEvent> purchaseEventsOf(qint64 accountId, const QDate& created, const QDateTime& now)
{
    const AccountPlan plan = planOf(accountId, created);
    const QList<Purchase> purchases = purchasesOf(plan, now.date());
    QList<PurchaseEvent> out;
    if (purchases.isEmpty()) return out;
    // The same hash as in buysOnTheWeb(), which uses its lowest two bits. The storefront draw
    // therefore starts at bit 8, so that it does not depend on the web choice.
    const quint64 h = mix(quint64(accountId), 0x5eed);
    const bool web = buysOnTheWeb(accountId);
    const qint64 nowMsecs = now.toMSecsSinceEpoch();
    const int pick = int((h >> 8) % 10);
    // Draws 0 to 5 take the first row and 6 to 9 take rows 1 to 4: a draw of 8 gives row 3, GBR.
    const Storefront& store = web ? kStorefronts[0] : kStorefronts[pick < 6 ? 0 : pick - 5];
    out.reserve(purchases.size());
    for (qsizetype i = 0; i < purchases.size(); ++i) {
        const Purchase& p = purchases[i];
        // Seeded by the account and the purchase day, so a purchase keeps its time, reference and
        // refund however far the clock moves on. The shifts below take different bits for the
        // separate choices.
        const quint64 d = mix(h, quint64(p.day.toJulianDay()));
        PurchaseEvent e;
        e.accountId = accountId;
        e.seq = int(i);
        e.plan = p.plan;
        e.renewal = i > 0;
        e.source = web ? QStringLiteral("lynk") : QStringLiteral("apple");
        e.day = p.day;
        e.atMsecs = (p.day.toJulianDay() - kEpochJulianDay) * 86'400'000 + qint64(d % 86'400) * 1000;
        // Today's purchase happens at its time of day: until then it has not been made.
        if (e.atMsecs > nowMsecs) break;
        const StorefrontTexts& texts = textsOf(store);
        e.storefront = texts.code;
        e.originalCurrency = texts.currency;
        e.originalAmount = store.prices[size_t(planIndex(p.plan))];
        if (web) {
            // Padded with zeros to nine digits: 1234567 becomes LYNK-001234567.
            e.refId = QStringLiteral("LYNK-%1").arg(d % 1'000'000'000, 9, 10, QLatin1Char('0'));
            e.amount = rupiahPriceOf(p.plan);
            e.originalAmount = e.amount;
            e.priceBasis = QStringLiteral("storefront");
            // One web purchase in five has a discount. It is recorded beside the amount, which
            // stays at the full price: 4'900 beside 49'000 for a monthly plan.
            if ((d >> 20) % 5 == 0) e.discount = std::round(e.amount * 0.1);
        } else if (store.rupiahPerUnit == 1) {
            e.amount = e.originalAmount;
            e.priceBasis = QStringLiteral("storefront");
        } else if ((d >> 24) % 12 == 0) {
            // The rate of that day never arrived: the price is known only in its own currency.
            e.priceKnown = false;
            // The amount stays 0 here, so sums have to look at priceKnown to tell this from a free
            // purchase.
            e.priceBasis = QStringLiteral("unavailable");
        } else {
            // Rounded to whole rupiah: 3.98 SGD at 12'100 gives 48'158. An estimated price gets no
            // rate date, since no rate of that day stands behind it.
            e.amount = std::round(e.originalAmount * store.rupiahPerUnit);
            e.priceBasis = store.estimated ? QStringLiteral("estimated") : QStringLiteral("converted");
            if (!store.estimated) e.exchangeRateDate = p.day;
        }
        // About one purchase in thirty is refunded. The date stays empty until the three days have
        // passed, the same three days refundedAt() adds.
        if ((d >> 32) % 30 == 0) {
            // Three days later, to the second.
            if (e.atMsecs + 3 * 86'400'000 <= nowMsecs) e.refundedOn = p.day.addDays(3);
        }
        out.append(std::move(e));
    }
    return out;
}

QList<PendingPayment> pendingPaymentsAt(const QDateTime& now)
{
    const QDate today = now.date();
    QList<PendingPayment> out;
    for (int back = 0; back < 14; ++back) {
        const QDate day = today.addDays(-back);
        // The hash is seeded by the day alone, so a day has at most one payment and its Julian day
        // number is enough for a unique id.
        const quint64 d = mix(quint64(day.toJulianDay()), 0x1a7e);
        if (d % 5 != 0) continue;
        // A payment is claimed (an account made with its address) after a few days, or never.
        const int claimedAfter = int((d >> 8) % 9);
        // Zero means never claimed. With 3, the payment waits on its own day and the two after it,
        // and is gone from the third day on.
        if (claimedAfter > 0 && back >= claimedAfter) continue;
        PendingPayment p;
        const quint64 n = (d >> 16) % 100'000;
        p.id = QStringLiteral("w%1").arg(day.toJulianDay());
        p.buyerEmail = QStringLiteral("buyer%1@example.com").arg(n);
        p.receivedAt = QDateTime(day, QTime(0, 0), QTimeZone::utc()).addSecs(qint64((d >> 24) % 86'400));
        if (p.receivedAt > now) continue;  // today's, later today
        const bool yearly = (d >> 40) % 3 == 0;
        p.productTitle = yearly ? QStringLiteral("Pennrook Premium Yearly") : QStringLiteral("Pennrook Premium Monthly");
        p.amount = yearly ? 399'000 : 49'000;
        p.refId = QStringLiteral("LYNK-%1").arg(d % 1'000'000'000, 9, 10, QLatin1Char('0'));
        out.append(std::move(p));
    }
    return out;
}

QString cursorOf(const PurchaseEvent& event)
{
    // An event at 1700000000000 by account 42 with number 3 gives "1700000000000.42.3".
    return QStringLiteral("%1.%2.%3").arg(event.atMsecs).arg(event.accountId).arg(event.seq);
}

std::optional<ActivityCursor> readCursor(const QString& text)
{
    // The digit limits also guard the conversions below: 15 and 12 digits fit in 64 bits and 4 in
    // an int, so they need no check for overflow.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,15})\\.([0-9]{1,12})\\.([0-9]{1,4})$"));
    const auto m = shape.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return ActivityCursor{m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toInt()};
}

// Strict in the last step too, so the event the cursor was made from is not shown again on the
// next page.
bool ActivityCursor::precedes(const PurchaseEvent& event) const
{
    if (event.atMsecs != msecs) return event.atMsecs < msecs;
    if (event.accountId != accountId) return event.accountId < accountId;
    return event.seq < seq;
}

}  // namespace devserver::demo
