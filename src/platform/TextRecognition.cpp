#include "platform/TextRecognition.h"

#include "platform/OutsideText.h"
#include "platform/PictureDecoding.h"
#include "platform/SerialWorker.h"

#include <QtCore/QCoreApplication>

#include <tesseract/capi.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <time.h>

namespace pennrook::platform {

namespace {

// Pictures whose longer side is under this are enlarged twice: the engine reads text of 20–40 px
// in height best, and screenshots of small type fall below it.
constexpr int kRecognitionEnlargeBelow = 1000;
// Mean grey under which a picture is taken as light text on a dark ground.
constexpr int kRecognitionDarkMean = 110;

struct RecognizedWord {
    QString text;
    QRect box;
    float confidence = 0.f;
};

// The engine is loaded on first use rather than linked, which keeps it out of every program that
// never reads a picture.
struct TesseractLibrary {
    decltype(&TessBaseAPICreate) create = nullptr;
    decltype(&TessBaseAPIInit2) init = nullptr;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode = nullptr;
    decltype(&TessBaseAPISetImage) setImage = nullptr;
    decltype(&TessBaseAPISetSourceResolution) setSourceResolution = nullptr;
    decltype(&TessBaseAPIRecognize) recognize = nullptr;
    decltype(&TessBaseAPIGetIterator) iterator = nullptr;
    decltype(&TessResultIteratorNext) next = nullptr;
    decltype(&TessResultIteratorGetUTF8Text) text = nullptr;
    decltype(&TessResultIteratorConfidence) confidence = nullptr;
    decltype(&TessResultIteratorGetPageIteratorConst) pageIterator = nullptr;
    decltype(&TessPageIteratorBoundingBox) boundingBox = nullptr;
    decltype(&TessResultIteratorDelete) deleteIterator = nullptr;
    decltype(&TessDeleteText) deleteText = nullptr;
    decltype(&TessBaseAPIClear) clear = nullptr;
    decltype(&TessBaseAPIEnd) end = nullptr;
    decltype(&TessBaseAPIDelete) destroy = nullptr;
    decltype(&TessMonitorCreate) createMonitor = nullptr;
    decltype(&TessMonitorSetCancelFunc) setCancel = nullptr;
    decltype(&TessMonitorSetCancelThis) setCancelThis = nullptr;
    decltype(&TessMonitorDelete) deleteMonitor = nullptr;

