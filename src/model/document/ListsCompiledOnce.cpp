// Compiled alone (see ListsCompiledOnce.h).
#define PENNROOK_LISTS_COMPILED_HERE

#include "model/document/ListsCompiledOnce.h"

#include "model/document/Asset.h"
#include "model/document/Bill.h"
#include "model/document/Budget.h"
#include "model/document/CardPrograms.h"
#include "model/document/CreditLine.h"
#include "model/document/Goal.h"
#include "model/document/Installment.h"
#include "model/document/Mortgage.h"
#include "model/document/RewardRedemption.h"
#include "model/document/SpendingEntry.h"
#include "model/document/Transaction.h"

// The explicit instantiations need complete record types, hence the record headers above. The
// macro leaves its last declaration without a semicolon, which the one written here supplies.
PENNROOK_LIST_COMPILED_HERE(pennrook::model::CreditLine);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::SharedLimitGroup);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::CardMilesProgram);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Bill);
// Mortgage and the next two answer the extern declarations at the end of Mortgage.h. Without them,
// a build that does not inline the list members would fail to link. MortgageSchedule has no entry,
// as a mortgage holds it in an optional and not in a list.
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Mortgage);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::MortgageSchedulePeriod);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::MortgagePrepayment);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Installment);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Asset);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::AssetLot);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::NetWorthSnapshot);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::AssetCategorySnapshot);
// Each type may stand here once only: a second explicit instantiation of the same list is an
// error.
PENNROOK_LIST_COMPILED_HERE(pennrook::model::SpendingEntry);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Goal);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::GoalEntry);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::RewardRedemption);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Budget);
PENNROOK_LIST_COMPILED_HERE(pennrook::model::Transaction);
