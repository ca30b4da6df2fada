#include "model/transactions/ReceiptFiles.h"

#include "platform/PictureDecoding.h"
#include "platform/SerialWorker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <utility>

namespace pennrook::model::transactions {

bool isBareFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

std::optional<QImage> readReceiptImage(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || !isBareFileName(fileName)) return std::nullopt;
    const QFileInfo file(QDir(folder).filePath(fileName));
    // The size is checked before anything is read, so a huge file never reaches the decoder.
    if (!file.isFile() || file.size() > kMaxReceiptBytes) return std::nullopt;
    QFile reading(file.filePath());
    if (!reading.open(QIODevice::ReadOnly)) return std::nullopt;
    // Read at most one byte past the limit: a file that grew since it was measured is still refused.
    const QByteArray bytes = reading.read(kMaxReceiptBytes + 1);
    if (bytes.size() > kMaxReceiptBytes) return std::nullopt;
    // Within the bounds of every picture from outside (a file in the folder may come from anywhere).
    auto image = platform::decodeBoundedPicture(bytes, platform::PictureBounds{});
    if (!image) return std::nullopt;
    return std::move(*image);
}

namespace {

// One reader thread for every receipt: pictures load one after another, never on the GUI thread.
// It is stopped with the application object: left to the exit handlers, it would wait for a thread
// whose quit can no longer be delivered, and the program would never end.
platform::SerialWorker& receiptWorker()
{
    static platform::SerialWorker* worker = nullptr;
    if (!worker) {
        worker = new platform::SerialWorker(QStringLiteral("receipt pictures"));
        qAddPostRoutine([] { delete std::exchange(worker, nullptr); });
    }
    return *worker;
}

}  // namespace

QCoro::Task<std::optional<QImage>> loadReceiptImage(QString folder, QString fileName)
{
    auto read = [folder = std::move(folder), fileName = std::move(fileName)] { return readReceiptImage(folder, fileName); };
    co_return co_await receiptWorker().run(std::move(read));
}

}  // namespace pennrook::model::transactions
