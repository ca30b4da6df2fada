// Statement text the user pasted, read as the statement sheet reads it: split into lines, the
// year inferred, the rows read. Every row is a real day of that reading, a charge or a credit
// within the statement's range, with a description and at most the last four digits of a card.

#include "FuzzSupport.h"

#include "model/importing/StatementExtraction.h"
#include "model/importing/StatementParser.h"

#include <QtCore/QDate>

#include <cmath>

using namespace pennrook;
namespace SP = model::importing;

namespace PENNROOK_FUZZ_FILE {

bool isDayKey(const QString& text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() && day.toString(QStringLiteral("yyyy-MM-dd")) == text;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(statement_text)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = SP::pastedTextLines(text);
    const SP::StatementDating dating = SP::readStatementDating(lines);
    if (dating.date) PENNROOK_FUZZ_CHECK(isDayKey(*dating.date) && dating.date->left(4).toInt() == dating.year);
    for (const SP::ParsedStatementRow& row : SP::parseRows(lines, dating)) {
        PENNROOK_FUZZ_CHECK(isDayKey(row.date));
        PENNROOK_FUZZ_CHECK(std::isfinite(row.amount) && row.amount != 0 && std::fabs(row.amount) <= 1e12);
        PENNROOK_FUZZ_CHECK(!row.description.trimmed().isEmpty());
        PENNROOK_FUZZ_CHECK(!row.cardLast4 || row.cardLast4->size() == 4);
    }
    return 0;
}
