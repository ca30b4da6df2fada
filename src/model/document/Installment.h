#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

// An instalment plan: a purchase or loan repaid month by month.
struct Installment {
    QString id;
    QString name;
    QString provider;
    double totalAmount = 0;
    double remainingBalance = 0;
    double monthlyInstallment = 0;
    qint64 remainingMonths = 0;
    qint64 dueDay = 0;
    std::optional<QList<QString>> schedulePaidIds;  // "yyyy-MM-w<week>"
    std::optional<QString> firstPaymentMonth;       // "yyyy-MM"
    std::optional<QString> paymentCreditLineId;
    std::optional<qint64> ownerAccountId;
    // Payment entry id -> the weekly rows it settled.
    std::optional<QMap<QString, QList<QString>>> schedulePaymentWeeks;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Installment, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Installment&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Installment);