    bool complete() const
    {
        return create && init && setPageSegMode && setImage && setSourceResolution && recognize && iterator
            && next && text && confidence && pageIterator && boundingBox && deleteIterator && deleteText
            && clear && end && destroy && createMonitor && setCancel && setCancelThis && deleteMonitor;
    }
};

template <typename F>
void resolveSymbol(void* handle, F& into, const char* name)
{
    into = reinterpret_cast<F>(dlsym(handle, name));
}

const TesseractLibrary* tesseractLibrary()
{
    static const TesseractLibrary* library = []() -> const TesseractLibrary* {
        void* handle = dlopen("libtesseract.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static TesseractLibrary loaded;
        resolveSymbol(handle, loaded.create, "TessBaseAPICreate");
        resolveSymbol(handle, loaded.init, "TessBaseAPIInit2");
        resolveSymbol(handle, loaded.setPageSegMode, "TessBaseAPISetPageSegMode");
        resolveSymbol(handle, loaded.setImage, "TessBaseAPISetImage");
        resolveSymbol(handle, loaded.setSourceResolution, "TessBaseAPISetSourceResolution");
        resolveSymbol(handle, loaded.recognize, "TessBaseAPIRecognize");
        resolveSymbol(handle, loaded.iterator, "TessBaseAPIGetIterator");
        resolveSymbol(handle, loaded.next, "TessResultIteratorNext");
        resolveSymbol(handle, loaded.text, "TessResultIteratorGetUTF8Text");
        resolveSymbol(handle, loaded.confidence, "TessResultIteratorConfidence");
        resolveSymbol(handle, loaded.pageIterator, "TessResultIteratorGetPageIteratorConst");
        resolveSymbol(handle, loaded.boundingBox, "TessPageIteratorBoundingBox");
        resolveSymbol(handle, loaded.deleteIterator, "TessResultIteratorDelete");
        resolveSymbol(handle, loaded.deleteText, "TessDeleteText");
        resolveSymbol(handle, loaded.clear, "TessBaseAPIClear");
        resolveSymbol(handle, loaded.end, "TessBaseAPIEnd");
        resolveSymbol(handle, loaded.destroy, "TessBaseAPIDelete");
        resolveSymbol(handle, loaded.createMonitor, "TessMonitorCreate");
        resolveSymbol(handle, loaded.setCancel, "TessMonitorSetCancelFunc");
        resolveSymbol(handle, loaded.setCancelThis, "TessMonitorSetCancelThis");
        resolveSymbol(handle, loaded.deleteMonitor, "TessMonitorDelete");
        // The library stays loaded for the life of the process: engines may live on threads
        // until their end.
        return loaded.complete() ? &loaded : nullptr;
    }();
    return library;
}

struct TesseractEngine {
    const TesseractLibrary* library = nullptr;
    TessBaseAPI* api = nullptr;
    QString languages;

    ~TesseractEngine() { reset(); }
    void reset()
    {
        if (api) {
            library->end(api);
            library->destroy(api);
        }
        api = nullptr;
    }
};

// The engine spreads each reading over four OpenMP threads that must meet at thousands of
// barriers; on a busy machine that turns half a second of work into minutes. With dynamic teams,
// OpenMP gives a parallel part only as many threads as the machine's load leaves free, so an idle
// desktop still reads on four cores. The setting belongs to the calling thread; OpenMP is already
// loaded (the engine and Qt's hashing both use it), so it is reached through the loaded library.
void adaptRecognitionThreadsToLoad()
{
    thread_local bool done = false;
    if (done) return;
    done = true;
    using SetDynamic = void (*)(int);
    if (auto setDynamic = reinterpret_cast<SetDynamic>(dlsym(RTLD_DEFAULT, "omp_set_dynamic"))) setDynamic(1);
}

// One engine per thread and language set: loading the language data takes a good part of a second,
// so the recognition worker keeps its engine between readings.
TesseractEngine* engineFor(const QString& languages)
{
    const TesseractLibrary* library = tesseractLibrary();
    if (!library) return nullptr;
    adaptRecognitionThreadsToLoad();
    thread_local TesseractEngine engine;
    if (engine.api && engine.languages == languages) return &engine;
    engine.reset();
    engine.library = library;
    engine.api = library->create();
    if (!engine.api) return nullptr;
    const QByteArray langs = languages.toUtf8();
    if (library->init(engine.api, nullptr, langs.constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        engine.reset();
        return nullptr;
    }
    library->setPageSegMode(engine.api, tesseract::PSM_AUTO);
    engine.languages = languages;
    return &engine;
}

// The processor time of the whole process: the engine reads on this thread and its OpenMP team.
std::chrono::nanoseconds processorTimeUsed()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Asked by the engine before each word it reads: whether the reading has spent its processor time.
struct ReadingBudget {
    std::chrono::nanoseconds until{};

    static bool spent(void* budget, int /*words*/) { return processorTimeUsed() > static_cast<ReadingBudget*>(budget)->until; }
};

int verticalOverlap(const QRect& a, int top, int bottom)
{
    return std::min(a.bottom(), bottom) - std::max(a.top(), top) + 1;
}

// The engine reports words in its own reading order, which splits a receipt's label and its amount
// into separate blocks when they sit far apart. Printed lines are rebuilt from the words' boxes:
// a word joins the line it overlaps most vertically, by at least half the smaller height.
std::vector<RecognizedLine> linesFromWords(std::vector<RecognizedWord> words)
{
    std::sort(words.begin(), words.end(), [](const RecognizedWord& a, const RecognizedWord& b) {
        return a.box.center().y() < b.box.center().y();
    });
    struct Band {
        int top;
        int bottom;
        std::vector<RecognizedWord> words;
    };
    std::vector<Band> bands;
    for (RecognizedWord& word : words) {
        Band* best = nullptr;
        int bestOverlap = 0;
        for (Band& band : bands) {
            const int overlap = verticalOverlap(word.box, band.top, band.bottom);
            const int smaller = std::min(word.box.height(), band.bottom - band.top + 1);
            if (overlap * 2 >= smaller && overlap > bestOverlap) {
                best = &band;
                bestOverlap = overlap;
            }
        }
        if (!best) {
            bands.push_back({word.box.top(), word.box.bottom(), {}});
            best = &bands.back();
        } else {
            best->top = std::min(best->top, word.box.top());
            best->bottom = std::max(best->bottom, word.box.bottom());
        }
        best->words.push_back(std::move(word));
    }
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.top < b.top; });

    std::vector<RecognizedLine> lines;
    lines.reserve(bands.size());
    for (Band& band : bands) {
        std::sort(band.words.begin(), band.words.end(),
                  [](const RecognizedWord& a, const RecognizedWord& b) { return a.box.left() < b.box.left(); });
        RecognizedLine line;
        float confidenceSum = 0.f;
        for (const RecognizedWord& word : band.words) {
            if (!line.text.isEmpty()) line.text += QLatin1Char(' ');
            line.text += word.text;
            line.box = line.box.isNull() ? word.box : line.box.united(word.box);
            confidenceSum += word.confidence;
        }
        line.confidence = confidenceSum / float(band.words.size());
        lines.push_back(std::move(line));
    }
    return lines;
}

QRect scaledBack(const QRect& box, double scale)
{
    if (scale == 1.0) return box;
    return QRect(QPoint(int(box.left() / scale), int(box.top() / scale)),
                 QPoint(int(box.right() / scale), int(box.bottom() / scale)));
}

SerialWorker& recognitionWorker()
{
    static SerialWorker* worker = [] {
        // A reading is only worth something while the window waits for it: at the program's exit
        // those queued are dropped and the one running is not waited for.
        auto* made = new SerialWorker(QStringLiteral("text recognition"), SerialWorker::AtExit::dropWaiting);
        // Stopped with the application otherwise, after the readings already queued have finished.
        qAddPostRoutine([] { delete worker; });
        return made;
    }();
    return *worker;
}

}  // namespace

QStringList defaultRecognitionLanguages() { return {QStringLiteral("eng"), QStringLiteral("ind")}; }

std::expected<QImage, RecognitionError> decodeImageCapped(const QByteArray& bytes, qint64 maxPixels)
{
    PictureBounds bounds;
    bounds.maxPixels = maxPixels;
    const auto picture = decodeBoundedPicture(bytes, bounds);
    if (picture) return *picture;
    switch (picture.error()) {
    case PictureRefusal::empty: return std::unexpected(RecognitionError::emptyImage);
    case PictureRefusal::tooLarge: return std::unexpected(RecognitionError::tooLarge);
    case PictureRefusal::unreadable: break;
    }
    return std::unexpected(RecognitionError::unreadable);
}

QImage prepareForRecognition(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) sum += row[x];
    }
    const qint64 pixels = qint64(grey.width()) * grey.height();
    if (pixels > 0 && sum / pixels < kRecognitionDarkMean) grey.invertPixels();
    if (std::max(grey.width(), grey.height()) < kRecognitionEnlargeBelow)
        grey = grey.scaled(grey.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return grey;
}

