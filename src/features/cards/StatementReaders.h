#pragma once

#include "features/cards/StatementImportSheet.h"

namespace pennrook::features {

// Reading statements on this computer: a PDF page by page (its text, or the picture of a page
// without text through text recognition) and pasted text, each on a worker thread.
StatementImportSheet::Readers onDeviceStatementReaders();

// The rows of a statement's lines, with the year the lines imply.
StatementImportSheet::Reading statementReading(const model::StatementParser::PDFLines& lines);

}  // namespace pennrook::features
