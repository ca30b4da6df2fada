#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

enum class MortgagePaymentFrequency { monthly, weekly };
enum class MortgageRateType { fixed, floating };
enum class MortgagePrepaymentEffect { shorterTerm, lowerPayment };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::MortgagePaymentFrequency> {
    using E = pennrook::model::MortgagePaymentFrequency;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::monthly, "monthly"}, {E::weekly, "weekly"}};
};
template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::MortgageRateType> {
    using E = pennrook::model::MortgageRateType;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::fixed, "fixed"}, {E::floating, "floating"}};
};
template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::MortgagePrepaymentEffect> {
    using E = pennrook::model::MortgagePrepaymentEffect;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::shorterTerm, "shorter_term"},
                                                                 {E::lowerPayment, "lower_payment"}};
};

namespace pennrook::model {

// One rate tier of a mortgage schedule.
struct MortgageSchedulePeriod {
    QString label;
    qint64 months = 0;
    double rate = 0;
    double monthlyAmount = 0;
    std::optional<MortgageRateType> type;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<MortgageSchedulePeriod, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const MortgageSchedulePeriod&) const = default;
};

// The tiered schedule of a mortgage with its stored month-by-month amortisation and paid weeks.
struct MortgageSchedule {
    QString startDate;
    qint64 bankDueDay = 0;
    QList<MortgageSchedulePeriod> periods;
    QList<QList<double>> amortization;  // per month: [principal, interest]
    QList<QList<QString>> dates;        // per month: the due date and the dates 7, 14 and 21 days later
    QList<QString> paidIds;             // "p<tier>-m<month>-w<week>"
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<MortgageSchedule, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const MortgageSchedule&) const = default;
};

// An extra principal payment on a mortgage.
struct MortgagePrepayment {
    QString id;
    QString date{};
    double principal = 0;
    double penaltyRate = 0;
    double penaltyAmount = 0;
    double otherFees = 0;
    MortgagePrepaymentEffect effect = MortgagePrepaymentEffect::shorterTerm;
    std::optional<double> revisedMonthlyAmount{};
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<MortgagePrepayment, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const MortgagePrepayment&) const = default;
};

// One home loan.
struct Mortgage {
    QString id;
    QString propertyName;
    QString bankName;
    double originalLoan = 0;
    double remainingBalance = 0;
    MortgagePaymentFrequency paymentFrequency = MortgagePaymentFrequency::monthly;
    double monthlyInstallment = 0;
    std::optional<double> weeklyInstallment;
    std::optional<double> interestRate;
    qint64 tenorMonths = 0;
    qint64 dueDay = 0;  // day of the month; for a weekly mortgage the weekday, Monday = 1
    std::optional<MortgageSchedule> schedule;
    std::optional<QList<MortgagePrepayment>> prepayments;
    std::optional<QString> paymentCreditLineId;
    std::optional<qint64> ownerAccountId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Mortgage, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Mortgage&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Mortgage);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::MortgageSchedulePeriod);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::MortgagePrepayment);
