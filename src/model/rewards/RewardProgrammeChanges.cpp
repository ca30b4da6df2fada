#include "model/rewards/RewardProgrammeChanges.h"

#include "model/rewards/Rewards.h"

namespace pennrook::model::rewards {

double rulesPart(const CreditLine& line, RewardSource source, QDate asOf)
{
    if (source == RewardSource::points) {
        if (!line.pointsProgram || !line.pointsProgram->enabled) return 0;
        return earnedPoints(line, asOf) - line.pointsProgram->adjustment.value_or(0);
    }
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return 0;
    return earnedCashback(line, asOf) - line.cashbackProgram->adjustment.value_or(0);
}

AppData settingRewardTotal(const AppData& data, const QString& lineId, RewardSource source, double total, QDate asOf)
{
    QList<CreditLine> lines = data.creditLines;
    bool changed = false;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const CreditLine& line = data.creditLines[i];
        if (line.id != lineId) continue;
        const bool points = source == RewardSource::points;
        if (points ? !line.pointsProgram : !line.cashbackProgram) continue;
        const double adjustment = total - rulesPart(line, source, asOf);
        if (points)
            lines[i].pointsProgram->adjustment = adjustment;
        else
            lines[i].cashbackProgram->adjustment = adjustment;
        changed = true;
    }
    return changed ? data.withCreditLines(std::move(lines)) : data;
}

AppData settingMilesPrograms(const AppData& data, const QString& lineId, const QList<CardMilesProgram>& programs,
                             std::optional<double> rupiahPerPoint)
{
    if (std::none_of(data.creditLines.cbegin(), data.creditLines.cend(), [&](const CreditLine& l) { return l.id == lineId; }))
        return data;
    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (data.creditLines[i].id != lineId) continue;
        lines[i].milesPrograms = programs;
        if (lines[i].pointsProgram) lines[i].pointsProgram->rupiahPerPoint = rupiahPerPoint;
    }
    return data.withCreditLines(std::move(lines));
}

}  // namespace pennrook::model::rewards
