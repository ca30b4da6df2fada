// The capture requests a script sends over the session bus, with their arguments as the bus
// object hands them on: the first byte picks the method, the rest holds its arguments separated by
// NUL (which no bus string holds). LogTransaction takes the amount (as text here; the bus gives a
// double), merchant, card, category and note; LogBankMessage the message and its sender. They go
// through the bus object's own readers (bounds, stray controls) and the application's own rule for
// a logged amount.
// The capture is one the inbox can keep: a card and category of the account only, and it writes
// and reads back unchanged.

#include "CaptureDocument.h"
#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "app/CaptureIntents.h"
#include "platform/OutsideText.h"

#include <algorithm>

using namespace pennrook;
using platform::CaptureBus;

PENNROOK_FUZZ_TARGET(capture_bus)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    if (size == 0) return 0;
    const QStringList arguments =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QChar(u'\0'));
    const auto argument = [&arguments](qsizetype i) { return arguments.value(i); };
    const model::AppData& document = fuzz::captureDocument();

    model::capture::CapturedTransaction capture;
    if (data[0] % 2 == 0) {
        bool number = false;
        const double sent = argument(0).toDouble(&number);
        auto read = platform::readCaptureBusTransaction(number ? sent : 0, argument(1), argument(2), argument(3), argument(4));
        if (!read) return 0;
        platform::CaptureBusTransaction t = std::move(*read);
        if (t.amount) {
            // The application's rule for a logged amount: what it refuses goes back to the caller.
            const auto logged = app::CaptureIntents::loggedAmount(*t.amount);
            if (!logged) return 0;
            PENNROOK_FUZZ_CHECK(std::isfinite(*logged) && *logged > 0 && *logged <= 1e15);
            t.amount = *logged;
        }
        capture = app::loggedTransactionCapture(t, document, fuzz::captureClock());
        PENNROOK_FUZZ_CHECK(capture.amount == t.amount);
        PENNROOK_FUZZ_CHECK(capture.source == model::capture::CaptureSource::shortcut);
    } else {
        auto read = platform::readCaptureBusMessage(argument(0), argument(1));
        if (!read) return 0;
        if (read->message.trimmed().isEmpty()) return 0;
        capture = app::bankMessageCapture(read->message, read->sender, document, fuzz::captureClock());
        PENNROOK_FUZZ_CHECK(capture.rawText && capture.rawText->endsWith(read->message));
    }
    // No text of the capture can reorder what is shown around it, or hold a control character
    // other than the line breaks and tabs a message of several lines keeps as they came.
    const auto plain = [](const QString& text, bool lines) {
        return std::none_of(text.cbegin(), text.cend(), [lines](QChar c) {
            const bool kept = c == u'\n' || c == u'\t' || (lines && c == u'\r');
            return !kept && platform::isStrayControl(c.unicode());
        });
    };
    PENNROOK_FUZZ_CHECK(plain(capture.description, false) && plain(capture.rawText.value_or(QString()), true));
    PENNROOK_FUZZ_CHECK(!capture.id.isEmpty());
    PENNROOK_FUZZ_CHECK(fuzz::isInboxCapture(capture, document));
    PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(capture));
    return 0;
}
