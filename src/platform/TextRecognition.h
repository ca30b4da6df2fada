#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <expected>
#include <vector>

namespace pennrook::platform {

// Text read from a picture on this computer (receipts, fund price pages, scanned statements). The
// engine runs on one worker thread of its own; nothing leaves the machine.

struct RecognizedLine {
    QString text;            // the words of one printed line, joined by one space
    QRect box;               // in the picture's pixels
    float confidence = 0.f;  // 0–100, the mean of the words'
};

// English and Indonesian. (A function, not a literal in the member's initialiser: g++ 12 cannot
// place a string literal's array in a coroutine frame that default-constructs the options.)
QStringList defaultRecognitionLanguages();

// The most processor time the engine may spend reading one picture. The densest page read (a
// statement page of seventy printed rows at 2,400 pixels) takes it 1.6-1.8 s, a receipt well under
// one; a picture it still reads past this is noise it keeps trying to read as words (a file of a
// few hundred bytes can hold a texture that takes it over a hundred). It is the processor time of
// the thread that reads: the whole work of a reading that queues, which reads on that thread alone,
// and about the time on the clock of one the user waits for, which has a team of threads beside it
// (see TextRecognition.cpp); whatever the machine does beside it, four and a half times the densest
// page, room for a processor a few times slower.
inline constexpr std::chrono::milliseconds kRecognitionProcessorTime{8'000};

// Whom a reading is for. The user's readings (a picture chosen, dropped or pasted in the window, a
// price page) go before every reading a script asked for over the bus, and a reading for
// automation under way is stopped for them, to be read again after.
enum class RecognitionPriority { user, automation };

struct RecognitionOptions {
    QStringList languages = defaultRecognitionLanguages();
    // Grey, light-on-dark turned dark-on-light, small pictures enlarged: what phone photos and
    // dark-mode screenshots need before the engine reads them well.
    bool preprocess = true;
    // Read the picture as one block of rows rather than finding columns first: a receipt's amounts
    // sit in a column of their own that the column finder reads apart from their rows, or drops.
    bool singleBlock = false;
    // Past this the reading stops and fails (see kRecognitionProcessorTime).
    std::chrono::milliseconds processorTime = kRecognitionProcessorTime;
    // For recognizeLinesInBackground: its place among the readings waiting.
    RecognitionPriority priority = RecognitionPriority::user;
};

enum class RecognitionError {
    engineMissing,  // the engine or its language data is not installed
    emptyImage,
    tooLarge,       // over the decoded-size cap
    unreadable,     // not a picture we can decode
    failed,         // the engine failed, or was still reading when its processor time ran out
};

// Largest picture we decode or read, in pixels: a 40-megapixel photo.
inline constexpr qint64 kMaxRecognitionPixels = 40'000'000;

// Decodes a picture from outside at its full size, refusing one that announces or decodes to more
// than `maxPixels` (see decodeBoundedPicture). Slow on a large picture: never on the GUI thread.
std::expected<QImage, RecognitionError> decodeImageCapped(const QByteArray& bytes,
                                                          qint64 maxPixels = kMaxRecognitionPixels);

// Reads the lines of `image`, top to bottom. Blocking and slow: never call it on the GUI thread.
std::expected<std::vector<RecognizedLine>, RecognitionError>
recognizeLines(const QImage& image, const RecognitionOptions& options = {});

// Runs recognizeLines on the recognition worker and resumes on the GUI thread. Readings queue one
// after another, the user's before automation's (see RecognitionPriority), each kind in the order
// it came; each holds an engine's memory, so they never run side by side.
QCoro::Task<std::expected<std::vector<RecognizedLine>, RecognitionError>>
recognizeLinesInBackground(QImage image, RecognitionOptions options);
// The same with the default options. (An overload, not a default argument: g++ 12 builds a default
// argument's temporary inside the caller's co_await and destroys it twice.)
QCoro::Task<std::expected<std::vector<RecognizedLine>, RecognitionError>>
recognizeLinesInBackground(QImage image);

// The picture as the engine is given it (exposed for tests and for readers that crop first).
QImage prepareForRecognition(const QImage& image);

}  // namespace pennrook::platform
