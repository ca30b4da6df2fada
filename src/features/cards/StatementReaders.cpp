/*
 * Turns a PDF or pasted text into parsed rows, and parsed rows into review rows, on a pool with a
 * single worker thread. Both readers bring their input down to lines and pass them to
 * statementReading, so a PDF and a paste are parsed alike. A coroutine hands the pool a lambda
 * that owns its inputs and awaits the result, so a review asked for while a reading runs waits its
 * turn.
 */
#include "features/cards/StatementReaders.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "platform/PoolWork.h"

#include <QtCore/QThreadPool>
#include <QtCore/QUuid>

namespace pennrook::features {

namespace {

namespace SP = model::importing;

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
    // Pasted text has no recognised pages and raises no issue, so both are fixed here and only the
    // lines vary.
    auto work = [text] { return statementReading(SP::PDFLines{SP::pastedTextLines(text), false, std::nullopt}); };
    co_return co_await platform::runInPool(statementReadingPool(), std::move(work));
}

}  // namespace

StatementImportSheet::Reading statementReading(const SP::PDFLines& lines)
{
    StatementImportSheet::Reading reading;
    reading.issue = lines.issue;
    reading.usedTextRecognition = lines.usedTextRecognition;
    // The dating is read from all the lines before any row is parsed. Without lines the rows stay
    // empty, and the issue still reaches the caller.
    if (!lines.lines.isEmpty()) reading.rows = SP::parseRows(lines.lines, SP::readStatementDating(lines.lines));
    return reading;
}

StatementImportSheet::Readers onDeviceStatementReaders() { return {readStatementPdf, readStatementText}; }

QCoro::Task<ReviewRows> reviewRowsOf(QList<SP::ParsedStatementRow> parsed, model::CreditLine line,
                                     model::importing::AmountContext amounts, currency::FxRates rates,
                                     std::optional<model::AppData> document)
{
    auto work = [parsed = std::move(parsed), line = std::move(line), amounts, rates = std::move(rates),
                 document = std::move(document)] {
        const auto newId = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
        ReviewRows out{model::importing::makeRows(parsed, line, amounts, rates, newId), std::nullopt};
        // Without a document the room stays unset and the ticks stay as makeRows left them.
        if (document) {
            out.room = model::importing::statementRoom(*document, line.id);
            model::importing::keepSelectedWithin(out.rows, *out.room);
        }
        return out;
    };
    co_return co_await platform::runInPool(statementReadingPool(), std::move(work));
}

}  // namespace pennrook::features
