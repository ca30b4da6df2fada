/*
 * Lists, for each record type, the JSON key of every stored member beside a pointer to it, as
 * compile-time tables found by the record's type. Besides the codecs, the merge in
 * "model/document/RecordMerge.h" walks the same tables: a row named `id` makes lists of that
 * record merge by id, and a row named `createdAt` tells a record from one made again under its id.
 * A member without a row is not merged, the result keeping the other side's value. Nested records
 * stand before the records that hold them, since a specialization must be declared before anything
 * would instantiate it.
 */
#pragma once

// The JSON form of every record of the document: one table of fields per record, read by both its
// decoding and its encoding (platform/JsonFields.h); the whole document's, a sync reply's and a
// backup's are in "model/document/DocumentFields.h". This is the form that cache files, backups and
// the server hold, so keys, their order and the rules are kept exactly as they are.
//
// The records' own decode/encode call into these tables; what a table cannot say (the document's
// clean-ups, repairs and migrations, the backup that reads its document separately) stays in the
// record's decode as a step before or after the table. `GoalSource` is a tagged value rather than a
// list of fields and keeps a codec of its own.

#include "model/document/Asset.h"
#include "model/document/Bill.h"
#include "model/document/Budget.h"
#include "model/document/Categories.h"
#include "model/document/CreditLine.h"
#include "model/document/DocumentSettings.h"
#include "model/document/Goal.h"
#include "model/document/Installment.h"
#include "model/document/Mortgage.h"
#include "model/document/RewardRedemption.h"
#include "model/document/SpendingEntry.h"
#include "model/document/SyncRecords.h"
#include "model/document/WorkedOutFigures.h"
#include "platform/JsonFields.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

// ---- Cards and their transactions ----------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::Transaction> {
    using R = pennrook::model::Transaction;
    // Rows merge one by one, so a category changed on one side and an amount changed on the other
    // both stand in the merged transaction. Members that belong together, such as
    // `foreignCurrency` and `foreignAmount` or the two `fundedByDebit...` ids, are separate rows
    // too and are not treated as a pair.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("date", &R::date),
        field::optional("createdAt", &R::createdAt),
        field::required("description", &R::description),
        field::required("amount", &R::amount),
        field::optional("category", &R::category),
        field::optional("subcategory", &R::subcategory),
        field::optional("earnsPoints", &R::earnsPoints),
        field::optional("pointsOverride", &R::pointsOverride),
        field::optional("doubledOverride", &R::doubledOverride),
        field::optional("foreignCurrency", &R::foreignCurrency),
        field::optional("foreignAmount", &R::foreignAmount),
        field::optional("channel", &R::channel),
        field::optional("earnsCashback", &R::earnsCashback),
        field::optional("cashbackOverride", &R::cashbackOverride),
        field::optional("fundedByDebitLineId", &R::fundedByDebitLineId),
        field::optional("fundedByDebitTransactionId", &R::fundedByDebitTransactionId),
        field::optional("adminFee", &R::adminFee),
        field::optional("reimbursedAmount", &R::reimbursedAmount),
        field::optional("reimbursedPending", &R::reimbursedPending),
        field::optional("reimbursedToLineId", &R::reimbursedToLineId),
        field::optional("reimbursedTransactionId", &R::reimbursedTransactionId),
        field::optional("reimbursedDate", &R::reimbursedDate),
        field::optional("recordedByAccountId", &R::recordedByAccountId),
        field::optional("captureSource", &R::captureSource),
        field::optional("billed", &R::billed),
        field::optional("assetId", &R::assetId),
        field::optional("assetLotId", &R::assetLotId),
        field::optional<pennrook::model::json::WorkedOut>("currencyAmount", &R::currencyAmount),
    };
};

