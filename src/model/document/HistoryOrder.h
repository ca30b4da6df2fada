#pragma once

namespace pennrook::model {

// How a transaction history is grouped and in which order its rows and groups come: a card's
// history in the inspector and the transactions page's history offer the same choices, and the
// kit's history menus list them in this order.
enum class HistoryGrouping { byDate, category };
enum class HistorySort { dateDesc, dateAsc, amountDesc, amountAsc };

}  // namespace pennrook::model
