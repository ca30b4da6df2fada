// A statement PDF, as the statement sheet reads it: opened within the size and page limits (with
// a password when it is locked), each page's text layer turned into lines, then the rows read.
// Pages are not drawn for text recognition here: drawing is the picture target's business, and the
// recognition engine is not ours. Whatever the file, the reading ends with lines or an issue.

#include "FuzzSupport.h"

#include "model/importing/StatementExtraction.h"
#include "model/importing/StatementParser.h"
#include "platform/PdfDocument.h"

#include <cmath>

using namespace pennrook;
namespace SP = model::importing;

PENNROOK_FUZZ_TARGET(statement_pdf)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    auto document = platform::PdfDocument::fromData(bytes);
    if (!document && document.error() == platform::PdfOpenError::passwordRequired)
        document = platform::PdfDocument::fromData(bytes, QByteArrayLiteral("statement"));
    if (!document) return 0;
    PENNROOK_FUZZ_CHECK(document->pageCount() >= 0 && document->pageCount() <= platform::PdfLimits{}.maxPages);

    const SP::PDFLines read = SP::readPDFDocument(*document, SP::PageRecognizer{});
    PENNROOK_FUZZ_CHECK(!read.usedTextRecognition);
    if (read.lines.isEmpty()) return 0;
    for (const SP::ParsedStatementRow& row : SP::parseRows(read.lines, SP::inferYear(read.lines)))
        PENNROOK_FUZZ_CHECK(std::isfinite(row.amount) && row.amount != 0);
    return 0;
}
