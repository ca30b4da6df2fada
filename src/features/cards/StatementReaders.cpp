#include "features/cards/StatementReaders.h"

#include "platform/PoolWork.h"

#include <QtCore/QThreadPool>

namespace pennrook::features {

namespace {

namespace SP = model::StatementParser;

// Statements are read one at a time: a PDF with recognised pages keeps a core busy for a while,
// and a second reading would only slow the first.
QThreadPool& statementReadingPool()
{
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

QCoro::Task<StatementImportSheet::Reading> readStatementPdf(QString path, std::optional<QByteArray> password,
                                                            platform::CancellationToken cancel)
{
    auto work = [path, password, cancel] {
        return statementReading(SP::readPDF(path, password, SP::platformPageRecognizer(), cancel));
    };
    co_return co_await platform::runInPool(statementReadingPool(), std::move(work));
}

QCoro::Task<StatementImportSheet::Reading> readStatementText(QString text)
{
    auto work = [text] { return statementReading(SP::PDFLines{SP::pastedTextLines(text), false, std::nullopt}); };
    co_return co_await platform::runInPool(statementReadingPool(), std::move(work));
}

}  // namespace

StatementImportSheet::Reading statementReading(const SP::PDFLines& lines)
{
    StatementImportSheet::Reading reading;
    reading.issue = lines.issue;
    reading.usedTextRecognition = lines.usedTextRecognition;
    if (!lines.lines.isEmpty()) reading.rows = SP::parseRows(lines.lines, SP::inferYear(lines.lines));
    return reading;
}

StatementImportSheet::Readers onDeviceStatementReaders() { return {readStatementPdf, readStatementText}; }

}  // namespace pennrook::features
