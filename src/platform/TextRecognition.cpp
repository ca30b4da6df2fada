#include "platform/TextRecognition.h"

#include "platform/OutsideText.h"
#include "platform/PictureDecoding.h"
#include "platform/SerialWorker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <tesseract/capi.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

#include <pthread.h>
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
    // OpenMP's, which the engine brings (see readWithTeam).
    void (*setMaxActiveLevels)(int) = nullptr;
    void (*setDynamic)(int) = nullptr;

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

// The engine spreads the reading of each line over a team of four OpenMP threads that meet at a
// barrier at every step of its network, thousands of times a line, each after a few microseconds of
// work. Waiting there by spinning (OpenMP's default) costs the team's processor time over again:
// the densest page took 7-8.7 s of processor time for 2.0-2.5 s on the clock, and the processor
// cap counted the spinning as reading. Waiting asleep (a passive wait policy) costs a wake-up at
// every barrier instead: 16 s on the clock for that page. On one thread it takes 1.6-1.8 s of
// each, sooner than the team. A light picture goes the other way: a price screenshot takes a
// quarter of the time with the team. So the readings that queue (receipts and statements sent by
// automation, one after another while the user works) read on the thread that calls the engine,
// with no team to wait for, and the picture the user chose and waits for has the team, as large as
// the machine's load leaves cores free (a team larger than the free cores spins at every barrier
// for a core: a price page took five times as long so on a busy machine). The
// setting is made before each reading, on the thread that reads (readings run one at a time on
// the recognition worker), and the engine is the only part of the process whose OpenMP matters.
// The wait policy could not be set here anyway: OpenMP reads it from the environment as it is
// loaded, before main() (Qt's hashing library brings it).
void readWithTeam(const TesseractLibrary& library, bool team)
{
    if (team && library.setDynamic) library.setDynamic(1);
    if (library.setMaxActiveLevels) library.setMaxActiveLevels(team ? 1 : 0);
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
        resolveSymbol(handle, loaded.setMaxActiveLevels, "omp_set_max_active_levels");
        resolveSymbol(handle, loaded.setDynamic, "omp_set_dynamic");
        // The library stays loaded for the life of the process: engines may live on threads
        // until their end.
        if (!loaded.complete()) return nullptr;
        return &loaded;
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

// One engine per thread and language set: loading the language data takes a good part of a second,
// so the recognition worker keeps its engine between readings.
TesseractEngine* engineFor(const QString& languages)
{
    const TesseractLibrary* library = tesseractLibrary();
    if (!library) return nullptr;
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

// The processor time the engine has spent reading on the calling thread (see readWithTeam): the
// reading's own work, or the calling thread's share of it, whatever else the process does meanwhile.
std::chrono::nanoseconds processorTimeOf(clockid_t clock)
{
    timespec used{};
    clock_gettime(clock, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Asked by the engine before each word it reads: whether the reading has spent its processor time,
// or is to make way for one of the user's.
struct ReadingBudget {
    clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    std::chrono::nanoseconds until{};
    const std::atomic<bool>* stop = nullptr;

    static bool spent(void* budget, int /*words*/)
    {
        const auto* self = static_cast<ReadingBudget*>(budget);
        return (self->stop && self->stop->load()) || processorTimeOf(self->clock) > self->until;
    }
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

namespace {

// A reading: its lines, or why none, and whether it stopped to make way for one of the user's.
struct Reading {
    std::expected<std::vector<RecognizedLine>, RecognitionError> lines;
    bool madeWay = false;
};

// Reads `image` as recognizeLines does; a reading whose `stop` is set stops at the next word it
// would read, and says it made way.
Reading readPicture(const QImage& image, const RecognitionOptions& options, const std::atomic<bool>* stop)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {std::unexpected(RecognitionError::emptyImage)};
    if (qint64(image.width()) * image.height() > kMaxRecognitionPixels)
        return {std::unexpected(RecognitionError::tooLarge)};

    TesseractEngine* engine = engineFor(options.languages.join(QLatin1Char('+')));
    if (!engine) return {std::unexpected(RecognitionError::engineMissing)};
    const TesseractLibrary& tess = *engine->library;

    const QImage prepared = options.preprocess ? prepareForRecognition(image)
                                               : image.convertToFormat(QImage::Format_Grayscale8);
    const double scale = double(prepared.width()) / double(image.width());
    tess.setImage(engine->api, prepared.constBits(), prepared.width(), prepared.height(), 1,
                  int(prepared.bytesPerLine()));
    tess.setSourceResolution(engine->api, 300);
    tess.setPageSegMode(engine->api, options.singleBlock ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_AUTO);
    // The engine looks at the budget before each word it reads, and gives up once it is spent.
    ReadingBudget budget;
    budget.stop = stop;
    if (pthread_getcpuclockid(pthread_self(), &budget.clock) != 0) budget.clock = CLOCK_THREAD_CPUTIME_ID;
    budget.until = processorTimeOf(budget.clock) + options.processorTime;
    const std::unique_ptr<ETEXT_DESC, decltype(tess.deleteMonitor)> monitor(tess.createMonitor(), tess.deleteMonitor);
    if (!monitor) {
        tess.clear(engine->api);
        return {std::unexpected(RecognitionError::failed)};
    }
    tess.setCancel(monitor.get(), &ReadingBudget::spent);
    tess.setCancelThis(monitor.get(), &budget);
    readWithTeam(tess, options.priority == RecognitionPriority::user);
    const bool read = tess.recognize(engine->api, monitor.get()) == 0;
    // What a reading that made way had read is dropped: it is read again, whole.
    if (stop && stop->load()) {
        tess.clear(engine->api);
        return {std::unexpected(RecognitionError::failed), true};
    }
    if (!read) {
        tess.clear(engine->api);
        return {std::unexpected(RecognitionError::failed)};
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
    return {linesFromWords(std::move(words))};
}

// Whose turn it is on the recognition worker, kept on the GUI thread: one reading at a time, the
// user's before automation's, each kind first come, first served. A reading for the user that comes
// while one for automation reads stops that one, which then waits first among automation's.
class RecognitionTurns {
    struct Waiter {
        std::coroutine_handle<> handle;
        std::shared_ptr<std::atomic<bool>> stop;
    };

public:
    // The worker's, until destroyed; `stop()` is set when the reading is to make way.
    class Turn {
    public:
        Turn(RecognitionTurns& turns, std::shared_ptr<std::atomic<bool>> stop) : m_turns(&turns), m_stop(std::move(stop)) {}
        Turn(Turn&& other) noexcept : m_turns(std::exchange(other.m_turns, nullptr)), m_stop(std::move(other.m_stop)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn()
        {
            if (m_turns) m_turns->handOn();
        }
        std::shared_ptr<std::atomic<bool>> stop() const { return m_stop; }

    private:
        RecognitionTurns* m_turns;
        std::shared_ptr<std::atomic<bool>> m_stop;
    };

    class Awaiter {
    public:
        Awaiter(RecognitionTurns& turns, RecognitionPriority priority, bool first)
            : m_turns(turns), m_priority(priority), m_first(first)
        {
        }
        bool await_ready()
        {
            if (m_turns.m_busy) return false;
            m_waiter.stop = m_turns.startReading(m_priority);
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_waiter.handle = handle;
            auto& queue = m_priority == RecognitionPriority::user ? m_turns.m_user : m_turns.m_automation;
            if (m_first) queue.push_front(this);
            else queue.push_back(this);
            if (m_priority == RecognitionPriority::user && m_turns.m_reading == RecognitionPriority::automation)
                m_turns.m_readingStop->store(true);
        }
        Turn await_resume() { return Turn(m_turns, m_waiter.stop); }

    private:
        friend class RecognitionTurns;
        RecognitionTurns& m_turns;
        RecognitionPriority m_priority;
        bool m_first;
        Waiter m_waiter;
    };

    // A turn for a reading of `priority`; `first` puts it ahead of the others of its kind (a reading
    // that made way).
    Awaiter take(RecognitionPriority priority, bool first) { return Awaiter(*this, priority, first); }

private:
    std::shared_ptr<std::atomic<bool>> startReading(RecognitionPriority priority)
    {
        m_busy = true;
        m_reading = priority;
        m_readingStop = std::make_shared<std::atomic<bool>>(false);
        return m_readingStop;
    }
    // Hands the worker to the next reading (resumed through the event loop, never on the stack of
    // the one that ends), or leaves it free.
    void handOn()
    {
        std::deque<Awaiter*>& queue = !m_user.empty() ? m_user : m_automation;
        if (queue.empty()) {
            m_busy = false;
            m_readingStop.reset();
            return;
        }
        Awaiter* next = queue.front();
        queue.pop_front();
        next->m_waiter.stop = startReading(next->m_priority);
        const std::coroutine_handle<> handle = next->m_waiter.handle;
        QTimer::singleShot(0, QCoreApplication::instance(), [handle] { handle.resume(); });
    }

    bool m_busy = false;
    RecognitionPriority m_reading = RecognitionPriority::user;
    std::shared_ptr<std::atomic<bool>> m_readingStop;
    std::deque<Awaiter*> m_user;
    std::deque<Awaiter*> m_automation;
};

RecognitionTurns& recognitionTurns()
{
    // Used on the GUI thread only, and never destroyed: a reading may end after the exit handlers.
    static RecognitionTurns* turns = new RecognitionTurns;
    return *turns;
}

}  // namespace

std::expected<std::vector<RecognizedLine>, RecognitionError>
recognizeLines(const QImage& image, const RecognitionOptions& options)
{
    return readPicture(image, options, nullptr).lines;
}

QCoro::Task<std::expected<std::vector<RecognizedLine>, RecognitionError>>
recognizeLinesInBackground(QImage image, RecognitionOptions options)
{
    bool madeWay = false;
    while (true) {
        auto waiting = recognitionTurns().take(options.priority, madeWay);
        const RecognitionTurns::Turn turn = co_await waiting;
        auto read = [image, options, stop = turn.stop()] { return readPicture(image, options, stop.get()); };
        Reading reading = co_await recognitionWorker().run(std::move(read));
        if (!reading.madeWay) co_return std::move(reading.lines);
        madeWay = true;
    }
}

QCoro::Task<std::expected<std::vector<RecognizedLine>, RecognitionError>> recognizeLinesInBackground(QImage image)
{
    RecognitionOptions options;
    co_return co_await recognizeLinesInBackground(std::move(image), std::move(options));
}

}  // namespace pennrook::platform
