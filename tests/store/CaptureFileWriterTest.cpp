#include "store/capture/CaptureFileWriter.h"

#include "../support/Await.h"

#include <QtCore/QFile>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace captureFileWriterTest {

using namespace pennrook;
using store::CaptureFileWriter;

namespace {

CaptureFileWriter::Contents withCaptures(int count)
{
    CaptureFileWriter::Contents contents;
    for (int n = 0; n < count; ++n) {
        model::capture::CapturedTransaction c;
        c.id = QStringLiteral("C%1").arg(n);
        contents.inbox.append(c);
    }
    return contents;
}

}  // namespace

TEST(CaptureFileWriter, ABurstBecomesAtMostTwoWritesOfTheNewestContents)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/automation.json");
    QThreadPool pool;
    std::atomic<int> encodings = 0;
    QSemaphore firstStarted, firstMayEnd;
    CaptureFileWriter::Encode encode = [&](const CaptureFileWriter::Contents& c) -> std::optional<QByteArray> {
        // The first write is held on the pool while the burst comes in.
        if (encodings++ == 0) {
            firstStarted.release();
            firstMayEnd.acquire();
        }
        return QByteArray::number(c.inbox.size());
    };
    {
        CaptureFileWriter writer(pool, encode);
        QList<CaptureFileWriter::Ticket> tickets;
        tickets.append(writer.write(path, withCaptures(1)));
        // The rest come while the first is being written, not before the pool took it up.
        firstStarted.acquire();
        for (int n = 2; n <= 50; ++n) tickets.append(writer.write(path, withCaptures(n)));
        firstMayEnd.release();
        EXPECT_TRUE(testsupport::run(writer.written(tickets.last())));
        EXPECT_TRUE(testsupport::run(writer.written(tickets.first())));
        EXPECT_EQ(encodings.load(), 2);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("50"));

        // Going away, the writer still writes what it was handed.
        writer.write(path, withCaptures(7));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("7"));
}

}  // namespace captureFileWriterTest
