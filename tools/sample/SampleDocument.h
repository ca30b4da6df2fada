#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QDate>

namespace pennrook::sample {

// The shape of a generated account document. The defaults describe a heavy but realistic
// household after five years of daily use.
struct DocumentShape {
    int cards = 20;
    int transactions = 40000;  // spread over the cards
    int spendingEntries = 5000;
    int historyDays = 5 * 365;  // daily net worth and asset-category rows
    int bills = 30;
    int assets = 40;
    int goals = 8;
    int budgets = 60;
    int rewardRedemptions = 120;
    int installments = 10;
    int mortgages = 2;
    QDate lastDay = QDate(2025, 3, 31);
    quint64 seed = 20250331;
};

// A deterministic document of the given shape: realistic ids, texts, amounts, dates, categories,
// links between records and reward programmes, that passes the document check.
model::AppData generateDocument(const DocumentShape& shape = {});

}  // namespace pennrook::sample