// Without an `id` row this is only ever merged as a whole value or row by row inside its card.
// Where both sides started from a card with a programme and both still have it, a new
// `pointsPerAmount` here and a new `adjustment` there are both kept.
template <>
struct pennrook::platform::JsonFields<pennrook::model::PointsProgram> {
    using R = pennrook::model::PointsProgram;
    static constexpr auto fields = JsonFieldTable{
        field::required("enabled", &R::enabled),
        field::required("pointsPerAmount", &R::pointsPerAmount),
        field::optional("pointsAwarded", &R::pointsAwarded),
        field::optional("doubleCategories", &R::doubleCategories),
        field::optional("adjustment", &R::adjustment),
        field::optional("manualExpiryDate", &R::manualExpiryDate),
        field::optional("manualExpiryAmount", &R::manualExpiryAmount),
        field::optional("rupiahPerPoint", &R::rupiahPerPoint),
    };
};

// `adjustment` is merged as a value, never added up. From 0, with 500 on this side and 300 on the
// other, the outcome is 500 under `MergeSide::mine` and 300 under `theirs`, and
// `cashbackProgram.adjustment` is listed as a collision either way.
template <>
struct pennrook::platform::JsonFields<pennrook::model::CashbackProgram> {
    using R = pennrook::model::CashbackProgram;
    static constexpr auto fields = JsonFieldTable{
        field::required("enabled", &R::enabled),
        field::required("ratePercent", &R::ratePercent),
        field::optional("minTransactionAmount", &R::minTransactionAmount),
        field::optional("minMonthlySpend", &R::minMonthlySpend),
        field::optional("monthlyCap", &R::monthlyCap),
        field::optional("categories", &R::categories),
        field::optional("onlineOnly", &R::onlineOnly),
        field::optional("adjustment", &R::adjustment),
    };
};

// What tells one element from another in a merge is `id`, not `catalogId`. If each side adds a
// programme for the same `catalogId` under an id of its own, the card ends up with both; the same
// id added with different contents is a `bothAdded` collision, settled for the whole element.
template <>
struct pennrook::platform::JsonFields<pennrook::model::CardMilesProgram> {
    using R = pennrook::model::CardMilesProgram;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("catalogId", &R::catalogId),
        field::required("unitsPerMile", &R::unitsPerMile),
    };
};

// Cards name a group by its `id` in their `sharedLimitGroupId`, so the id has to outlive a change
// of name or limit. A list of groups merges by that id: renaming a group on one side and raising
// its `totalLimit` on the other gives one group with both changes.
template <>
struct pennrook::platform::JsonFields<pennrook::model::SharedLimitGroup> {
    using R = pennrook::model::SharedLimitGroup;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required("totalLimit", &R::totalLimit),
        field::optional("ownerAccountId", &R::ownerAccountId),
    };
};

// The widest nesting among the card records: `transactions` and `milesPrograms` are lists of
// records with ids, while the points and cashback programmes are single nested records. A
// collision key spells out the path, so two different amounts for transaction `t7` are reported as
// `transactions[t7].amount`.
template <>
struct pennrook::platform::JsonFields<pennrook::model::CreditLine> {
    using R = pennrook::model::CreditLine;
    // `totalLimit` and `currencyLimit` name `WorkedOut` as their codec while the other rows use
    // the one of their member's type. Dropping that argument would change how those two figures
    // are read or written, so it has to stay with the row when rows are edited.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("type", &R::type),
        field::required("bankName", &R::bankName),
        field::required("productName", &R::productName),
        field::optional("last4", &R::last4),
        field::optional("expiry", &R::expiry),
        field::required<pennrook::model::json::WorkedOut>("totalLimit", &R::totalLimit),
        field::optional("sharedLimitGroupId", &R::sharedLimitGroupId),
        field::required("dueDay", &R::dueDay),
        field::optional("statementDay", &R::statementDay),
        field::required("theme", &R::theme),
        field::optional("accentColor", &R::accentColor),
        field::optional("imageUrl", &R::imageUrl),
        field::required("transactions", &R::transactions),
        field::required("createdAt", &R::createdAt),
        field::optional("pointsProgram", &R::pointsProgram),
        field::optional("cashbackProgram", &R::cashbackProgram),
        field::optional("annualFee", &R::annualFee),
        field::optional("annualFeeDueMonth", &R::annualFeeDueMonth),
        field::optional("annualFeeDueDay", &R::annualFeeDueDay),
        field::optional("annualFeeWaiverThreshold", &R::annualFeeWaiverThreshold),
        field::optional("annualFeeWaiverPeriodStart", &R::annualFeeWaiverPeriodStart),
        field::optional("paidPeriods", &R::paidPeriods),
        field::optional("milesPrograms", &R::milesPrograms),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("billedAfterDays", &R::billedAfterDays),
        field::optional("billedOnStatement", &R::billedOnStatement),
        field::optional("cashWallet", &R::cashWallet),
        field::optional("currency", &R::currency),
        field::optional<pennrook::model::json::WorkedOut>("currencyLimit", &R::currencyLimit),
    };
};