std::expected<std::vector<RecognizedLine>, RecognitionError>
recognizeLines(const QImage& image, const RecognitionOptions& options)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return std::unexpected(RecognitionError::emptyImage);
    if (qint64(image.width()) * image.height() > kMaxRecognitionPixels)
        return std::unexpected(RecognitionError::tooLarge);

    TesseractEngine* engine = engineFor(options.languages.join(QLatin1Char('+')));
    if (!engine) return std::unexpected(RecognitionError::engineMissing);
    const TesseractLibrary& tess = *engine->library;

    const QImage prepared = options.preprocess ? prepareForRecognition(image)
                                               : image.convertToFormat(QImage::Format_Grayscale8);
    const double scale = double(prepared.width()) / double(image.width());
    tess.setImage(engine->api, prepared.constBits(), prepared.width(), prepared.height(), 1,
                  int(prepared.bytesPerLine()));
    tess.setSourceResolution(engine->api, 300);
    tess.setPageSegMode(engine->api, options.singleBlock ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_AUTO);
    // The engine looks at the budget before each word it reads, and gives up once it is spent.
    ReadingBudget budget{processorTimeUsed() + options.processorTime};
    const std::unique_ptr<ETEXT_DESC, decltype(tess.deleteMonitor)> monitor(tess.createMonitor(), tess.deleteMonitor);
    if (!monitor) {
        tess.clear(engine->api);
        return std::unexpected(RecognitionError::failed);
    }
    tess.setCancel(monitor.get(), &ReadingBudget::spent);
    tess.setCancelThis(monitor.get(), &budget);
    if (tess.recognize(engine->api, monitor.get()) != 0) {
        tess.clear(engine->api);
        return std::unexpected(RecognitionError::failed);
    }

    std::vector<RecognizedWord> words;
    if (TessResultIterator* it = tess.iterator(engine->api)) {
        do {
            char* text = tess.text(it, tesseract::RIL_WORD);
            if (!text) continue;  // an empty word
            // What a picture holds is outside text like any other: no control or direction character.
            const QString word = plainOutsideLine(QString::fromUtf8(text)).trimmed();
            tess.deleteText(text);
            if (word.isEmpty()) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            tess.boundingBox(tess.pageIterator(it), tesseract::RIL_WORD, &left, &top, &right, &bottom);
            words.push_back({word, scaledBack(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), scale),
                             tess.confidence(it, tesseract::RIL_WORD)});
        } while (tess.next(it, tesseract::RIL_WORD));
        tess.deleteIterator(it);
    }
    tess.clear(engine->api);
    return linesFromWords(std::move(words));
}

QCoro::Task<std::expected<std::vector<RecognizedLine>, RecognitionError>>
recognizeLinesInBackground(QImage image, RecognitionOptions options)
{
    auto read = [image = std::move(image), options = std::move(options)] { return recognizeLines(image, options); };
    co_return co_await recognitionWorker().run(std::move(read));
}

QCoro::Task<std::expected<std::vector<RecognizedLine>, RecognitionError>> recognizeLinesInBackground(QImage image)
{
    RecognitionOptions options;
    co_return co_await recognizeLinesInBackground(std::move(image), std::move(options));
}

}  // namespace pennrook::platform
