/*
 * Turns a document into JSON events and feeds them to a checker or a counter, so that the rules
 * apply to what would be written rather than to the records in memory. `validate`,
 * `encodeValidated` and `checkDocument` each build their own `DocumentChecker` and ask for its
 * verdict after the last event; the two that encode report a writing failure ahead of it. The day
 * key functions stand apart and need no document.
 */
#include "model/document/StateValidation.h"

#include "model/document/AppData.h"
#include "model/document/DocumentChecker.h"
#include "model/document/DocumentFields.h"
#include "model/document/Transaction.h"

namespace pennrook::model {

using platform::JsonReader;

QString InvalidDocument::textKey() const
{
    return kind == Kind::tooLarge ? QStringLiteral("dataTransfer.fileTooLarge") : QStringLiteral("dataTransfer.invalidData");
}

QMap<QString, QString> InvalidDocument::textArguments() const
{
    if (kind == Kind::tooLarge) return {};
    return {{QStringLiteral("path"), path}};
}

QString InvalidDocument::message() const
{
    return kind == Kind::tooLarge ? QStringLiteral("This file is too large to import.")
                                  : QStringLiteral("Invalid data: ") + path;
}

QString DocumentError::message() const
{
    return std::visit([](const auto& e) { return e.message(); }, error);
}

namespace StateValidation {

using checking::DocumentChecker;

std::expected<void, InvalidDocument> checkDocument(const JsonReader& state, bool allowDuplicateTransactionIds)
{
    DocumentChecker checker(allowDuplicateTransactionIds);
    platform::JsonWriter events(&checker);
    // The parsed object is replayed as events, so it meets the same checker as a document encoded
    // from its records.
    events.copy(state);
    return checker.result();
}

std::expected<void, DocumentError> validate(const AppData& document)
{
    DocumentChecker checker(false);
    platform::JsonWriter events(&checker);
    document.encode(events);
    if (auto written = events.finish(); !written) return std::unexpected(DocumentError(std::move(written.error())));
    if (auto checked = checker.result(); !checked) return std::unexpected(DocumentError(std::move(checked.error())));
    return {};
}

namespace {

// Counts what the document check counts, and nothing else.
class ValueCounter final : public platform::JsonEventSink {
public:
    // An object, a list, a null and each scalar add one; keys and ends add nothing.
    // `{"a":[1,null]}` gives 4: the object, the list and its two elements.
    qsizetype count = 0;
    void beginObject() override { ++count; }
    void endObject() override {}
    void beginArray() override { ++count; }
    void endArray() override {}
    void key(std::string_view) override {}
    void null() override { ++count; }
    void boolean(bool) override { ++count; }
    void integer(qint64) override { ++count; }
    void number(double) override { ++count; }
    void string(const QString&) override { ++count; }
    void string(std::string_view) override { ++count; }
};

}  // namespace

qsizetype valueCount(const AppData& document)
{
    ValueCounter counter;
    platform::JsonWriter events(&counter);
    document.encode(events);
    return counter.count;
}

qsizetype valueCount(const Transaction& transaction)
{
    ValueCounter counter;
    platform::JsonWriter events(&counter);
    transaction.encode(events);
    return counter.count;
}

std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes,
                                                         QByteArray buffer)
{
    DocumentChecker checker(false);
    platform::JsonWriter writer(reserveBytes, &checker, std::move(buffer));
    document.encode(writer);
    auto written = writer.finish();
    // The same order of failures as `validate`: a document that cannot be written first.
    if (!written) return std::unexpected(DocumentError(std::move(written.error())));
    if (auto checked = checker.result(); !checked) return std::unexpected(DocumentError(std::move(checked.error())));
    // Reached only when both results held; moved out, the text leaves without a copy.
    return std::move(*written);
}

bool isValidDayKey(std::string_view s)
{
    // The length is tested first, so the fixed indexes below stay inside the text.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    int digits[8];
    int n = 0;
    // The eight digit places, without the dashes at 4 and 7: "2024-02-30" fills `digits` with 2,
    // 0, 2, 4, 0, 2, 3, 0.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (s[i] < '0' || s[i] > '9') return false;
        digits[n++] = s[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // The Gregorian calendar has no year 0; formatting a parsed date gives the same text back only
    // for real dates, written with all their digits.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // `month` is within 1 to 12 by now, so the index stays in the table. February has 29 days in
    // 2024, so "2024-02-30" fails; 1900 divides by 100 but not by 400 and keeps 28, while 2000
    // gets 29.
    const int length = month == 2 && leap ? 29 : lengths[month - 1];
    return day <= length;
}

bool isValidDayKey(QStringView text)
{
    if (text.size() != 10) return false;
    char latin[10];
    for (int i = 0; i < 10; ++i) {
        // A larger code unit has to be refused before the cast, which would cut it down: U+0130
        // would become 0x30, the digit 0.
        if (text[i].unicode() > 0x7F) return false;
        latin[i] = char(text[i].unicode());
    }
    return isValidDayKey(std::string_view(latin, 10));
}

}  // namespace StateValidation

}  // namespace pennrook::model
