#pragma once

#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "model/capture/CapturedTransaction.h"

#include <QtCore/QDate>

#include <cmath>

namespace pennrook::fuzz {

// The small account a capture is read against: a credit card and a debit card of two banks, and
// a few expense categories of the user's own, on a fixed day.
inline const model::AppData& captureDocument()
{
    static const model::AppData document = [] {
        model::AppData d;
        model::CreditLine credit;
        credit.id = QStringLiteral("line-bca");
        credit.bankName = QStringLiteral("BCA");
        credit.productName = QStringLiteral("Everyday");
        credit.last4 = QStringLiteral("1234");
        model::CreditLine debit;
        debit.id = QStringLiteral("line-mandiri");
        debit.type = model::CreditLineType::debitCard;
        debit.bankName = QStringLiteral("Mandiri");
        debit.productName = QStringLiteral("Debit");
        debit.last4 = QStringLiteral("9876");
        d.creditLines = {credit, debit};
        d.customCategories.expense = {QStringLiteral("food"), QStringLiteral("groceries"), QStringLiteral("transport")};
        return d;
    }();
    return document;
}

inline const model::calendar::Clock& captureClock()
{
    static const model::calendar::Clock clock = model::calendar::Clock::atDay(QDate(2026, 3, 5));
    return clock;
}

// What every capture in the inbox must be: a real day, an amount above zero when it has one, and
// a card and a category of the document.
inline bool isInboxCapture(const model::capture::CapturedTransaction& capture, const model::AppData& document)
{
    if (!QDate::fromString(capture.date, QStringLiteral("yyyy-MM-dd")).isValid()) return false;
    if (capture.amount && !(std::isfinite(*capture.amount) && *capture.amount > 0)) return false;
    if (capture.lineId) {
        bool known = false;
        for (const model::CreditLine& line : document.creditLines) known = known || line.id == *capture.lineId;
        if (!known) return false;
    }
    return !capture.category || document.customCategories.expense.contains(*capture.category);
}

}  // namespace pennrook::fuzz
