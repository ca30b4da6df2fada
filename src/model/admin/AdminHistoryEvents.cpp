#include "model/admin/AdminHistoryEvents.h"

#include "model/admin/AdminCsv.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <cmath>

namespace pennrook::model::admin {

namespace {

struct KindRow {
    const char* type;
    const char* symbol;
    AdminHistoryColor color;
    AdminHistoryCategory category;
};
using C = AdminHistoryColor;
using K = AdminHistoryCategory;
constexpr KindRow kKinds[] = {
    {"trial_started", "timer", C::orange, K::subscription},
    {"trial_ended", "timer", C::orange, K::subscription},
    {"purchased", "checkmark.circle", C::green, K::subscription},
    {"converted", "checkmark.circle", C::green, K::subscription},
    {"renewed", "arrow.clockwise", C::green, K::subscription},
    {"reactivated", "arrow.clockwise", C::green, K::subscription},
    {"product_changed", "arrow.up.arrow.down", C::purple, K::subscription},
    {"canceled", "xmark.circle", C::pink, K::subscription},
    {"expired", "xmark.circle", C::pink, K::subscription},
    {"billing_issue", "creditcard.trianglebadge.exclamationmark", C::pink, K::billing},
    {"billing_recovered", "creditcard", C::green, K::billing},
    {"refunded", "arrow.uturn.backward.circle", C::pink, K::billing},
    {"refund_requested", "creditcard", C::pink, K::billing},
    {"refund_reversed", "arrow.uturn.backward.circle", C::green, K::billing},
    {"refund_declined", "creditcard", C::tertiary, K::billing},
    {"claim_submitted", "creditcard", C::tertiary, K::billing},
    {"claim_approved", "checkmark.circle", C::green, K::billing},
    {"claim_rejected", "xmark.circle", C::pink, K::billing},
    {"first_seen", "person.badge.plus", C::accent, K::account},
    {"last_seen", "iphone", C::tertiary, K::account},
};

}  // namespace

QString rawText(AdminHistoryCategory category) { return platform::rawQString(category); }

std::optional<AdminHistoryCategory> adminHistoryCategoryFromRaw(const QString& raw)
{
    return platform::fromRawString<AdminHistoryCategory>(raw);
}

AdminHistoryKind adminHistoryKind(const QString& type)
{
    for (const KindRow& k : kKinds)
        if (type == QLatin1String(k.type))
            return {QString::fromLatin1(k.symbol), k.color, k.category, type == QLatin1String("billing_recovered")};
    return {QStringLiteral("circle.dotted"), AdminHistoryColor::tertiary, std::nullopt, false};
}

bool adminHistoryTypeIn(const QString& type, AdminHistoryCategory category)
{
    return category == AdminHistoryCategory::all || adminHistoryKind(type).category == category;
}

AdminHistoryTitle adminHistoryEventTitle(const QString& label, const std::optional<QString>& product)
{
    if (product && !product->isEmpty()) {
        const qsizetype at = label.indexOf(*product, 0, Qt::CaseSensitive);
        if (at >= 0) return {label.left(at), *product, label.mid(at + product->size())};
    }
    return {label, {}, {}};
}

QString adminHistoryCsvRow(const QString& id, const QString& type, const QString& label,
                           const std::optional<QString>& product, const QString& source, const QString& at,
                           std::optional<double> amount, const std::optional<QString>& currency)
{
    const QString amountText = amount && std::isfinite(*amount) ? adminShortestDecimal(*amount) : QString();
    return csvRow({id, type, label, product.value_or(QString()), source, at, amountText, currency.value_or(QString())},
                  {6});
}

}  // namespace pennrook::model::admin
