// The capture requests a script sends over the session bus, with their arguments as the bus
// object hands them on: the first byte picks the method, the rest holds its arguments separated by
// NUL (which no bus string holds). LogTransaction takes the amount (as text here; the bus gives a
// double), merchant, card, category and note; LogBankMessage the message and its sender. Arguments
// longer than the bus object lets through never get this far; amounts go through the application's
// own rule for a logged amount.
// The capture is one the inbox can keep: a card and category of the account only, and it writes
// and reads back unchanged.

#include "CaptureDocument.h"
#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "app/CaptureIntents.h"

using namespace pennrook;
using platform::CaptureBus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    if (size == 0) return 0;
    const QStringList arguments =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QChar(u'\0'));
    const auto argument = [&arguments](qsizetype i) { return arguments.value(i); };
    const model::AppData& document = fuzz::captureDocument();

    model::capture::CapturedTransaction capture;
    if (data[0] % 2 == 0) {
        platform::CaptureBusTransaction t;
        bool number = false;
        const double amount = argument(0).toDouble(&number);
        if (number && amount != 0) {
            // The application's rule for a logged amount: what it refuses goes back to the caller.
            const auto logged = app::CaptureIntents::loggedAmount(amount);
            if (!logged) return 0;
            PENNROOK_FUZZ_CHECK(std::isfinite(*logged) && *logged > 0 && *logged <= 1e15);
            t.amount = *logged;
        }
        t.merchant = argument(1);
        t.cardId = argument(2);
        t.categoryId = argument(3);
        t.note = argument(4);
        if (t.merchant.size() > CaptureBus::kMaxTextChars || t.note.size() > CaptureBus::kMaxTextChars
            || t.cardId.size() > CaptureBus::kMaxIdChars || t.categoryId.size() > CaptureBus::kMaxIdChars)
            return 0;
        capture = app::loggedTransactionCapture(t, document, fuzz::captureClock());
        PENNROOK_FUZZ_CHECK(capture.amount == t.amount);
        PENNROOK_FUZZ_CHECK(capture.source == model::capture::CaptureSource::shortcut);
    } else {
        const QString message = argument(0);
        const QString sender = argument(1);
        if (message.size() > CaptureBus::kMaxMessageChars || sender.size() > CaptureBus::kMaxTextChars) return 0;
        if (message.trimmed().isEmpty()) return 0;
        capture = app::bankMessageCapture(message, sender, document, fuzz::captureClock());
        PENNROOK_FUZZ_CHECK(capture.rawText && capture.rawText->endsWith(message));
    }
    PENNROOK_FUZZ_CHECK(!capture.id.isEmpty());
    PENNROOK_FUZZ_CHECK(fuzz::isInboxCapture(capture, document));
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(capture));
    return 0;
}
