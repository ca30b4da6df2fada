// The text lines recognised on a photographed receipt or a payment screen, one line per input
// line, as capture reads them: summarised, then made into a capture for review. A total, a date
// and every item are what a capture can hold, its category is one of those offered, and the
// capture writes into the inbox file and reads back unchanged.

#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "model/calendar/Clock.h"
#include "model/importing/ReceiptParser.h"

#include <QtCore/QDate>

#include <cmath>

using namespace pennrook;
namespace RP = model::importing;

PENNROOK_FUZZ_TARGET(receipt_lines)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    const RP::ReceiptSummary summary = RP::parseReceipt(lines);
    if (summary.total) PENNROOK_FUZZ_CHECK(std::isfinite(*summary.total) && *summary.total > 0);
    if (summary.date) PENNROOK_FUZZ_CHECK(QDate::fromString(*summary.date, QStringLiteral("yyyy-MM-dd")).isValid());
    for (const model::capture::ReceiptItem& item : summary.items)
        PENNROOK_FUZZ_CHECK(std::isfinite(item.amount) && item.amount > 0 && !item.name.isEmpty());

    static const model::calendar::Clock clock = model::calendar::Clock::atDay(QDate(2026, 3, 5));
    const QList<QString> categories{QStringLiteral("food"), QStringLiteral("groceries"), QStringLiteral("transport")};
    const model::capture::CapturedTransaction capture =
        RP::makeCapture(summary, lines.join(u'\n'), categories, model::capture::CaptureSource::receipt, clock);
    PENNROOK_FUZZ_CHECK(capture.amount == summary.total);
    PENNROOK_FUZZ_CHECK(QDate::fromString(capture.date, QStringLiteral("yyyy-MM-dd")).isValid());
    PENNROOK_FUZZ_CHECK(!capture.category || categories.contains(*capture.category));
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(capture));
    return 0;
}
