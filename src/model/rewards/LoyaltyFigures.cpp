#include "model/rewards/LoyaltyFigures.h"

#include "model/cards/HotelLoyaltyProgram.h"
#include "model/rewards/MilesProgramOption.h"
#include "model/rewards/RewardRedemptions.h"

#include <algorithm>

namespace pennrook::model {

namespace LoyaltyFigures {

namespace {

bool hasBalanceRecord(const AppData& data, const QString& id)
{
    return std::any_of(data.rewardRedemptions.cbegin(), data.rewardRedemptions.cend(), [&](const RewardRedemption& r) {
        return r.kind == RewardRedemptionKind::balance && r.catalogId == id;
    });
}

bool programInUse(const AppData& data, const QString& id)
{
    for (const CreditLine& line : data.creditLines)
        for (const CardMilesProgram& p : line.milesPrograms.value_or(QList<CardMilesProgram>{}))
            if (p.catalogId == id) return true;
    return std::any_of(data.rewardRedemptions.cbegin(), data.rewardRedemptions.cend(), [&](const RewardRedemption& r) {
        return r.kind == RewardRedemptionKind::miles && r.catalogId == id;
    });
}

}  // namespace

QList<Row> airlineRows(const std::optional<AppData>& data)
{
    QList<Row> rows;
    if (!data) return rows;
    for (const MilesProgramOption& option : MilesProgramOption::all()) {
        if (!programInUse(*data, option.id)) continue;
        rows.append(Row{option.id, option.name, option.airline,
                        RewardRedemptions::loyaltyBalance(data->rewardRedemptions, option.id), false,
                        hasBalanceRecord(*data, option.id)});
    }
    return rows;
}

QList<Row> hotelRows(const std::optional<AppData>& data)
{
    QList<Row> rows;
    for (const HotelLoyaltyProgram& hotel : HotelLoyaltyProgram::all()) {
        Row row{hotel.id, hotel.name, hotel.brand, 0, true, false};
        if (data) {
            row.amount = RewardRedemptions::loyaltyBalance(data->rewardRedemptions, hotel.id);
            row.hasManualBalance = hasBalanceRecord(*data, hotel.id);
        }
        rows.append(row);
    }
    return rows;
}

Totals totals(const QList<Row>& airline, const QList<Row>& hotel)
{
    Totals t;
    for (const Row& r : airline) t.airlineMiles += r.amount;
    for (const Row& r : hotel) t.hotelPoints += r.amount;
    return t;
}

}  // namespace LoyaltyFigures

const QList<LoyaltyProgramChoice>& loyaltyProgramChoices()
{
    static const QList<LoyaltyProgramChoice> choices = [] {
        QList<LoyaltyProgramChoice> list;
        for (const MilesProgramOption& o : MilesProgramOption::all()) list.append({o.id, o.name});
        for (const HotelLoyaltyProgram& h : HotelLoyaltyProgram::all()) list.append({h.id, h.name});
        return list;
    }();
    return choices;
}

bool isLoyaltyProgramChoice(const QString& id)
{
    const auto& choices = loyaltyProgramChoices();
    return std::any_of(choices.cbegin(), choices.cend(), [&](const LoyaltyProgramChoice& c) { return c.id == id; });
}

QString loyaltyProgramName(const QString& id)
{
    if (const MilesProgramOption* airline = MilesProgramOption::find(id)) return airline->name;
    if (const HotelLoyaltyProgram* hotel = HotelLoyaltyProgram::find(id)) return hotel->name;
    return id;
}

}  // namespace pennrook::model
