#include "model/rewards/RewardProgrammeChanges.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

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

SaveOverRecord settingMilesPrograms(const AppData& data, const QString& lineId, const MilesSettings& opened,
                                    const MilesSettings& edited)
{
    const auto held = std::find_if(data.creditLines.cbegin(), data.creditLines.cend(),
                                   [&](const CreditLine& l) { return l.id == lineId; });
    if (held == data.creditLines.cend()) return std::unexpected(SaveOverRecordError::recordDeleted);
    const auto with = [](CreditLine line, const MilesSettings& settings) {
        line.milesPrograms = settings.programs;
        if (line.pointsProgram) line.pointsProgram->rupiahPerPoint = settings.rupiahPerPoint;
        return line;
    };
    auto lines = patchedIn(data.creditLines, lineId, RecordPatch<CreditLine>::between(with(*held, opened), with(*held, edited)));
    if (!lines) return std::unexpected(lines.error());
    return data.withCreditLines(std::move(*lines));
}

}  // namespace pennrook::model::rewards
