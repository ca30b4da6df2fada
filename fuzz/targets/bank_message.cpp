// The text of a bank SMS, a bank e-mail, a bank app's notification or a payment screenshot, as
// capture reads it: whether it is a bank message, what it reports, and the capture it drafts
// against a small account. What a message reports is a positive amount, a real day and a bank of
// the list; the capture is one the inbox can keep, and it writes and reads back unchanged.

#include "CaptureDocument.h"
#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "model/capture/TransactionParser.h"

using namespace pennrook;
namespace TP = model::capture;

PENNROOK_FUZZ_TARGET(bank_message)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)TP::isBankMessage(text);
    for (const double amount : TP::suffixAmounts(text)) PENNROOK_FUZZ_CHECK(std::isfinite(amount) && amount >= 0);
    if (const auto code = model::capture::detectCurrencyCode(text)) PENNROOK_FUZZ_CHECK(!code->isEmpty());

    const auto message = TP::parseBankMessage(text, fuzz::captureClock());
    if (message) {
        PENNROOK_FUZZ_CHECK(message->amount && std::isfinite(*message->amount) && *message->amount > 0);
        if (message->date) PENNROOK_FUZZ_CHECK(QDate::fromString(*message->date, QStringLiteral("yyyy-MM-dd")).isValid());
        if (message->bankName) PENNROOK_FUZZ_CHECK(TP::knownBanks().contains(*message->bankName));
        if (message->last4) PENNROOK_FUZZ_CHECK(message->last4->size() == 4);
    }

    const model::AppData& document = fuzz::captureDocument();
    const auto capture = TP::draft(text, model::capture::CaptureSource::bankSMS, document.creditLines,
                                   document.customCategories.expense, fuzz::captureClock());
    PENNROOK_FUZZ_CHECK(capture.has_value() == message.has_value());
    if (!capture) return 0;
    PENNROOK_FUZZ_CHECK(capture->amount == message->amount);
    PENNROOK_FUZZ_CHECK(fuzz::isInboxCapture(*capture, document));
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(*capture));
    return 0;
}
