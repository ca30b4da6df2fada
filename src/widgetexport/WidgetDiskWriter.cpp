#include "widgetexport/WidgetDiskWriter.h"

#include "model/document/KeptResults.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/SerialWorker.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QColorSpace>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <atomic>
#include <cmath>

namespace pennrook::widgetexport {

// What the worker remembers between operations; touched only on the worker's thread (the counter
// is read from the GUI thread).
struct WidgetDiskWriter::State {
    // By card id, the file its picture was written to, kept while the picture's source stands;
    // each write is a round, after which the cards it did not list are forgotten.
    model::KeptPerItem<QString, QString, QString> written;
    std::atomic<int> encoded{0};
};

namespace {

bool storeSnapshotFiles(WidgetDiskWriter::State& state, const QByteArray& json, const QString& snapshotPath,
                        const QList<WidgetCardImage>& cards, const QString& cardsFolder,
                        const QSet<QString>& keptPictures);

}  // namespace

WidgetDiskWriter::WidgetDiskWriter()
    : m_state(std::make_shared<State>()),
      m_worker(std::make_unique<platform::SerialWorker>(QStringLiteral("widget files")))
{
}

WidgetDiskWriter::~WidgetDiskWriter() = default;

WidgetDiskWriter& WidgetDiskWriter::shared()
{
    static WidgetDiskWriter writer;
    return writer;
}

int WidgetDiskWriter::encodedPictures() const { return m_state->encoded.load(); }

QCoro::Task<bool> WidgetDiskWriter::write(QByteArray json, QString snapshotPath, QList<WidgetCardImage> cards,
                                          QString cardsFolder, QSet<QString> keptPictures)
{
    auto work = [state = m_state, json = std::move(json), snapshotPath = std::move(snapshotPath),
                 cards = std::move(cards), cardsFolder = std::move(cardsFolder),
                 keptPictures = std::move(keptPictures)] {
        return storeSnapshotFiles(*state, json, snapshotPath, cards, cardsFolder, keptPictures);
    };
    co_return co_await m_worker->run(std::move(work));
}

QCoro::Task<> WidgetDiskWriter::clear(std::optional<QString> snapshotPath, QList<std::optional<QString>> folders)
{
    auto work = [state = m_state, snapshotPath = std::move(snapshotPath), folders = std::move(folders)] {
        // The next account's pictures are written afresh, whatever their sources.
        state->written.clear();
        if (snapshotPath) (void)platform::removeWithoutFollowingLinks(*snapshotPath);
        for (const std::optional<QString>& folder : folders)
            if (folder) (void)platform::removeWithoutFollowingLinks(*folder);
    };
    co_await m_worker->run(std::move(work));
}

std::optional<QByteArray> WidgetDiskWriter::jpegData(const QImage& image, int width, double quality)
{
    if (image.isNull() || width < 1) return std::nullopt;
    const double exact = double(width) * image.height() / std::max(image.width(), 1);
    const int height = std::max(1, int(std::lround(exact)));
    QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.colorSpace().isValid() && scaled.colorSpace() != QColorSpace(QColorSpace::SRgb))
        scaled.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    // JPEG has no alpha: what is transparent is laid on white rather than on black.
    if (scaled.hasAlphaChannel()) {
        QImage opaque(scaled.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        opaque.setColorSpace(scaled.colorSpace());
        QPainter(&opaque).drawImage(0, 0, scaled);
        scaled = std::move(opaque);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    if (!writer.write(scaled)) return std::nullopt;
    return bytes;
}

namespace {

bool pictureIsCurrent(WidgetDiskWriter::State& state, const WidgetCardImage& card)
{
    const QString* path = state.written.find(card.id, card.source);
    return path && *path == card.path && QFileInfo::exists(card.path);
}

void storeCardPicture(WidgetDiskWriter::State& state, const WidgetCardImage& card)
{
    if (pictureIsCurrent(state, card)) return;
    const std::optional<QByteArray> bytes =
        WidgetDiskWriter::jpegData(card.image, WidgetDiskWriter::kPictureWidth, WidgetDiskWriter::kPictureQuality);
    if (!bytes) return;
    ++state.encoded;
    if (!platform::ensureOwnerOnlyDir(QFileInfo(card.path).absolutePath())) return;
    if (!platform::writeOwnerOnlyFile(card.path, *bytes)) return;
    state.written.keep(card.id, card.source, card.path);
}

// The pictures of cards that are gone: every picture in the folder the snapshot no longer names.
void removeDroppedPictures(const QString& cardsFolder, const QSet<QString>& keptPictures)
{
    if (cardsFolder.isEmpty()) return;
    const QDir folder(cardsFolder);
    const QStringList present = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : present)
        if (!keptPictures.contains(name)) (void)platform::removeWithoutFollowingLinks(folder.filePath(name));
}

bool storeSnapshotFiles(WidgetDiskWriter::State& state, const QByteArray& json, const QString& snapshotPath,
                        const QList<WidgetCardImage>& cards, const QString& cardsFolder,
                        const QSet<QString>& keptPictures)
{
    if (!platform::ensureOwnerOnlyDir(QFileInfo(snapshotPath).absolutePath())) return false;
    if (!platform::writeOwnerOnlyFile(snapshotPath, json)) return false;
    for (const WidgetCardImage& card : cards) storeCardPicture(state, card);
    // Only the cards of this write are remembered: a card without a picture in memory now is
    // written afresh when it has one again.
    state.written.settle();
    removeDroppedPictures(cardsFolder, keptPictures);
    return true;
}

}  // namespace

}  // namespace pennrook::widgetexport
