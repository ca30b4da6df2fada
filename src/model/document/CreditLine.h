#pragma once

#include "model/document/CardPrograms.h"
#include "model/document/ListsCompiledOnce.h"
#include "model/document/TransactionList.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <string_view>
#include <utility>

namespace pennrook::model {

enum class CreditLineType { creditCard, debitCard, paylater, kta };
enum class CardTheme { graphite, ink, slate, olive, clay };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::CreditLineType> {
    using E = pennrook::model::CreditLineType;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::creditCard, "credit_card"}, {E::debitCard, "debit_card"}, {E::paylater, "paylater"}, {E::kta, "kta"}};
};

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::CardTheme> {
    using E = pennrook::model::CardTheme;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::graphite, "graphite"}, {E::ink, "ink"}, {E::slate, "slate"}, {E::olive, "olive"}, {E::clay, "clay"}};
};

namespace pennrook::model {

// One card or account: a credit card, a debit card or cash wallet, a pay-later or a personal-loan line,
// with its transactions and reward programmes.
struct CreditLine {
    QString id;
    CreditLineType type = CreditLineType::creditCard;
    QString bankName;
    QString productName;
    std::optional<QString> last4;
    std::optional<QString> expiry;
    double totalLimit = 0;
    std::optional<QString> sharedLimitGroupId;
    qint64 dueDay = 0;
    std::optional<qint64> statementDay;
    CardTheme theme = CardTheme::graphite;
    std::optional<QString> accentColor;
    std::optional<QString> imageUrl;
    TransactionList transactions;
    QString createdAt;
    std::optional<PointsProgram> pointsProgram;
    std::optional<CashbackProgram> cashbackProgram;
    std::optional<double> annualFee;
    std::optional<qint64> annualFeeDueMonth;
    std::optional<qint64> annualFeeDueDay;
    std::optional<double> annualFeeWaiverThreshold;
    std::optional<QString> annualFeeWaiverPeriodStart;
    std::optional<QList<QString>> paidPeriods;
    std::optional<QList<CardMilesProgram>> milesPrograms;
    std::optional<qint64> ownerAccountId;
    std::optional<qint64> billedAfterDays;
    std::optional<bool> billedOnStatement;
    std::optional<bool> cashWallet;
    std::optional<QString> currency;
    std::optional<double> currencyLimit;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<CreditLine, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const CreditLine&) const = default;

    // Gives every transaction whose id already occurred earlier in the document a new id
    // ("legacy-tx-" + SHA-256 of its line id and its JSON), keeping its place and every other
    // field. The first holder of an id keeps it. Returns the input itself when no id repeats.
    static std::expected<QList<CreditLine>, DecodeError> repairDuplicateTransactionIds(const QList<CreditLine>& lines);
};

// Whether a transaction on the line is a charge that a statement bills: a positive amount on a
// credit card that is not an instalment's monthly payment.
bool isBillableCharge(const Transaction& transaction, const CreditLine& line);

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::CreditLine);
