#include "model/rewards/LoyaltyBalanceEdits.h"

#include "model/rewards/RewardAmountText.h"

#include <cmath>

namespace pennrook::model {

namespace {

std::optional<double> readTypedBalance(const QString& text)
{
    QString plain = text;
    plain.remove(u',');
    if (plain.isEmpty()) return 0.0;
    return readStrictDecimal(plain);
}

}  // namespace

void LoyaltyBalanceEdits::seed(const QList<LoyaltyFigures::Row>& rows, bool keepEdits)
{
    for (const LoyaltyFigures::Row& row : rows) {
        const QString text = amountText(row.amount);
        const auto typed = texts.constFind(row.id);
        const auto seeded = initial.constFind(row.id);
        const bool untouched = typed == texts.cend() || (seeded != initial.cend() && *seeded == *typed);
        if (!keepEdits || untouched) texts.insert(row.id, text);
        initial.insert(row.id, text);
    }
}

QList<std::pair<QString, double>> LoyaltyBalanceEdits::changes() const
{
    // QMap walks its keys in plain string order: the order in which the balances are written.
    QList<std::pair<QString, double>> list;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const auto seeded = initial.constFind(it.key());
        if (seeded == initial.cend() || *seeded != it.value()) list.append({it.key(), readBalance(it.value())});
    }
    return list;
}

QString LoyaltyBalanceEdits::amountText(double amount)
{
    return amount == 0 ? QString() : formatRewardAmount(2, amount);
}

QString LoyaltyBalanceEdits::figureText(double total)
{
    return rewardFigureText(total == std::round(total) ? std::round(total) : total);
}

double LoyaltyBalanceEdits::readBalance(const QString& text)
{
    const std::optional<double> value = readTypedBalance(text);
    if (!value || !std::isfinite(*value) || *value < 0) return 0;
    return *value;
}

bool LoyaltyBalanceEdits::isMuted(const QString& text)
{
    const std::optional<double> value = readTypedBalance(text);
    return !value || *value == 0 || !std::isfinite(*value);
}

}  // namespace pennrook::model
