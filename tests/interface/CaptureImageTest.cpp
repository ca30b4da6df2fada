// The picture a capture reads from a file's bytes: reduced to 2,400 pixels on its longer side
// whatever the file claims, and nothing for a file past the size capture takes; and what reading
// it as a receipt costs, text recognition included.

#include "interface/CaptureImage.h"

#include "platform/PictureDecoding.h"
#include "platform/ReceiptReader.h"
#include "platform/TextRecognition.h"
#include "support/CraftedPictures.h"
#include "support/FreshProcess.h"
#include "support/TestPaths.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace captureImageTest {

using pennrook::app::kMaxCaptureImageBytes;
using pennrook::app::loadCaptureImage;

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// The most memory `work` held at once while it ran, beyond what the process held before: the
// resident size looked at every millisecond on a thread beside it.
template <typename Work>
qint64 peakMemoryOf(Work work)
{
    const qint64 before = residentBytes();
    std::atomic<bool> done = false;
    std::atomic<qint64> peak = before;
    std::thread watch([&] {
        while (!done) {
            peak = std::max(peak.load(), residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    peak = std::max(peak.load(), residentBytes());
    done = true;
    watch.join();
    return peak - before;
}

// What reading a receipt from `bytes` does with it: decoded for capture (reduced while decoding
// where the format can), decoded whole for the reader, and prepared for recognition.
void readAsReceipt(const QByteArray& bytes)
{
    if (const auto picture = loadCaptureImage(bytes)) (void)pennrook::platform::ReceiptReader::prepareReceiptPicture(*picture);
    if (const auto whole = pennrook::platform::decodeImageCapped(bytes))
        (void)pennrook::platform::ReceiptReader::prepareReceiptPicture(*whole);
}

// The most memory this process has held at once.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A receipt handed over the bus, read as the app reads it: decoded for capture, prepared, and
// read by the text recognition engine. Within two seconds of the engine's processor time instead
// of thirty: what a reading holds is there from its start (the picture and the rows found on it),
// not grown by the words it goes on to read, and the texture of the corpus would keep the engine
// busy for all thirty.
void readReceiptToTheEnd(const QByteArray& bytes)
{
    if (const auto picture = loadCaptureImage(bytes))
        (void)pennrook::platform::ReceiptReader::readLines(*picture, std::chrono::seconds(2));
}

}  // namespace

// Read all the way through text recognition, a small hostile file still needs less memory than
// the decoder may take for the largest picture alone: every picture of the fuzz corpus (which keeps
// the files that lied about their size, and a texture of 303 bytes that the engine reads as
// hundreds of words), in a process of its own, whose peak is what it tells.
TEST(CaptureImage, AHostileFileReadToTheEndNeedsLessMemoryThanTheLargestPictureTaken)
{
    if (!testsupport::inFreshProcess()) return;
    // The engine and its languages are loaded by a first receipt, before the measure.
    readReceiptToTheEnd(testsupport::pngFileOf(testsupport::printedReceipt()));
    const qint64 before = peakResidentBytes();

    const QDir corpus(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_TRUE(files.contains(QStringLiteral("png-noise-read-as-words.png")));
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 1000) readReceiptToTheEnd(bytes);
    }
    const qint64 largestPicture = qint64(pennrook::platform::pictureAllocationLimitMiB()) * 1024 * 1024;
    EXPECT_LT(peakResidentBytes() - before, largestPicture);
}

// A small hostile file costs no more memory than the largest picture capture takes (forty million
// pixels), whatever it claims: every picture of the fuzz corpus, which keeps the files that lied
// about their size, is read as a receipt beside such a picture, and so is each PNG of it with each
// of its chunks in turn claiming more than the file holds.
TEST(CaptureImage, AHostileFileNeedsNoMoreMemoryThanTheLargestPictureTaken)
{
    QImage largest(8000, 5000, QImage::Format_RGB32);
    largest.fill(QColor(240, 238, 230));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    largest.save(&buffer, "PNG", 80);  // the fastest compression: the size of the file matters not
    const qint64 bound = peakMemoryOf([&] { readAsReceipt(png); });
    EXPECT_GT(bound, 100'000'000);  // the whole picture was held once

    const QDir corpus(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_LE(peakMemoryOf([&] { readAsReceipt(bytes); }), bound) << name.toStdString();
        // And a hostile file of a few hundred bytes needs a small part of it.
        if (bytes.size() < 1000) { EXPECT_LE(peakMemoryOf([&] { readAsReceipt(bytes); }), bound / 4) << name.toStdString(); }
        // So does every PNG of them with any one of its chunks announcing more than the file holds:
        // a decoder allocates what a chunk announces before it finds the file too short.
        if (!bytes.startsWith("\x89PNG")) continue;
        for (const qsizetype start : testsupport::pngChunkStarts(bytes)) {
            const QByteArray stretched = testsupport::pngWithChunkAnnouncing(bytes, start, 1'900'000'000);
            EXPECT_LE(peakMemoryOf([&] { readAsReceipt(stretched); }), bound / 4)
                << name.toStdString() << ", " << stretched.mid(start + 4, 4).toStdString() << " chunk";
        }
    }
}

TEST(CaptureImage, EveryPictureComesOutWithinTheLongestSide)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    const auto reduced = loadCaptureImage(png);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->size(), QSize(2400, 1800));

    // 67 bytes whose first frame says one pixel, painted on a screen of 4096 × 4096.
    for (const QByteArray& gif : {testsupport::gifOfFrames({4096, 4096}, {QRect(0, 0, 1, 1)}),
                                  testsupport::gifOfFrames({1, 1}, {QRect(0, 0, 1, 1), QRect(0, 0, 4096, 4096)})}) {
        const auto picture = loadCaptureImage(gif);
        ASSERT_TRUE(picture);
        EXPECT_LE(std::max(picture->width(), picture->height()), 2400);
    }
    EXPECT_FALSE(loadCaptureImage(testsupport::pngClaiming(100'000, 100'000)));

    // A file one byte past the limit is not looked at, whatever it holds.
    QByteArray large = png;
    large.append(QByteArray(kMaxCaptureImageBytes + 1 - png.size(), '\0'));
    EXPECT_FALSE(loadCaptureImage(large));
}

}  // namespace captureImageTest
