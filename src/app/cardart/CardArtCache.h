#pragma once

#include "interface/CardPictures.h"
#include "model/document/CreditLine.h"
#include "platform/Cancellation.h"
#include "platform/PoolWork.h"
#include "platform/SerialWorker.h"
#include "platform/SharedTask.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace pennrook::server {
class APIClient;
}

namespace pennrook::app {

// Where a cache finds what it depends on. The product's instances read the configured server, the
// session token, the active local account and the account generation; tests pass their own.
struct CardArtCacheSettings {
    int maxPixel = 1400;
    // Root folder used instead of the account's folder; the account key names a folder below it.
    std::optional<QString> directoryOverride;
    // The read-only folder of pictures from before per-account folders.
    QString legacyDirectory;
    std::function<QUrl()> serverBase;
    std::function<std::optional<QString>()> sessionToken;
    std::function<std::optional<QString>()> accountKey;
    std::function<QString()> accountDirectory;
    std::function<quint64()> accountGeneration;

    // The product's settings for a cache of `maxPixel` with an optional root override.
    static CardArtCacheSettings product(int maxPixel, std::optional<QString> directoryOverride);
};

// Card pictures from their source (a catalogue address, a path of the user's upload on the server,
// an https address or an inline "data:" picture) to a decoded bitmap that views draw at once. Three
// layers: a bounded memory cache keyed per account, the account's disk folder with the bytes as
// received (and a read-only legacy folder copied from), and the network. Concurrent requests of one
// picture share one load; loads that outlive a reset or an account change drop their result.
//
// Lives on the GUI thread. Decoding and disk reads run on a pool, disk writes one after another on
// the instance's own worker, downloads on the GUI thread's network manager.
class CardArtCache : public CardPictures {
    Q_OBJECT
public:
    explicit CardArtCache(CardArtCacheSettings settings, QObject* parent = nullptr);
    ~CardArtCache() override;

    // Card faces, the card form and the gallery's chosen picture (1400 pixels); the gallery's tiles
    // (640 pixels, their own folder in the caches folder).
    static CardArtCache& shared();
    static CardArtCache& thumbnails();

    // The picture of `source`; `seed` is the picture itself when the caller has it (a photo just
    // uploaded under that address), so nothing is downloaded.
    QCoro::Task<std::optional<QImage>> image(QString source, std::optional<QByteArray> seed = std::nullopt) override;
    // The picture of `source` decoded straight to at most `maxWidth` pixels wide, for a view that
    // shows it no wider: kept in memory under its own key, so a page of small faces never holds
    // the full-size pictures.
    QCoro::Task<std::optional<QImage>> sizedImage(QString source, int maxWidth) override;
    // What the memory cache holds for `source`; never loads.
    std::optional<QImage> cachedImage(const QString& source) const override;
    std::optional<QImage> cachedSizedImage(const QString& source, int maxWidth) const override;
    // The shared cache's picture of the line, when it is in memory.
    static std::optional<QImage> cachedImage(const model::CreditLine& line);

    // Stops the running load of `source` (a gallery tile scrolled away); its callers get nothing.
    void cancel(const QString& source) override;
    // Loads the sources in the background, at most four at once, repeated ones once.
    void prefetch(const QStringList& sources);
    // Forgets every picture and drops every running load; with `removeFromDisk` also the account's
    // picture folder and the whole legacy folder.
    void reset(bool removeFromDisk);

    // Removes one of the user's uploads from the server (fire and forget); every other source,
    // catalogue pictures included, is left alone.
    static void deleteUploadedArt(const std::optional<QString>& source, server::APIClient& client);

    // Keys and files, from the canonical source (a catalogue picture in any spelling is one).
    QString canonicalSource(const QString& source) const;
    QString memoryKey(const QString& source) const;
    QString sizedMemoryKey(const QString& source, int maxWidth) const;
    QString diskDirectory() const;
    QString diskFile(const QString& source) const;
    QString legacyFile(const QString& source) const;

    int maxPixel() const { return m_settings.maxPixel; }
    qsizetype costLimit() const { return m_costLimit; }
    qsizetype countLimit() const { return m_countLimit; }
    qsizetype memoryCount() const { return m_images.size(); }
    qint64 memoryCost() const { return m_totalCost; }
    bool isLoading(const QString& source) const { return m_inFlight.contains(memoryKey(source)); }
    // Returns once every disk write sent so far has finished (tests, shutdown).
    QCoro::Task<> flushDiskWrites();

private:
    struct Entry {
        QImage image;
        qint64 cost = 0;
    };
    struct InFlight {
        platform::SharedTask<std::optional<QImage>> task;
        quint64 id = 0;
    };
    struct PrefetchQueue;

    QCoro::Task<std::optional<QImage>> request(QString source, QString key, std::optional<QByteArray> seed,
                                               std::optional<int> maxWidth);
    QCoro::Task<std::optional<QImage>> load(QString canonical, QString key, std::optional<QByteArray> seed,
                                            std::optional<int> maxWidth, quint64 loadId,
                                            platform::CancellationToken cancel);
    QCoro::Task<std::optional<QByteArray>> download(QUrl url, platform::CancellationToken cancel);
    QCoro::Task<> persist(QByteArray bytes, QString file);
    QCoro::Task<> prefetchLane(std::shared_ptr<PrefetchQueue> queue);
    bool stillCurrent(quint64 epoch, quint64 generation) const;
    void store(const QString& key, const QImage& image);
    void finishLoad(const QString& key, quint64 loadId);

    CardArtCacheSettings m_settings;
    qint64 m_costLimit = 0;
    qsizetype m_countLimit = 0;
    QHash<QString, Entry> m_images;
    QList<QString> m_recent;  // least recently used first
    qint64 m_totalCost = 0;
    QHash<QString, InFlight> m_inFlight;
    quint64 m_nextLoadId = 1;
    quint64 m_epoch = 1;
    platform::CancellationSource m_prefetch;
    // Ends with the application object: the shared caches are never destroyed, and a decoding that
    // ran on into the exit would hand its picture to an application that is gone.
    platform::AppLifetimePool m_decoders{std::max(2, QThread::idealThreadCount() / 2),
                                         platform::AppLifetimePool::AtExit::dropWaiting};
    platform::SerialWorker m_diskWrites;
    QNetworkAccessManager* m_network;
};

}  // namespace pennrook::app