// ---- Bills, loans and plans ----------------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::Bill> {
    using R = pennrook::model::Bill;
    // There is no `createdAt` row, so `isSameRecord` goes by the id alone for bills. `paidPeriods`
    // merges as a set even when one side no longer holds it: from A, with none on this side and A,
    // B on the other, the result is B, as the removal of A and the addition of B both count.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required("category", &R::category),
        field::required("amount", &R::amount),
        field::required("frequency", &R::frequency),
        field::required("dueDay", &R::dueDay),
        field::optional("dueMonth", &R::dueMonth),
        field::required("autoDebit", &R::autoDebit),
        field::optional("platform", &R::platform),
        field::optional("paymentCreditLineId", &R::paymentCreditLineId),
        field::optional("autoDebitTransactionId", &R::autoDebitTransactionId),
        field::optional("notes", &R::notes),
        field::optional("paidPeriods", &R::paidPeriods),
        field::optional("ownerAccountId", &R::ownerAccountId),
    };
};

// Periods have no `id` row, so a list of them merges by place. Starting from two periods, a third
// appended on one side and a new `rate` for the first on the other give three periods with the new
// rate. If the side that appended had also edited an earlier period, the whole list would collide.
template <>
struct pennrook::platform::JsonFields<pennrook::model::MortgageSchedulePeriod> {
    using R = pennrook::model::MortgageSchedulePeriod;
    static constexpr auto fields = JsonFieldTable{
        field::required("label", &R::label),
        field::required("months", &R::months),
        field::required("rate", &R::rate),
        field::required("monthlyAmount", &R::monthlyAmount),
        field::optional("type", &R::type),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::MortgageSchedule> {
    using R = pennrook::model::MortgageSchedule;
    // Each of the six rows merges separately, and nothing here ties `periods`, `amortization` and
    // `dates` to one another. A change to `periods` on one side and to `dates` on the other both
    // stand as stored; neither is worked out again from the other by the merge.
    static constexpr auto fields = JsonFieldTable{
        field::required("startDate", &R::startDate),
        field::required("bankDueDay", &R::bankDueDay),
        field::required("periods", &R::periods),
        field::required("amortization", &R::amortization),
        field::required("dates", &R::dates),
        field::required("paidIds", &R::paidIds),
    };
};

// Merged by `id` inside its mortgage. If this side removed prepayment `p2` while the other changed
// its `otherFees`, that is a collision at `prepayments[p2]`: under `MergeSide::mine` it is gone,
// under `theirs` it stays with the changed fees.
template <>
struct pennrook::platform::JsonFields<pennrook::model::MortgagePrepayment> {
    using R = pennrook::model::MortgagePrepayment;
    // The penalty is stored both as a rate and as an amount, each in a row of its own. Changing
    // one does not make the table or the merge adjust the other, so code that edits a prepayment
    // has to set both.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("date", &R::date),
        field::required("principal", &R::principal),
        field::required("penaltyRate", &R::penaltyRate),
        field::required("penaltyAmount", &R::penaltyAmount),
        field::required("otherFees", &R::otherFees),
        field::required("effect", &R::effect),
        field::optional("revisedMonthlyAmount", &R::revisedMonthlyAmount),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::Mortgage> {
    using R = pennrook::model::Mortgage;
    // `remainingBalance` and the instalment amounts are merged as the figures stored, not derived
    // from `schedule` or `prepayments`. Those two merge in depth, so different rates for the
    // second period are reported as `schedule.periods[1].rate`, places being counted from 0.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("propertyName", &R::propertyName),
        field::required("bankName", &R::bankName),
        field::required("originalLoan", &R::originalLoan),
        field::required("remainingBalance", &R::remainingBalance),
        field::required("paymentFrequency", &R::paymentFrequency),
        field::required("monthlyInstallment", &R::monthlyInstallment),
        field::optional("weeklyInstallment", &R::weeklyInstallment),
        field::optional("interestRate", &R::interestRate),
        field::required("tenorMonths", &R::tenorMonths),
        field::required("dueDay", &R::dueDay),
        field::optional("schedule", &R::schedule),
        field::optional("prepayments", &R::prepayments),
        field::optional("paymentCreditLineId", &R::paymentCreditLineId),
        field::optional("ownerAccountId", &R::ownerAccountId),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::Installment> {
    using R = pennrook::model::Installment;
    // `schedulePaymentWeeks` stands last although it goes with `schedulePaidIds` by name. Rows are
    // in the order of the stored keys, so moving it next to its relative for tidiness would change
    // the JSON.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required("provider", &R::provider),
        field::required("totalAmount", &R::totalAmount),
        field::required("remainingBalance", &R::remainingBalance),
        field::required("monthlyInstallment", &R::monthlyInstallment),
        field::required("remainingMonths", &R::remainingMonths),
        field::required("dueDay", &R::dueDay),
        field::optional("schedulePaidIds", &R::schedulePaidIds),
        field::optional("firstPaymentMonth", &R::firstPaymentMonth),
        field::optional("paymentCreditLineId", &R::paymentCreditLineId),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("schedulePaymentWeeks", &R::schedulePaymentWeeks),
    };
};

// ---- Assets and their history --------------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::AssetInstrument> {
    using R = pennrook::model::AssetInstrument;
    // An instrument is part of its asset and has no id of its own; `symbol` is only a value. When
    // both sides give an asset an instrument it did not have, and the two differ, one side's is
    // taken whole, so one side's `symbol` never ends up with the other's `unit`.
    static constexpr auto fields = JsonFieldTable{
        field::required("kind", &R::kind),
        field::required("symbol", &R::symbol),
        field::required("name", &R::name),
        field::optional("unit", &R::unit),
        field::optional("ratePct", &R::ratePct),
        field::optional("startDate", &R::startDate),
        field::optional("maturityDate", &R::maturityDate),
        field::optional("couponMonths", &R::couponMonths),
    };
};

// Lots merge by `id`, and each side's additions keep their place. From a, b, with x put between
// them on this side and y appended on the other, the result is a, x, b, y: x follows a here, so it
// follows a in the outcome.
template <>
struct pennrook::platform::JsonFields<pennrook::model::AssetLot> {
    using R = pennrook::model::AssetLot;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("date", &R::date),
        field::required("type", &R::type),
        field::required("units", &R::units),
        field::required("price", &R::price),
        field::optional("fee", &R::fee),
        field::optional("fromLineId", &R::fromLineId),
        field::optional("fromTransactionId", &R::fromTransactionId),
        field::optional("note", &R::note),
        field::optional("fxRate", &R::fxRate),
    };
};

// Having `updatedAt` but no `createdAt`, an asset is told by its id alone in `isSameRecord`, which
// does not look at the time of the last change.
template <>
struct pennrook::platform::JsonFields<pennrook::model::Asset> {
    using R = pennrook::model::Asset;
    // `updatedAt` is an ordinary row to the merge. When both sides stamped the asset with
    // different times it is listed as a collision, even if all their other changes fit together,
    // so a collision list with only this key does not mean the contents disagreed.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required("category", &R::category),
        field::required<pennrook::model::json::WorkedOut>("value", &R::value),
        field::optional("notes", &R::notes),
        field::required("updatedAt", &R::updatedAt),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("instrument", &R::instrument),
        field::optional<pennrook::model::json::WorkedOut>("units", &R::units),
        field::optional("pricing", &R::pricing),
        field::optional("lastPrice", &R::lastPrice),
        field::optional("lastPriceCurrency", &R::lastPriceCurrency),
        field::optional("lastPriceAt", &R::lastPriceAt),
        field::optional("fxRate", &R::fxRate),
        field::optional("manualPrice", &R::manualPrice),
        field::optional("manualPriceAt", &R::manualPriceAt),
        field::optional("lots", &R::lots),
    };
};

