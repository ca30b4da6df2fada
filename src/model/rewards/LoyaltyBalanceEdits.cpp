/*
 * Keeps typed balance texts apart from the texts the stored amounts gave, and works out from the
 * two what a save writes. `seed` fills both maps; a field counts as edited when its entries
 * differ. The muted state, the issues, the save check and the changes all go through `reading`, so
 * they judge a text by one rule.
 */
#include "model/rewards/LoyaltyBalanceEdits.h"

#include "model/rewards/RewardAmountText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::rewards {

void LoyaltyBalanceEdits::seed(const QList<LoyaltyRow>& rows, bool keepEdits)
{
    for (const LoyaltyRow& row : rows) {
        const QString text = amountText(row.amount);
        const auto typed = texts.constFind(row.id);
        const auto seeded = initial.constFind(row.id);
        // Worked out before `initial` is overwritten below, as it needs the old seeded text.
        // Seeded "100", typed "250", amount now 120: the field keeps "250", `initial` becomes
        // "120", and the edit still counts as a change.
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
        // Texts are compared, not numbers. A cleared field differs from its seeded "100" and reads
        // as 0, so 0 is written for it; text that does not read is left out.
        if ((seeded == initial.cend() || *seeded != it.value()) && reading(it.value()))
            list.append({it.key(), readBalance(it.value())});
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

locale::AmountRule LoyaltyBalanceEdits::balanceRule()
{
    locale::AmountRule rule = locale::AmountRule::number();
    rule.decimals = 2;
    return rule;
}

std::expected<double, locale::AmountIssue> LoyaltyBalanceEdits::reading(const QString& text)
{
    const auto value = locale::readTypedAmount(text, balanceRule());
    // Turned from an error into a value, as otherwise a field left empty would block `canSave`.
    if (!value && value.error() == locale::AmountIssue::empty) return 0.0;
    return value;
}

double LoyaltyBalanceEdits::readBalance(const QString& text) { return reading(text).value_or(0); }

std::optional<QString> LoyaltyBalanceEdits::issueOf(const QString& text)
{
    return locale::amountIssueMessage(reading(text), balanceRule());
}

bool LoyaltyBalanceEdits::isMuted(const QString& text) { return readBalance(text) == 0; }

std::optional<QString> LoyaltyBalanceEdits::firstIssue(const QList<LoyaltyRow>& rows) const
{
    for (const LoyaltyRow& row : rows)
        if (auto issue = issueOf(texts.value(row.id))) return locale::labelledIssue(row.name, issue);
    return std::nullopt;
}

bool LoyaltyBalanceEdits::canSave() const
{
    // Goes through every kept text, those of rows no longer listed included, while `firstIssue`
    // looks only at the rows it is given.
    return std::all_of(texts.cbegin(), texts.cend(), [](const QString& text) { return reading(text).has_value(); });
}

}  // namespace pennrook::model::rewards
