// A CSV file of spending entries, as the data-transfer section reads it: decoded and split, its
// columns suggested, and its rows previewed in every date order and decimal style the sheet
// offers. Every row of a table is as wide as its header; every entry is a real day with an amount
// above zero; a table previewed against the entries it already made makes none again; and the
// entries merged into an empty document make a document that validates.

#include "FuzzSupport.h"

#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/document/StateValidation.h"
#include "model/importing/CSVMapping.h"

#include <QtCore/QDate>

#include <cmath>
#include <cstdio>

using namespace pennrook;
namespace CSV = model::importing;

PENNROOK_FUZZ_TARGET(csv)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const auto table = CSV::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!table) {
        PENNROOK_FUZZ_CHECK(!table.error().message.isEmpty());
        return 0;
    }
    PENNROOK_FUZZ_CHECK(table->headers.size() >= 2 && table->rows.size() < CSV::kLargestCSVRowCount);
    for (const QString& header : table->headers) PENNROOK_FUZZ_CHECK(!header.isEmpty() && header == header.trimmed());
    for (const QStringList& row : table->rows) PENNROOK_FUZZ_CHECK(row.size() == table->headers.size());

    currency::FxRates rates;
    rates.days.insert(QStringLiteral("USD"), {currency::FxDay{QStringLiteral("2024-01-01"), 15'500}});
    const CSV::CSVOptions suggested = CSV::suggestedOptions(*table, QStringLiteral("IDR"));
    for (const char* order : {"ymd", "mdy", "dmy"}) {
        for (const char* decimal : {".", ","}) {
            CSV::CSVOptions options = suggested;
            options.dateOrder = QString::fromLatin1(order);
            options.decimal = QString::fromLatin1(decimal);
            const auto preview = CSV::preview(*table, options, {}, rates);
            if (!preview) {
                PENNROOK_FUZZ_CHECK(!preview.error().message.isEmpty());
                continue;
            }
            for (const model::SpendingEntry& entry : preview->entries) {
                PENNROOK_FUZZ_CHECK(std::isfinite(entry.amount) && entry.amount > 0);
                PENNROOK_FUZZ_CHECK(QDate::fromString(entry.date, QStringLiteral("yyyy-MM-dd")).isValid());
            }
            const auto again = CSV::preview(*table, options, preview->entries, rates);
            PENNROOK_FUZZ_CHECK(again.has_value() && again->entries.isEmpty());
            const model::AppData merged = CSV::merge(preview->entries, model::AppData{});
            PENNROOK_FUZZ_CHECK(merged.spendingEntries.size() == preview->entries.size());
            if (auto valid = model::StateValidation::validate(merged); !valid) {
                std::fprintf(stderr, "%s\n", qPrintable(valid.error().message()));
                fuzz::fail("an imported table makes a document that does not validate");
            }
        }
    }
    return 0;
}