// `date` is not an identity for the merge: with no `id` row, a list of these handed to
// `mergedList` goes by place. If each side appended a different snapshot, the list collides whole
// as `bothResized` and one side's list is taken as it stands.
template <>
struct pennrook::platform::JsonFields<pennrook::model::NetWorthSnapshot> {
    using R = pennrook::model::NetWorthSnapshot;
    static constexpr auto fields = JsonFieldTable{
        field::required("date", &R::date),
        field::required<pennrook::model::json::WorkedOut>("value", &R::value),
        field::optional("ownerAccountId", &R::ownerAccountId),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::AssetCategorySnapshot> {
    using R = pennrook::model::AssetCategorySnapshot;
    // By place too, so growth on one side is the easy case: 4 snapshots at the start, 6 on this
    // side and the same 4 on the other give the 6, provided the first 4 were left alone.
    static constexpr auto fields = JsonFieldTable{
        field::required("date", &R::date),
        field::required("category", &R::category),
        field::required<pennrook::model::json::WorkedOut>("value", &R::value),
        field::optional("ownerAccountId", &R::ownerAccountId),
    };
};

// ---- Spending, budgets, goals and rewards --------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::SpendingEntry> {
    using R = pennrook::model::SpendingEntry;
    // `deletingSpendingEntry` needs `depositCreditLineId` and `depositTransactionId` together to
    // take the deposit off its card, so the two must be written and cleared together. The
    // `reimbursed...` ids have no part in that deletion.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("type", &R::type),
        field::required("category", &R::category),
        field::optional("subcategory", &R::subcategory),
        field::required("amount", &R::amount),
        field::required("date", &R::date),
        field::optional("createdAt", &R::createdAt),
        field::optional("description", &R::description),
        field::optional("depositCreditLineId", &R::depositCreditLineId),
        field::optional("depositTransactionId", &R::depositTransactionId),
        field::optional("adminFee", &R::adminFee),
        field::optional("reimbursedAmount", &R::reimbursedAmount),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("foreignCurrency", &R::foreignCurrency),
        field::optional<pennrook::model::json::WorkedOut>("foreignAmount", &R::foreignAmount),
        field::optional("recordedByAccountId", &R::recordedByAccountId),
        field::optional("captureSource", &R::captureSource),
        field::optional("reimbursedPending", &R::reimbursedPending),
        field::optional("reimbursedToLineId", &R::reimbursedToLineId),
        field::optional("reimbursedTransactionId", &R::reimbursedTransactionId),
        field::optional("reimbursedDate", &R::reimbursedDate),
    };
};

