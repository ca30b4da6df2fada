/*
 * Turns a picture source into a decoded image by trying memory, then a load already running for
 * the same key, then the disk folders and last the network. request() makes that choice and load()
 * does the slow part, hopping to the pool for decoding and to the serial worker for writes. Since
 * the cache can be reset, switched to another account or destroyed during any of those waits,
 * load() notes the epoch and account generation at its start and checks them after waiting, before
 * it touches the cache again. m_images, m_recent and m_totalCost describe one set of entries and
 * must change together.
 */
#include "app/cardart/CardArtCache.h"

#include "app/cardart/ArtDecoding.h"
#include "model/cards/CardArtAddress.h"
#include "model/cards/CardArtCatalog.h"
#include "platform/AccountGeneration.h"
#include "platform/AppConfig.h"
#include "platform/JsonReader.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/ReplyFinished.h"
#include "server/LocalAccountStorage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <coroutine>

namespace pennrook::app {

namespace {

Q_LOGGING_CATEGORY(lcCardArt, "pennrook.cardart")

using model::cards::inlineArtBytes;
using model::cards::isInlineArt;

QString cachesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// What the background step of a load found.
struct Prepared {
    std::optional<QImage> image;
    // Set when the bytes still have to be written to the account's folder; empty when they were
    // read from there or came inline.
    std::optional<QByteArray> toPersist;
};

constexpr auto kCardArtOthersPermissions = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::WriteOther | QFile::ExeOther;

// Pictures kept by older builds were readable by everyone, in a folder everyone could list: the
// account's pictures are the user's own data, so they become owner-only when next read.
void tightenCardArtFile(QFile& file)
{
    // A file with no group or other bits is left alone, so the folder and file are tightened once
    // and not at each read.
    if ((file.permissions() & kCardArtOthersPermissions) == QFile::Permissions()) return;
    (void)platform::ensureOwnerOnlyDir(QFileInfo(file.fileName()).absolutePath());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Runs on a pool thread, so it works from its arguments alone. A file that is missing or does not
// decode falls through to the next place, and an empty result sends load() to the network.
Prepared readFromDisk(const QString& diskFile, const QString& legacyFile, int maxPixel, bool trim,
                      std::optional<int> maxWidth)
{
    if (QFile file(diskFile); file.open(QIODevice::ReadOnly)) {
        tightenCardArtFile(file);
        if (auto image = ArtDecoding::downsample(file.readAll(), maxPixel, trim, maxWidth)) return {std::move(image), {}};
    }
    if (QFile file(legacyFile); file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        // Legacy bytes are handed back for writing, which copies the picture into the account's
        // folder; the next read then ends at the first file.
        if (auto image = ArtDecoding::downsample(bytes, maxPixel, trim, maxWidth)) return {std::move(image), std::move(bytes)};
    }
    return {};
}

// The job is a by-value parameter, so it stays alive in this coroutine's frame until it is moved
// to the worker. The worker is a reference and must outlive the wait.
QCoro::Task<> runDiskJob(platform::SerialWorker& worker, std::function<void()> job)
{
    co_await worker.run(std::move(job));
}

// The reply and any failure are of no interest: the picture stays in the caches either way.
QCoro::Task<> sendDeletion(server::APIClient& client, QString path)
{
    auto request = server::APIRequest::del(std::move(path));
    co_await client.request<server::Ack>(std::move(request));
}

}  // namespace

// ---- settings ------------------------------------------------------------------------------------

CardArtCacheSettings CardArtCacheSettings::product(int maxPixel, std::optional<QString> directoryOverride)
{
    CardArtCacheSettings s;
    s.maxPixel = maxPixel;
    s.directoryOverride = directoryOverride;
    s.legacyDirectory = directoryOverride ? *directoryOverride + QStringLiteral("/Legacy")
                                          : cachesFolder() + QStringLiteral("/CardArt");
    // These are functions and not values because the instances outlive sign-ins: each call reads
    // the server, token and account of that moment.
    s.serverBase = [] { return platform::AppConfig::serverBaseUrl().value_or(QUrl()); };
    s.sessionToken = [] { return platform::SessionKeychain::shared().sessionToken(); };
    s.accountKey = [] { return server::LocalAccountStorage::activeAccountKey(); };
    s.accountDirectory = [] { return server::LocalAccountStorage::accountDirectory(); };
    s.accountGeneration = [] { return platform::currentAccountGeneration(); };
    return s;
}

// ---- the cache -----------------------------------------------------------------------------------

CardArtCache::CardArtCache(CardArtCacheSettings settings, QObject* parent)
    : CardPictures(parent),
      m_settings(std::move(settings)),
      m_diskWrites(QStringLiteral("card-art-disk")),
      m_network(new QNetworkAccessManager(this))
{
    // The 640 pixel cache gets 16 MiB and 48 pictures, the 1400 pixel one 48 MiB and 32. At four
    // bytes a pixel a 640 by 640 picture costs 1,638,400 bytes, so ten fit; a 1400 by 1400 one
    // costs 7,840,000, so six fit. For such pictures the cost limit is reached well before the
    // count.
    const bool small = m_settings.maxPixel < 641;
    m_costLimit = small ? 16 * 1024 * 1024 : 48 * 1024 * 1024;
    m_countLimit = small ? 48 : 32;
    // A picture must not lead the client anywhere else: another origin's answer to a redirect is
    // not followed (and a bearer token never travels there).
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

CardArtCache::~CardArtCache()
{
    m_prefetch.cancel();
    for (const auto& running : std::as_const(m_inFlight)) running.task.cancel();
    m_decoders.end();
}

CardArtCache& CardArtCache::shared()
{
    // Allocated and not deleted, so no destructor runs during static teardown at exit.
    static CardArtCache* const cache = new CardArtCache(CardArtCacheSettings::product(1400, std::nullopt));
    return *cache;
}

CardArtCache& CardArtCache::thumbnails()
{
    // A separate instance with its own memory, folder and epoch: a reset of shared() leaves the
    // thumbnails as they are, and the other way round.
    static CardArtCache* const cache =
        new CardArtCache(CardArtCacheSettings::product(640, cachesFolder() + QStringLiteral("/CardArtThumbnails-v1")));
    return *cache;
}

QString CardArtCache::canonicalSource(const QString& source) const
{
    if (isInlineArt(source)) return source;
    // Spellings that lead to one address must give one string, as both the memory key and the file
    // name are built from it. A source with no canonical address is used as it stands.
    if (const auto url = model::cards::canonicalArtURL(source, m_settings.serverBase()))
        return url->toString(QUrl::FullyEncoded);
    return source;
}

QString CardArtCache::memoryKey(const QString& source) const
{
    // The account is part of the key, so a picture kept for one account is not found under
    // another, even before a reset.
    const auto account = m_settings.accountKey();
    return account.value_or(QStringLiteral("signed-out")) + u'\n' + canonicalSource(source);
}

QString CardArtCache::diskDirectory() const
{
    if (m_settings.directoryOverride)
        return *m_settings.directoryOverride + u'/' + m_settings.accountKey().value_or(QStringLiteral("signed-out"));
    return m_settings.accountDirectory() + QStringLiteral("/CardArt");
}

QString CardArtCache::diskFile(const QString& source) const
{
    // The hash gives a name of fixed length without path separators, whatever the source contains.
    // The width is not part of it: full and sized pictures share one file of received bytes.
    return diskDirectory() + u'/' + server::LocalAccountStorage::sha256Hex(canonicalSource(source));
}

QString CardArtCache::legacyFile(const QString& source) const
{
    // Account key and source are joined without a separator, and signed out counts as an empty
    // string here, unlike in memoryKey(). Existing files are found by exactly this form, so
    // changing it would lose them.
    return m_settings.legacyDirectory + u'/' +
           server::LocalAccountStorage::sha256Hex(m_settings.accountKey().value_or(QString()) + canonicalSource(source));
}

QString CardArtCache::sizedMemoryKey(const QString& source, int maxWidth) const
{
    // A width of 320 adds a line "@320" to the plain key, so each width is a separate entry beside
    // the full picture.
    return memoryKey(source) + QStringLiteral("\n@") + QString::number(maxWidth);
}

std::optional<QImage> CardArtCache::cachedImage(const QString& source) const
{
    // A plain look: it does not move the key in m_recent, so it does not delay eviction as a hit
    // in request() does.
    const auto found = m_images.constFind(memoryKey(source));
    if (found == m_images.constEnd()) return std::nullopt;
    return found->image;
}

std::optional<QImage> CardArtCache::cachedSizedImage(const QString& source, int maxWidth) const
{
    const auto found = m_images.constFind(sizedMemoryKey(source, maxWidth));
    if (found == m_images.constEnd()) return std::nullopt;
    return found->image;
}

std::optional<QImage> CardArtCache::cachedImage(const model::CreditLine& line)
{
    if (!line.imageUrl) return std::nullopt;
    return shared().cachedImage(*line.imageUrl);
}

CardPictures& CardPictures::shared() { return CardArtCache::shared(); }
CardPictures& CardPictures::thumbnails() { return CardArtCache::thumbnails(); }
std::optional<QImage> CardPictures::cachedImage(const model::CreditLine& line) { return CardArtCache::cachedImage(line); }

bool CardArtCache::stillCurrent(quint64 epoch, quint64 generation) const
{
    // reset() changes the epoch, an account change the generation; either one makes the result of
    // an earlier load unwanted.
    return epoch == m_epoch && generation == m_settings.accountGeneration();
}

void CardArtCache::store(const QString& key, const QImage& image)
{
    const qint64 cost = qint64(image.bytesPerLine()) * image.height();
    // A replaced picture's cost has to come off first and its key leave m_recent. Otherwise the
    // total would creep up and the key would stand twice in the list.
    if (const auto old = m_images.constFind(key); old != m_images.constEnd()) {
        m_totalCost -= old->cost;
        m_recent.removeOne(key);
    }
    m_images.insert(key, Entry{image, cost});
    m_recent.append(key);
    m_totalCost += cost;
    // Evict the least recently stored until both limits hold (the newest stays even when it alone
    // is over the cost limit).
    while (m_recent.size() > 1 && (m_images.size() > m_countLimit || m_totalCost > m_costLimit)) {
        const QString oldest = m_recent.takeFirst();
        m_totalCost -= m_images.take(oldest).cost;
    }
}

void CardArtCache::finishLoad(const QString& key, quint64 loadId)
{
    const auto found = m_inFlight.constFind(key);
    // The id matters when a load was cancelled and its key requested again: if load 7 ends after
    // load 8 was recorded, it must not remove the entry of 8.
    if (found != m_inFlight.constEnd() && found->id == loadId) m_inFlight.remove(key);
}

QCoro::Task<std::optional<QImage>> CardArtCache::image(QString source, std::optional<QByteArray> seed)
{
    // The key is built before source is moved from; as arguments of one call their order would not
    // be fixed.
    QString key = memoryKey(source);
    return request(std::move(source), std::move(key), std::move(seed), std::nullopt);
}

QCoro::Task<std::optional<QImage>> CardArtCache::sizedImage(QString source, int maxWidth)
{
    QString key = sizedMemoryKey(source, maxWidth);
    // downsample() refuses a width of zero or less, so such a request is decoded one pixel wide
    // instead of failing.
    return request(std::move(source), std::move(key), std::nullopt, std::max(1, maxWidth));
}

QCoro::Task<std::optional<QImage>> CardArtCache::request(QString source, QString key, std::optional<QByteArray> seed,
                                                         std::optional<int> maxWidth)
{
    const QString canonical = canonicalSource(source);
    // A hit counts as use and moves the key to the end of m_recent, away from eviction. A seed
    // passed along with a hit, or with a load already running, is ignored.
    if (const auto found = m_images.constFind(key); found != m_images.constEnd()) {
        m_recent.removeOne(key);
        m_recent.append(key);
        co_return found->image;
    }
    if (const auto running = m_inFlight.constFind(key); running != m_inFlight.constEnd()) {
        // Copied because the map entry can be removed during the wait, which would leave the
        // iterator dangling.
        const auto task = running->task;
        co_return co_await task;
    }
    if (!isInlineArt(canonical) && !model::cards::artDownloadUrl(canonical, m_settings.serverBase()))
        co_return std::nullopt;

    const quint64 loadId = m_nextLoadId++;
    auto work = [this, canonical, key, seed, maxWidth, loadId](platform::CancellationToken cancel) {
        return load(canonical, key, seed, maxWidth, loadId, std::move(cancel));
    };
    // A load that has already ended when start() returns has had its finishLoad() call. Recording
    // it would leave an entry that nothing removes, and later requests would join it.
    auto task = platform::SharedTask<std::optional<QImage>>::start(std::move(work));
    // Recorded before anyone can wait, so a second request of the key joins this load.
    if (!task.isFinished()) m_inFlight.insert(key, InFlight{task, loadId});
    co_return co_await task;
}

QCoro::Task<std::optional<QImage>> CardArtCache::load(QString canonical, QString key, std::optional<QByteArray> seed,
                                                      std::optional<int> maxWidth, quint64 loadId,
                                                      platform::CancellationToken cancel)
{
    // The cache can be destroyed during any co_await below, so members are used after one only
    // once gone() has said no.
    QPointer<CardArtCache> self(this);
    const quint64 epoch = m_epoch;
    const quint64 generation = m_settings.accountGeneration();
    const int maxPixel = m_settings.maxPixel;
    const QUrl base = m_settings.serverBase();
    const bool trim = model::cards::isCatalogArt(canonical, base);
    // Both paths are fixed before the first wait. Worked out later, they could name the folder of
    // an account that became active in the meantime.
    const QString diskPath = diskFile(canonical);
    const QString legacyPath = legacyFile(canonical);
    auto gone = [&] { return !self || cancel.isCancelled() || !self->stillCurrent(epoch, generation); };
    // Ends a load without a picture and frees its key, so the next request tries again; failures
    // are not remembered.
    auto fail = [&]() -> std::optional<QImage> {
        if (self && self->stillCurrent(epoch, generation)) self->finishLoad(key, loadId);
        return std::nullopt;
    };

    Prepared prepared;
    if (seed) {
        auto decode = [bytes = *seed, maxPixel, trim, maxWidth] { return ArtDecoding::downsample(bytes, maxPixel, trim, maxWidth); };
        prepared.image = co_await platform::runInPool(m_decoders.get(), std::move(decode));
        // An inline source carries its own bytes and needs no file. A seed for any other source is
        // written, so a later run finds it on disk.
        if (!isInlineArt(canonical)) prepared.toPersist = *seed;
    } else if (isInlineArt(canonical)) {
        const auto bytes = inlineArtBytes(canonical);
        if (!bytes) co_return fail();
        auto decode = [bytes = *bytes, maxPixel, trim, maxWidth] { return ArtDecoding::downsample(bytes, maxPixel, trim, maxWidth); };
        prepared.image = co_await platform::runInPool(m_decoders.get(), std::move(decode));
    } else {
        auto read = [diskPath, legacyPath, maxPixel, trim, maxWidth] {
            return readFromDisk(diskPath, legacyPath, maxPixel, trim, maxWidth);
        };
        prepared = co_await platform::runInPool(m_decoders.get(), std::move(read));
        // Checked before going on to the network, so a dropped load does not start a download.
        if (gone()) co_return std::nullopt;
        if (!prepared.image) {
            const auto url = model::cards::artDownloadUrl(canonical, base);
            if (!url) co_return fail();
            const auto bytes = co_await self->download(*url, cancel);
            if (gone()) co_return std::nullopt;
            if (!bytes) co_return fail();
            auto decode = [bytes = *bytes, maxPixel, trim, maxWidth] { return ArtDecoding::downsample(bytes, maxPixel, trim, maxWidth); };
            prepared.image = co_await platform::runInPool(m_decoders.get(), std::move(decode));
            prepared.toPersist = *bytes;
        }
    }
    if (gone()) co_return std::nullopt;
    // Comes before the write: bytes that do not decode are not kept, or each later load would read
    // them in vain.
    if (!prepared.image) co_return fail();
    if (prepared.toPersist) {
        // The caller gets the picture after the write has ended. A failed write is only logged, so
        // the picture is still delivered.
        co_await self->persist(std::move(*prepared.toPersist), diskPath);
        if (gone()) co_return std::nullopt;
    }
    // Done before the signal, so a slot that asks again finds the picture in memory and
    // isLoading() false.
    self->finishLoad(key, loadId);
    self->store(key, *prepared.image);
    // Carries the memory key and not the source; for a sized picture that includes the width. A
    // slot may destroy the cache, so only locals are used afterwards.
    Q_EMIT self->imageReady(key);
    co_return prepared.image;
}

QCoro::Task<std::optional<QByteArray>> CardArtCache::download(QUrl url, platform::CancellationToken cancel)
{
    QNetworkRequest request(url);
    // Qt counts this in milliseconds without any data moving: a slow download goes on, one stalled
    // for 30 seconds is aborted.
    request.setTransferTimeout(30'000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Asked per address, so the session token does not go to hosts outside this rule. With no
    // token the request is sent without the header.
    if (model::cards::artCarriesToken(url, m_settings.serverBase())) {
        if (const auto token = m_settings.sessionToken())
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    QNetworkReply* reply = m_network->get(request);
    // The network manager owns its replies, so destroying the cache also deletes this one. After
    // the wait the guard is tested first, and no member of the cache is used.
    QPointer<QNetworkReply> guard(reply);
    // Stop reading a picture that grows past any card picture's size.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > model::cards::kMaxArtDownloadBytes || total > model::cards::kMaxArtDownloadBytes)
            reply->abort();
    });
    // abort() makes the reply finish with an error, which wakes the wait below and ends in
    // nullopt.
    if (cancel.canBeCancelled()) cancel.onCancel(reply, [reply] { reply->abort(); });
    co_await server::ReplyFinished(reply);
    if (!guard) co_return std::nullopt;
    reply->deleteLater();
    // Without an HTTP answer the attribute is missing and toInt() gives 0, which the range test
    // refuses.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) co_return std::nullopt;
    QByteArray bytes = reply->readAll();
    // A body can arrive whole before a progress report has stopped it, so the final size is tested
    // too.
    if (bytes.size() > model::cards::kMaxArtDownloadBytes) co_return std::nullopt;
    co_return bytes;
}

QCoro::Task<> CardArtCache::persist(QByteArray bytes, QString file)
{
    // The folder 0700 and the picture 0600, like every file of the account's; a link in the
    // picture's place is replaced, never written through.
    auto write = [bytes = std::move(bytes), file] {
        if (auto written = platform::writeOwnerOnlyFile(file, bytes); !written)
            qCWarning(lcCardArt) << "cannot keep the picture" << file << written.error();
    };
    co_await m_diskWrites.run(std::move(write));
}

QCoro::Task<> CardArtCache::flushDiskWrites()
{
    // The worker takes its jobs in turn, so this empty one ends after the writes sent earlier.
    // Loads that have not reached their write yet are not waited for.
    auto nothing = [] {};
    co_await m_diskWrites.run(std::move(nothing));
}

// One queue shared by the lanes of a prefetch() call. The lanes run on the GUI thread, so next
// needs no lock.
struct CardArtCache::PrefetchQueue {
    QStringList sources;
    qsizetype next = 0;
    platform::CancellationToken cancel;
};

void CardArtCache::prefetch(const QStringList& sources)
{
    QStringList unique;
    for (const QString& s : sources)
        if (!unique.contains(s)) unique.append(s);
    // A new call replaces the former one: its lanes take no further source, but loads they have
    // already begun run to their end.
    m_prefetch.cancel();
    m_prefetch = platform::CancellationSource();
    auto queue = std::make_shared<PrefetchQueue>(PrefetchQueue{unique, 0, m_prefetch.token()});
    // Four lanes, each taking the next source when its load ends: at most four loads at once.
    const qsizetype lanes = std::min<qsizetype>(4, unique.size());
    // Ten sources start four lanes, two start two, and an empty list starts none.
    for (qsizetype i = 0; i < lanes; ++i) {
        auto lane = [this, queue](platform::CancellationToken) { return prefetchLane(queue); };
        platform::SharedTask<>::start(std::move(lane));
    }
}

QCoro::Task<> CardArtCache::prefetchLane(std::shared_ptr<PrefetchQueue> queue)
{
    QPointer<CardArtCache> self(this);
    while (self && !queue->cancel.isCancelled() && queue->next < queue->sources.size()) {
        // The index moves on before the wait, so no two lanes take the same source. A failed
        // picture does not end the lane.
        const QString source = queue->sources[queue->next++];
        co_await self->image(source);
    }
}

void CardArtCache::cancel(const QString& source)
{
    // Finds the full-size load alone; sized loads run under other keys and go on.
    const auto running = m_inFlight.constFind(memoryKey(source));
    if (running == m_inFlight.constEnd()) return;
    running->task.cancel();
    // Removed at once, so a new request starts a fresh load and does not join the cancelled one.
    m_inFlight.erase(running);
}

void CardArtCache::reset(bool removeFromDisk)
{
    // Raised before anything is cancelled, so a load that wakes up during this call already counts
    // as outdated and stores nothing.
    ++m_epoch;
    m_prefetch.cancel();
    for (const auto& running : std::as_const(m_inFlight)) running.task.cancel();
    m_inFlight.clear();
    m_images.clear();
    m_recent.clear();
    m_totalCost = 0;
    if (!removeFromDisk) return;
    // Names the folder of the account active now, so with removeFromDisk the call has to come
    // before the account is switched.
    const QString folder = diskDirectory();
    const QString legacy = m_settings.legacyDirectory;
    // Either folder may have been replaced by a link to a folder of the user's: the link goes,
    // never what it leads to.
    auto remove = [folder, legacy] {
        for (const QString& path : {folder, legacy})
            if (auto removed = platform::removeWithoutFollowingLinks(path); !removed)
                qCWarning(lcCardArt) << "cannot remove the card pictures:" << removed.error();
    };
    // The removal goes through the same worker as the writes: those queued earlier finish first,
    // and their files then go with the folder.
    auto run = [this, remove](platform::CancellationToken) { return runDiskJob(m_diskWrites, remove); };
    platform::SharedTask<>::start(std::move(run));
}

void CardArtCache::deleteUploadedArt(const std::optional<QString>& source, server::APIClient& client)
{
    const auto path = model::cards::artUploadDeletionPath(source, client.baseUrl());
    if (!path) return;
    // The client is held by reference beyond this call, so the caller must keep it alive until the
    // request has ended.
    auto send = [&client, path = *path](platform::CancellationToken) { return sendDeletion(client, path); };
    platform::SharedTask<>::start(std::move(send));
}

}  // namespace pennrook::app

#include "moc_CardArtCache.cpp"
