#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <memory>
#include <optional>

namespace pennrook::platform {
class SerialWorker;
}

namespace pennrook::widgetexport {

// One card picture for the widgets: the card, the artwork address the bitmap came from, the bitmap
// and the file it goes to.
struct WidgetCardImage {
    QString id;
    QString source;
    QImage image;
    QString path;
};

// Stores the widget files and takes them away, one operation at a time on its own thread, in the
// order they were handed in: a clearing handed in after a write removes what that write stored.
// Everything it creates is the user's alone (folders 0700, files 0600), since the snapshot holds
// every figure of the account. Failures are silent: the previous files stay as they were.
//
// A card picture is encoded and written only when its source changed since this process wrote it,
// or its file went missing; a card no longer listed loses its picture.
class WidgetDiskWriter {
public:
    WidgetDiskWriter();
    ~WidgetDiskWriter();
    WidgetDiskWriter(const WidgetDiskWriter&) = delete;
    WidgetDiskWriter& operator=(const WidgetDiskWriter&) = delete;

    static WidgetDiskWriter& shared();

    // Stores `json` at `snapshotPath` in one step, then the card pictures; true once the snapshot
    // itself is stored (the pictures may have failed). Pictures in `cardsFolder` whose file name is
    // not in `keptPictures` (the picture names of every card the snapshot lists) are removed: their
    // card is gone.
    QCoro::Task<bool> write(QByteArray json, QString snapshotPath, QList<WidgetCardImage> cards, QString cardsFolder,
                            QSet<QString> keptPictures);
    // Removes the snapshot and the folders (whatever is there), and forgets what was written.
    QCoro::Task<> clear(std::optional<QString> snapshotPath, QList<std::optional<QString>> folders);

    // The picture `width` pixels wide, its height in proportion (halves away from zero, at least
    // 1), as JPEG of `quality` (0 to 1) in sRGB; none when it cannot be encoded.
    static std::optional<QByteArray> jpegData(const QImage& image, int width, double quality);
    static constexpr int kPictureWidth = 480;
    static constexpr double kPictureQuality = 0.8;

    // How many pictures were encoded since this writer was made (for tests and benchmarks).
    int encodedPictures() const;

    // What the writer's thread remembers between operations.
    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<platform::SerialWorker> m_worker;
};

}  // namespace pennrook::widgetexport
