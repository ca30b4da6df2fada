/*
 * Turns a request for a rewards sheet into a dialog, choosing which one from the current document.
 * Redeeming and the miles programmes fall back to a notice when there is nothing to work on, while
 * the balance editor gives null instead. The balances and history sheets are made without such a
 * check. Nothing is shown here: the caller receives the dialog and presents it.
 */
#include "features/rewards/RewardSheets.h"

#include "features/rewards/LoyaltyBalancesSheet.h"
#include "features/rewards/MilesProgramsSheet.h"
#include "features/rewards/RedeemMilesSheet.h"
#include "features/rewards/RedemptionHistorySheet.h"
#include "locale/Localize.h"
#include "interface/DocumentView.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "model/rewards/KeptRewardFigures.h"
#include "model/rewards/RedeemMilesFigures.h"
#include "ui/page/ShellKit.h"

namespace pennrook::features::rewards {

using locale::localize;

QDialog* makeRedeemMilesSheet(app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                              const CardServices* cards, const QString& lineId, QWidget* parent)
{
    // Looks up a card's figures in the document's kept results, at the store's current day clock.
    // It holds the store by reference and is used within this call.
    const auto figures = [&store](const model::CreditLine& line) {
        return store.kept().of<model::rewards::KeptRewardFigures>().of(line, store.dayClock());
    };
    // With no redeemable entry a plain notice takes the sheet's place; lineId plays no part in
    // that choice.
    if (model::rewards::redeemEntries(store.state(), figures).isEmpty()) {
        auto* sheet = new ui::DetailSheet(localize(u"rewards.redeemToMilesTitle"), {}, parent, 520, 700);
        sheet->setObjectName(QStringLiteral("redeemMilesSheet"));
        // Set here because the notice is a generic DetailSheet; closing it then frees it.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto* empty = new EmptyState(QStringLiteral("airplane"), localize(u"rewards.redeemEmptyTitle"),
                                     localize(u"rewards.redeemEmptyBody"), sheet);
        empty->setObjectName(QStringLiteral("redeemEmpty"));
        sheet->addContent(empty);
        return sheet;
    }
    return new RedeemMilesSheet(rewards, events, store, cards, lineId, parent);
}

QDialog* makeMilesProgramsSheet(app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                                const CardServices* cards, const QString& lineId, QWidget* parent)
{
    // An absent document and an unknown id both fall through to the notice below. The card is
    // looked up now, so an id from an old route is checked against the present list.
    if (const auto& data = store.state())
        for (const model::CreditLine& line : data->creditLines)
            if (line.id == lineId) return new MilesProgramsSheet(rewards, events, store, cards, line, parent);
    return makeMilesProgramsGoneSheet(parent);
}

QDialog* makeLoyaltyBalancesSheet(app::RewardActions& rewards, app::AppEvents& events,
                                  app::DocumentView& store, QWidget* parent)
{
    return new LoyaltyBalancesSheet(rewards, events, store, parent);
}

QDialog* makeLoyaltyBalanceEditor(app::RewardActions& rewards, app::AppEvents& events,
                                  app::DocumentView& store, const QString& programId,
                                  QWidget* parent)
{
    // Null stands for an absent document and is handed on to both row functions.
    const model::AppData* data = store.state() ? &*store.state() : nullptr;
    // Airline rows are searched before hotel rows, and the first with the id wins.
    for (const auto& row : model::rewards::airlineRows(data) + model::rewards::hotelRows(data))
        if (row.id == programId) return new LoyaltyBalanceEditor(rewards, events, row, parent);
    // Unlike the sheets above, an unknown programme gives no dialog at all, so callers must check
    // for null.
    return nullptr;
}

QDialog* makeRedemptionHistorySheet(app::RewardActions& rewards, app::AppEvents& events,
                                    app::DocumentView& store, QWidget* parent)
{
    return new RedemptionHistorySheet(rewards, events, store, parent);
}

}  // namespace pennrook::features::rewards
