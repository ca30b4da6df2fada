#pragma once

#include "model/document/AppDataFwd.h"
#include "model/rewards/Rewards.h"
#include "ui/KitPainter.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::features {

// The rows of a card's history, painted by the history list's delegate in the wallet's row sizes.

// Everything one history row shows, worked out before it is painted.
struct TransactionRowFacts {
    QString id;
    QString systemImage;
    ui::AdaptiveColor iconColor;
    QString title;
    QString secondLine;  // the parts joined; the row draws the dot before the unbilled capsule
    bool unbilled = false;
    QString amount;      // signed, in directional isolates
    bool amountAbove0 = false;
    QString mainAmount;  // the main-currency line under a foreign card's amount
    QString foreign;     // the chip of a foreign amount
    QString notes;       // points and cashback
};

struct TransactionRowInputs {
    const model::AppData* document = nullptr;
    model::rewards::RewardFigures rewards;
    bool showDate = false;
    std::optional<bool> unbilled;
    const currency::FxRates* rates = nullptr;
};
TransactionRowFacts transactionRowFacts(const model::Transaction& tx, const model::CreditLine& line,
                                        const TransactionRowInputs& inputs);

// Whether the row shows the unbilled capsule: a record still to be billed, neither an exchange nor
// an asset's purchase (those rows show their rate or asset there instead).
bool showsUnbilled(const model::Transaction& tx, const model::CreditLine& line, const TransactionRowInputs& inputs);
// How much taller a row with the unbilled capsule is than one without, in the language shown:
// nothing where the capsule fits the Latin row, its marks' reach where they make it taller.
double unbilledRowGrowth();

// Paints a history row into `rect` (54 high at least, more by `unbilledRowGrowth` with the capsule).
void paintTransactionRow(QPainter& painter, const QRectF& rect, const TransactionRowFacts& facts,
                         const ui::PaintContext& ctx);
// Rows are 54 high, 70 when the amount has both a main-currency line and a notes line under it.
constexpr int kRowHeight = ui::DesignTokens::cardHistoryList::rowHeight;
constexpr int kTallRowHeight = ui::DesignTokens::cardHistoryList::tallRowHeight;

}  // namespace pennrook::features
