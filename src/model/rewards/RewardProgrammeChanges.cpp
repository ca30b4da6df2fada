/*
 * Produces changed copies of the document for two edits of a card's rewards: setting its shown
 * total and saving its miles programmes. The total is reached by rewriting the programme's
 * adjustment around what the rules earn. The miles save turns the user's edit into a patch and
 * applies it to the card as it stands now, then removes airline duplicates the merge may have
 * caused. The input document is left untouched in both.
 */
#include "model/rewards/RewardProgrammeChanges.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "model/rewards/Rewards.h"

#include <algorithm>

namespace pennrook::model::rewards {

double rulesPart(const CreditLine& line, RewardSource source, QDate asOf)
{
    if (source == RewardSource::points) {
        if (!line.pointsProgram || !line.pointsProgram->enabled) return 0;
        // The earned total already includes the adjustment, so it is taken out again: 1200 earned
        // with an adjustment of 200 leaves 1000 from the rules.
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
        // Reads come from the original and writes go to the copy, so the reference stays valid
        // while the copied list is modified.
        const CreditLine& line = data.creditLines[i];
        if (line.id != lineId) continue;
        const bool points = source == RewardSource::points;
        if (points ? !line.pointsProgram : !line.cashbackProgram) continue;
        // With 1000 from the rules and a wanted total of 1500 the adjustment becomes 500. It
        // replaces the old one, so repeating the call gives the same result.
        const double adjustment = total - rulesPart(line, source, asOf);
        if (points)
            lines[i].pointsProgram->adjustment = adjustment;
        else
            lines[i].cashbackProgram->adjustment = adjustment;
        changed = true;
    }
    return changed ? data.withCreditLines(std::move(lines)) : data;
}

namespace {

// One programme per airline, as the sheet keeps them: where the other side added one for an airline
// the user added too, the user's stays.
QList<CardMilesProgram> onePerAirline(const QList<CardMilesProgram>& merged, const QList<CardMilesProgram>& users)
{
    // Ownership goes by programme id, not airline, since both sides may have the same airline
    // under different ids.
    const auto isUsers = [&](const CardMilesProgram& p) {
        return std::any_of(users.cbegin(), users.cend(), [&](const CardMilesProgram& u) { return u.id == p.id; });
    };
    QList<CardMilesProgram> out;
    for (const CardMilesProgram& p : merged) {
        const auto same = std::find_if(out.begin(), out.end(), [&](const CardMilesProgram& q) { return q.catalogId == p.catalogId; });
        if (same == out.end())
            out.append(p);
        else if (isUsers(p) && !isUsers(*same))
            *same = p;
    }
    return out;
}

}  // namespace

SaveOverRecord settingMilesPrograms(const AppData& data, const CreditLine& card, const MilesSettings& opened,
                                    const MilesSettings& edited)
{
    const auto held = std::find_if(data.creditLines.cbegin(), data.creditLines.cend(),
                                   [&](const CreditLine& l) { return l.id == card.id; });
    if (held == data.creditLines.cend() || !isSameRecord(card, *held))
        return std::unexpected(SaveOverRecordError::recordDeleted);
    // Both sides of the comparison start from the held card and differ just in these settings, so
    // the patch carries nothing else. If the value of a point was 10 when opened and is still 10,
    // a 12 stored meanwhile survives.
    const auto with = [](CreditLine line, const MilesSettings& settings) {
        line.milesPrograms = settings.programs;
        if (line.pointsProgram) line.pointsProgram->rupiahPerPoint = settings.rupiahPerPoint;
        return line;
    };
    auto lines = patchedIn(data.creditLines, card.id, RecordPatch<CreditLine>::between(with(*held, opened), with(*held, edited)));
    if (!lines) return std::unexpected(lines.error());
    // Needed after the patch, because merging by programme can leave two entries for one airline.
    for (CreditLine& line : *lines)
        if (line.id == card.id && line.milesPrograms) line.milesPrograms = onePerAirline(*line.milesPrograms, edited.programs);
    return data.withCreditLines(std::move(*lines));
}

}  // namespace pennrook::model::rewards