// In a merge a budget is known by `id`, not by its `categoryKey` and `month`. Two sides that each
// add a budget for the same category and month under different ids both keep theirs, and the
// merged list holds two for that month.
template <>
struct pennrook::platform::JsonFields<pennrook::model::Budget> {
    using R = pennrook::model::Budget;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("categoryKey", &R::categoryKey),
        field::required("month", &R::month),
        field::required("amount", &R::amount),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("currency", &R::currency),
        field::optional<pennrook::model::json::WorkedOut>("currencyAmount", &R::currencyAmount),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::GoalEntry> {
    using R = pennrook::model::GoalEntry;
    // Kinds written by a newer version read as a hand correction rather than failing the goal.
    using Kind = JsonEnumOr<pennrook::model::GoalEntryKind, pennrook::model::GoalEntryKind::update>;
    // Only the `kind` row names the lenient `Kind` codec. As a goal's `history` merges by `id`,
    // entries added on both sides are all kept: from e1, with e2 added here and e3 there, the
    // result is e1, e2, e3.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("date", &R::date),
        field::required("change", &R::change),
        field::required<Kind>("kind", &R::kind),
        field::optional("note", &R::note),
        field::optional("createdAt", &R::createdAt),
    };
};

// `createdAt` lets `isSameRecord` tell a goal from one made again under its id: two stamps that
// are both present and differ mean another goal, while a missing stamp on either side leaves the
// id to decide.
template <>
struct pennrook::platform::JsonFields<pennrook::model::Goal> {
    using R = pennrook::model::Goal;
    // `source` has no table, so the merge takes it whole from one side and never mixes the parts
    // of two sources. `currentAmount` is likewise a stored value, not a sum over `history`: two
    // different new amounts collide even where the entries behind them merge without one.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required("targetAmount", &R::targetAmount),
        field::required("source", &R::source),
        field::optional<pennrook::model::json::WorkedOut>("currentAmount", &R::currentAmount),
        field::required("createdAt", &R::createdAt),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("history", &R::history),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::RewardRedemption> {
    using R = pennrook::model::RewardRedemption;
    // Three rows point at records elsewhere by id: `lineId`, `transactionId` and
    // `settlementTransactionId`. The table stores them as they are and neither it nor the merge
    // checks that what they name still exists, so code that reads them must cope with an id that
    // finds nothing.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("lineId", &R::lineId),
        field::required("source", &R::source),
        field::required("sourceAmount", &R::sourceAmount),
        field::required("date", &R::date),
        field::optional("createdAt", &R::createdAt),
        field::required("kind", &R::kind),
        field::optional("catalogId", &R::catalogId),
        field::optional<pennrook::model::json::WorkedOut>("miles", &R::miles),
        field::optional("transactionId", &R::transactionId),
        field::optional("coveredAmount", &R::coveredAmount),
        field::optional("ownerAccountId", &R::ownerAccountId),
        field::optional("settlementTransactionId", &R::settlementTransactionId),
    };
};

