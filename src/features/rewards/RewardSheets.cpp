#include "features/rewards/RewardSheets.h"

#include "features/rewards/LoyaltyBalancesSheet.h"
#include "features/rewards/MilesProgramsSheet.h"
#include "features/rewards/RedeemMilesSheet.h"
#include "features/rewards/RedemptionHistorySheet.h"
#include "locale/Localize.h"
#include "model/rewards/RedeemMilesFigures.h"
#include "ui/page/ShellKit.h"

namespace pennrook::features::rewards {

using locale::localize;

QDialog* makeRedeemMilesSheet(app::AppActions& model, app::DocumentView& store, const QString& lineId, QWidget* parent)
{
    const auto figures = [&store](const model::CreditLine& line) { return store.rewardFigures(line); };
    if (model::RedeemMilesFigures::entries(store.state(), figures).isEmpty()) {
        auto* sheet = new ui::DetailSheet(localize(u"rewards.redeemToMilesTitle"), {}, parent, 520, 700);
        sheet->setObjectName(QStringLiteral("redeemMilesSheet"));
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto* empty = new EmptyState(QStringLiteral("airplane"), localize(u"rewards.redeemEmptyTitle"),
                                     localize(u"rewards.redeemEmptyBody"), sheet);
        empty->setObjectName(QStringLiteral("redeemEmpty"));
        sheet->addContent(empty);
        return sheet;
    }
    return new RedeemMilesSheet(model, store, lineId, parent);
}

QDialog* makeMilesProgramsSheet(app::AppActions& model, app::DocumentView& store, const QString& lineId, QWidget* parent)
{
    if (const auto& data = store.state())
        for (const model::CreditLine& line : data->creditLines)
            if (line.id == lineId) return new MilesProgramsSheet(model, store, line, parent);
    return makeMilesProgramsGoneSheet(parent);
}

QDialog* makeLoyaltyBalancesSheet(app::AppActions& model, app::DocumentView& store, QWidget* parent)
{
    return new LoyaltyBalancesSheet(model, store, parent);
}

QDialog* makeLoyaltyBalanceEditor(app::AppActions& model, app::DocumentView& store, const QString& programId,
                                  QWidget* parent)
{
    const model::AppData* data = store.state() ? &*store.state() : nullptr;
    for (const auto& row : model::LoyaltyFigures::airlineRows(data) + model::LoyaltyFigures::hotelRows(data))
        if (row.id == programId) return new LoyaltyBalanceEditor(model, row, parent);
    return nullptr;
}

QDialog* makeRedemptionHistorySheet(app::AppActions& model, app::DocumentView& store, QWidget* parent)
{
    return new RedemptionHistorySheet(model, store, parent);
}

}  // namespace pennrook::features::rewards
