/*
 * Joins the document's redemptions to the built-in airline and hotel tables by programme id, and
 * gives the rows, totals, badges and rate texts drawn from them. Rows are built anew on each call,
 * and the totals build both lists again to sum them. Without a document there are no airline rows,
 * while the hotels are still listed with 0. Badges come from a table of their own under the same
 * ids, so a programme added to the catalogues needs an entry there too or gets a fallback badge.
 */
#include "model/rewards/LoyaltyFigures.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/rewards/MilesProgramOption.h"
#include "model/rewards/RewardRedemptions.h"

#include <cmath>

namespace pennrook::model::rewards {

namespace {

// Points at literals instead of holding QStrings, which lets the table be constexpr; the text is
// copied into a QString when asked for.
struct LoyaltyBadgeStyle {
    const char16_t* id;
    const char16_t* text;
    int colorIndex;
};

// One entry per built-in programme, airlines first, in the order the screens list them.
constexpr LoyaltyBadgeStyle kLoyaltyBadgeStyles[] = {
    {u"krisflyer", u"SQ", 3},         {u"garudamiles", u"GA", 2},      {u"asiamiles", u"CX", 2},
    {u"airasiarewards", u"AA", 7},    {u"avios", u"AV", 0},            {u"enrich", u"MH", 4},
    {u"royalorchid", u"TG", 6},       {u"skywards", u"EK", 7},         {u"etihadguest", u"EY", 3},
    {u"anamileageclub", u"ANA", 6},   {u"jalmiles", u"JAL", 7},        {u"linkmiles", u"CIT", 1},
    {u"marriott_bonvoy", u"MB", 1},   {u"accor_live_limitless", u"ALL", 4},
    {u"hilton_honors", u"HH", 0},     {u"ihg_one_rewards", u"IHG", 5},
};

const LoyaltyBadgeStyle* loyaltyBadgeStyle(const QString& programId)
{
    for (const LoyaltyBadgeStyle& style : kLoyaltyBadgeStyles)
        if (programId == QStringView(style.id)) return &style;
    return nullptr;
}

// The mere presence of a `balance` record counts, whatever its amount: a balance set by hand to 0
// is still a manual one.
bool hasManualLoyaltyBalance(const QList<RewardRedemption>& redemptions, const QString& programId)
{
    for (const RewardRedemption& r : redemptions)
        if (r.kind == RewardRedemptionKind::balance && r.catalogId == programId) return true;
    return false;
}

// Either a card's programme or a `miles` redemption is enough. A `balance` record alone does not
// make an airline count as in use.
bool loyaltyAirlineInUse(const AppData& data, const QString& programId)
{
    for (const CreditLine& line : data.creditLines)
        if (line.milesPrograms)
            for (const CardMilesProgram& program : *line.milesPrograms)
                if (program.catalogId == programId) return true;
    for (const RewardRedemption& r : data.rewardRedemptions)
        if (r.kind == RewardRedemptionKind::miles && r.catalogId == programId) return true;
    return false;
}

}  // namespace

QList<LoyaltyRow> airlineRows(const AppData* data)
{
    QList<LoyaltyRow> rows;
    if (!data) return rows;
    for (const MilesProgramOption& option : MilesProgramOption::all()) {
        if (!loyaltyAirlineInUse(*data, option.id)) continue;
        rows.append({option.id, option.name, option.airline,
                     loyaltyBalance(data->rewardRedemptions, option.id), false,
                     hasManualLoyaltyBalance(data->rewardRedemptions, option.id)});
    }
    return rows;
}

QList<LoyaltyRow> hotelRows(const AppData* data)
{
    QList<LoyaltyRow> rows;
    for (const HotelLoyaltyProgram& hotel : HotelLoyaltyProgram::all()) {
        // The last three values are the amount, `isHotel` and `hasManualBalance`; the amount and
        // the manual flag keep these defaults when there is no document.
        LoyaltyRow row{hotel.id, hotel.name, hotel.brand, 0, true, false};
        if (data) {
            row.amount = loyaltyBalance(data->rewardRedemptions, hotel.id);
            row.hasManualBalance = hasManualLoyaltyBalance(data->rewardRedemptions, hotel.id);
        }
        rows.append(row);
    }
    return rows;
}

std::pair<double, double> loyaltyTotals(const AppData* data)
{
    double miles = 0;
    for (const LoyaltyRow& row : airlineRows(data)) miles += row.amount;
    double points = 0;
    for (const LoyaltyRow& row : hotelRows(data)) points += row.amount;
    return {miles, points};
}

const QList<LoyaltyProgramChoice>& loyaltyProgramChoices()
{
    // Runs once, on the first call. The order matters beyond display: the miles programmes edit
    // proposes the first free entry of this list, so airlines are offered before hotels.
    static const QList<LoyaltyProgramChoice> choices = [] {
        QList<LoyaltyProgramChoice> list;
        for (const MilesProgramOption& option : MilesProgramOption::all()) list.append({option.id, option.name});
        for (const HotelLoyaltyProgram& hotel : HotelLoyaltyProgram::all()) list.append({hotel.id, hotel.name});
        return list;
    }();
    return choices;
}

QString loyaltyBadgeText(const QString& programId)
{
    if (const LoyaltyBadgeStyle* style = loyaltyBadgeStyle(programId)) return QString::fromUtf16(style->text);
    // Reached only by a hotel without a style entry; the four built-in ones all have one. An id in
    // neither table gets the symbol below.
    if (HotelLoyaltyProgram::find(programId)) return QStringLiteral("H");
    return QString(QChar(0x2726));
}

std::optional<int> loyaltyBadgeColorIndex(const QString& programId)
{
    if (const LoyaltyBadgeStyle* style = loyaltyBadgeStyle(programId)) return style->colorIndex;
    return std::nullopt;
}

double loyaltyBadgeTextFactor(const QString& text) { return text.size() < 3 ? 0.36 : 0.3; }

QString formatRewardAmount(int digits, double value)
{
    if (!std::isfinite(value)) return {};
    const double scale = std::pow(10.0, digits);
    const double rounded = std::round(value * scale) / scale;  // std::round takes halves away from zero
    // A finite value can still overflow when scaled: 1e308 with two digits becomes infinite, so
    // finiteness is tested again after rounding.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 1e18) return QStringLiteral("-");
    QString text = pennrook::currency::MoneyNumberFormatters::format(rounded, digits);
    // Zeros are trimmed only behind a decimal point: "12.50" becomes "12.5" and "12.00" becomes
    // "12", but "100" must not shrink to "1".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text;
}

QString milesRateText(bool isPoints, double value)
{
    // Exactly one point per mile has its own wording, so this test has to come before the general
    // points case.
    if (isPoints && value == 1) return locale::localize(u"mac.rewardsOnePointPerMile");
    if (isPoints) {
        QString units = QStringLiteral("-");
        // A whole rate shows no decimals and any other shows one, so 2 gives "2" and 2.5 gives
        // "2.5". Rates that are not finite or lie beyond 1e18 keep the "-".
        if (std::isfinite(value) && std::fabs(value) <= 1e18)
            units = pennrook::currency::MoneyNumberFormatters::format(value, value == std::trunc(value) ? 0 : 1);
        return locale::localize(u"rewards.pointsPerMile", {{u"units", units}});
    }
    return locale::localize(u"rewards.rupiahPerMile", {{u"units", pennrook::currency::formatMoney(value)}});
}

}  // namespace pennrook::model::rewards