// ---- Document settings -------------------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::CustomCategories> {
    using R = pennrook::model::CustomCategories;
    // Every row is `orDefault`, unlike the record tables above, which tell required rows from
    // optional ones. Each group is a row of its own, so an expense category added on one side and
    // an income category added on the other do not meet in a merge.
    static constexpr auto fields = JsonFieldTable{
        field::orDefault("spendingVersion", &R::spendingVersion),
        field::orDefault("assetVersion", &R::assetVersion),
        field::orDefault("expense", &R::expense),
        field::orDefault("income", &R::income),
        field::orDefault("asset", &R::asset),
        field::orDefault("bill", &R::bill),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::BuiltInCategoryOverrides> {
    using R = pennrook::model::BuiltInCategoryOverrides;
    // The four keys are also keys of `CustomCategories`. A collision key therefore tells the two
    // apart only by the prefix put before it, which comes from the record or the caller holding
    // this one.
    static constexpr auto fields = JsonFieldTable{
        field::orDefault("expense", &R::expense),
        field::orDefault("income", &R::income),
        field::orDefault("asset", &R::asset),
        field::orDefault("bill", &R::bill),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::ExcludedCategories> {
    using R = pennrook::model::ExcludedCategories;
    // Only expense and income are stored here. A further group added to the struct needs a row as
    // well; without one it would be missing from the JSON, and a merge would keep the other side's
    // value for it.
    static constexpr auto fields = JsonFieldTable{
        field::orDefault("expense", &R::expense),
        field::orDefault("income", &R::income),
    };
};

// ---- Sync --------------------------------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::SyncRevisions> {
    using R = pennrook::model::SyncRevisions;
    // The two revisions are optional independently of each other, so a reader has to handle either
    // one being present without the other.
    static constexpr auto fields = JsonFieldTable{
        field::optional("own", &R::own),
        field::optional("partner", &R::partner),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::SyncPartnerRef> {
    using R = pennrook::model::SyncPartnerRef;
    // Both rows are required. The `id` row also means that a list of these would merge by id, with
    // a changed `username` counted as a change to the same partner rather than as a new one.
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("username", &R::username),
    };
};
