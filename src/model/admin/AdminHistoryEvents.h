#pragma once

#include "model/admin/AdminDates.h"
#include "platform/JsonReader.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <numeric>
#include <optional>

// A customer's purchase and subscription history: the filter categories and the kind of each event
// (its symbol, colour and category), the newest-first order, the title with the product in bold,
// and the history's CSV. The templates take the console's history events (`id`, `type`, `label`,
// `product`, `source`, `at`, `amount`, `currency`).
namespace pennrook::model::admin {

enum class AdminHistoryCategory { all, subscription, billing, account };
inline constexpr AdminHistoryCategory kAdminHistoryCategories[] = {
    AdminHistoryCategory::all, AdminHistoryCategory::subscription, AdminHistoryCategory::billing,
    AdminHistoryCategory::account};
QString rawText(AdminHistoryCategory category);  // "All events", "Subscriptions", "Billing", "Account"
std::optional<AdminHistoryCategory> adminHistoryCategoryFromRaw(const QString& raw);

enum class AdminHistoryColor { orange, purple, pink, green, accent, tertiary };
struct AdminHistoryKind {
    QString symbol;
    AdminHistoryColor color = AdminHistoryColor::tertiary;
    std::optional<AdminHistoryCategory> category;  // none for a type the console does not know
    bool checkBadge = false;                       // "billing_recovered": the card with a check
};
AdminHistoryKind adminHistoryKind(const QString& type);
bool adminHistoryTypeIn(const QString& type, AdminHistoryCategory category);

// Newest first; events whose time does not read go last; equal times keep the server's order.
template <class Event>
QList<Event> adminOrderedHistoryEvents(const QList<Event>& events)
{
    QList<qint64> at;
    at.reserve(events.size());
    constexpr qint64 distantPast = std::numeric_limits<qint64>::min();
    for (const Event& e : events) {
        const auto instant = cachedAdminDate(e.at);
        at.append(instant ? instant->toMSecsSinceEpoch() : distantPast);
    }
    QList<qsizetype> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return at[a] > at[b]; });
    QList<Event> ordered;
    ordered.reserve(events.size());
    for (const qsizetype i : order) ordered.append(events[i]);
    return ordered;
}

template <class Event>
QList<Event> adminFilteredHistoryEvents(const QList<Event>& events, AdminHistoryCategory category)
{
    QList<Event> kept;
    for (const Event& e : adminOrderedHistoryEvents(events))
        if (adminHistoryTypeIn(e.type, category)) kept.append(e);
    return kept;
}

// The title in three parts: the label before the product, the product (bold), the label after it;
// the whole label in `before` when the product is absent, empty or not in it (exact case).
struct AdminHistoryTitle {
    QString before;
    QString bold;
    QString after;
    bool operator==(const AdminHistoryTitle&) const = default;
};
AdminHistoryTitle adminHistoryEventTitle(const QString& label, const std::optional<QString>& product);

// One CSV line of an event (the amount the only numeric column), and the whole export.
QString adminHistoryCsvRow(const QString& id, const QString& type, const QString& label,
                           const std::optional<QString>& product, const QString& source, const QString& at,
                           std::optional<double> amount, const std::optional<QString>& currency);

template <class Event>
QString adminHistoryCsv(const QList<Event>& events)
{
    QString text = QStringLiteral("id,type,label,product,source,date,amount,currency\r\n");
    for (const Event& e : adminOrderedHistoryEvents(events))
        text += adminHistoryCsvRow(e.id, e.type, e.label, e.product, e.source, e.at, e.amount, e.currency)
                + QStringLiteral("\r\n");
    return text;
}

}  // namespace pennrook::model::admin

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::admin::AdminHistoryCategory> {
    using E = pennrook::model::admin::AdminHistoryCategory;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::all, "All events"}, {E::subscription, "Subscriptions"}, {E::billing, "Billing"}, {E::account, "Account"}};
};
