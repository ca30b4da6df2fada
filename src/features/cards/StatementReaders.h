#pragma once

#include "features/cards/StatementImportSheet.h"

namespace pennrook::features {

// Reading statements on this computer: a PDF page by page (its text, or the picture of a page
// without text through text recognition) and pasted text, each on a worker thread.
StatementImportSheet::Readers onDeviceStatementReaders();

// The rows of a statement's lines, with the year the lines imply.
StatementImportSheet::Reading statementReading(const model::importing::PDFLines& lines);

// The review rows of a reading, built on the reading worker after the reading itself: the duplicate
// search looks every row up among the card's transactions, more than a frame's work for a long
// statement against a long history. With the document, also how many rows the card can still take
// (the weighing walks the document), the ticked rows past it unticked.
struct ReviewRows {
    StatementImportSheet::Rows rows;
    std::optional<qsizetype> room;
};
QCoro::Task<ReviewRows> reviewRowsOf(QList<model::importing::ParsedStatementRow> parsed, model::CreditLine line,
                                     model::importing::AmountContext amounts, currency::FxRates rates,
                                     std::optional<model::AppData> document);

}  // namespace pennrook::features
