/*
 * Runs the card art cache against a local development server and checks what it keeps in memory,
 * on disk and in the server's access log. The fixture starts the server, signs an account in and
 * builds a cache whose settings are callbacks into the fixture. A test then awaits image requests
 * with run, flushes pending disk writes and looks at the files or the log. The log is shared
 * state, so tests clear it before the step they want to measure. The last tests need no server:
 * they use inline pictures or call the decoding functions directly.
 */
#include "AppModelTestSupport.h"

#include "app/cardart/ArtDecoding.h"
#include "app/cardart/CardArtCache.h"
#include "platform/AccountGeneration.h"
#include "platform/JsonReader.h"
#include "server/LocalAccountStorage.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>

#include <sys/stat.h>

namespace cardArtCacheTest {

using namespace pennrook;
using apptest::run;

namespace {

// Shape of the upload reply. The url is required, so a reply without one becomes a decode error
// instead of an empty address.
struct UrlReply {
    QString url;
    static std::expected<UrlReply, platform::DecodeError> decode(const platform::JsonReader& reader)
    {
        platform::JsonObjectReader o(reader);
        UrlReply r;
        r.url = o.required<QString>("url");
        return o.finish(r);
    }
};

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality of 85 makes JPEG output lossy. PNG stays lossless whatever the number, which is
    // why the tests that compare exact colours use solidPng.
    image.save(&buffer, format, 85);
    return bytes;
}

QByteArray solidPng(QColor colour, QSize size = {80, 50})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, "PNG");
}

// The twelve hex digits at the end and the extension are what the first test varies without
// getting a different cache key.
const QString kCatalogFile = QStringLiteral("id-bca-blibli-mastercard-e3fa8de250d3.png");

class CardArtCacheTest : public testsupport::TempHomeTest {
protected:
    // The order matters: the account needs the address of a running server, and the cache's token
    // callback reads ann. The log is cleared last so that signing in does not show up in a test's
    // counts.
    void SetUp() override
    {
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        ann = std::make_unique<apptest::OtherAccount>(server.baseUrl(), QStringLiteral("ann@example.com"),
                                                      QStringLiteral("ann"));
        cache = makeCache(1400);
        clearLog();
    }

    // Builds a further cache over the same account and legacy folders, so a test can compare a
    // fresh memory with files already on disk. Without a root the files go under the account
    // directory; with one the cache gets a folder of its own. The callbacks hold this, so the
    // cache must not outlive the fixture.
    std::unique_ptr<app::CardArtCache> makeCache(int maxPixel, std::optional<QString> root = std::nullopt)
    {
        app::CardArtCacheSettings s;
        s.maxPixel = maxPixel;
        s.directoryOverride = root;
        s.legacyDirectory = folders.path() + QStringLiteral("/legacy");
        const QUrl base = server.baseUrl();
        s.serverBase = [base] { return base; };
        s.sessionToken = [this] { return ann->keychain.sessionToken(); };
        s.accountKey = [] { return std::optional<QString>(QStringLiteral("acct-ann")); };
        s.accountDirectory = [this]() -> QString { return folders.path() + QStringLiteral("/Accounts/acct-ann"); };
        s.accountGeneration = [] { return platform::currentAccountGeneration(); };
        return std::make_unique<app::CardArtCache>(std::move(s));
    }

    void clearLog() { ann->call("DELETE", QStringLiteral("/api/test/access-log")); }
    // The requests the server saw since the last clear, leaving out the log's own.
    QList<std::pair<QString, bool>> requests()
    {
        QList<std::pair<QString, bool>> out;
        const auto log = ann->call("GET", QStringLiteral("/api/test/access-log"));
        for (const auto& r : log.as_object().at("requests").as_array()) {
            const auto& o = r.as_object();
            const QString path = QString::fromUtf8(o.at("path").as_string().c_str());
            if (path.startsWith(QStringLiteral("/api/test/"))) continue;
            // An entry reads like "GET /api/card-art/x.jpg", paired with whether the server saw
            // the request as authorized.
            out.append({QString::fromUtf8(o.at("method").as_string().c_str()) + u' ' + path, o.at("authorized").as_bool()});
        }
        return out;
    }
    // Fetches the log anew at every call, so it can be polled. The method and path must match
    // exactly; each match adds one.
    qsizetype countRequests(const QString& methodAndPath)
    {
        qsizetype n = 0;
        for (const auto& [r, authorized] : requests()) n += r == methodAndPath;
        return n;
    }
    QStringList diskFiles() const
    {
        // A folder that was never created gives an empty list, the same as an empty folder.
        return QDir(folders.path() + QStringLiteral("/Accounts/acct-ann/CardArt")).entryList(QDir::Files);
    }
    QString uploadPicture(const QByteArray& bytes)
    {
        auto reply = run(ann->client.upload<UrlReply>(QStringLiteral("/api/card-art"), bytes, "image/jpeg"));
        // An ASSERT cannot be used in a function that returns a value, so a failed upload is
        // recorded here and returned as an empty string for the caller to stop on.
        EXPECT_TRUE(reply.has_value());
        return reply ? reply->url : QString();
    }

    // Members are destroyed in reverse order: the cache goes first, while the account and folders
    // its callbacks use still exist, and the server goes last.
    testsupport::DevServerProcess server;
    std::unique_ptr<apptest::OtherAccount> ann;
    QTemporaryDir folders;
    std::unique_ptr<app::CardArtCache> cache;
};

}  // namespace

TEST_F(CardArtCacheTest, EverySpellingOfACataloguePictureIsOneKeyOneFileOneDownload)
{
    const QString origin = server.baseUrl().toString(QUrl::StripTrailingSlash);
    // Relative path, full address, another hash and another extension must all lead to one entry.
    // The loop below loads the first spelling, so that is the path expected in the log; the other
    // three are answered from what it stored.
    const QStringList spellings = {
        QStringLiteral("/api/card-art/catalog/") + kCatalogFile,
        origin + QStringLiteral("/api/card-art/catalog/") + kCatalogFile,
        QStringLiteral("/api/card-art/catalog/id-bca-blibli-mastercard-0123456789ab.png"),
        QStringLiteral("/api/card-art/catalog/id-bca-blibli-mastercard-e3fa8de250d3.jpg"),
    };
    for (const QString& s : spellings) EXPECT_EQ(cache->memoryKey(s), cache->memoryKey(spellings[0])) << s.toStdString();

    for (const QString& s : spellings) {
        const auto image = run(cache->image(s));
        ASSERT_TRUE(image) << s.toStdString();
        // Catalogue pictures lose their transparent margin.
        EXPECT_EQ(image->size(), QSize(994, 626));
    }
    // Disk writes may still be pending when an image is returned. Without this wait the file count
    // could be taken too early.
    run(cache->flushDiskWrites());
    EXPECT_EQ(countRequests(QStringLiteral("GET /api/card-art/catalog/") + kCatalogFile), 1);
    EXPECT_EQ(diskFiles().size(), 1);

    // A fresh cache finds the file on disk and downloads nothing.
    auto again = makeCache(1400);
    clearLog();
    // Asking with a different spelling from the one downloaded shows that the file on disk is
    // found by the shared key too.
    EXPECT_TRUE(run(again->image(spellings[2])));
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(CardArtCacheTest, TwoRequestsAtOnceShareOneDownload)
{
    const QString source = QStringLiteral("/api/card-art/catalog/") + kCatalogFile;
    // Both calls are made before either is awaited, so the second meets a load already under way.
    // Awaiting the first before making the second would test the memory instead.
    auto first = cache->image(source);
    auto second = cache->image(source);
    EXPECT_TRUE(cache->isLoading(source));
    const auto a = run(std::move(first));
    const auto b = run(std::move(second));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(countRequests(QStringLiteral("GET /api/card-art/catalog/") + kCatalogFile), 1);
}

TEST_F(CardArtCacheTest, AResetWhileLoadingStoresNothing)
{
    const QString source = QStringLiteral("/api/card-art/catalog/") + kCatalogFile;
    auto loading = cache->image(source);
    // The reset falls between the start of the load and the first wait, so the result arrives for
    // a cache that has moved on: the caller gets no image.
    cache->reset(false);
    EXPECT_FALSE(run(std::move(loading)));
    // Waiting first means a late write by the abandoned load would be seen by the checks below.
    run(cache->flushDiskWrites());
    EXPECT_FALSE(cache->cachedImage(source));
    EXPECT_EQ(cache->memoryCount(), 0);
    EXPECT_TRUE(diskFiles().isEmpty());
    // The next request loads it again.
    EXPECT_TRUE(run(cache->image(source)));
}

// A failure is not remembered: two requests for a picture the server lacks give two log entries
// and leave memory empty.
TEST_F(CardArtCacheTest, AMissingPictureIsAskedForAgainNextTime)
{
    const QString source = QStringLiteral("/api/card-art/catalog/no-such-card.png");
    EXPECT_FALSE(run(cache->image(source)));
    EXPECT_FALSE(run(cache->image(source)));
    EXPECT_EQ(countRequests(QStringLiteral("GET ") + source), 2);
    EXPECT_EQ(cache->memoryCount(), 0);
}

TEST_F(CardArtCacheTest, InlinePicturesNeverTouchTheDisk)
{
    const QString source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(solidPng(Qt::red).toBase64());
    // The source text holds a red picture and the seed a blue one, so the colour tells which of
    // them was used.
    const auto image = run(cache->image(source, solidPng(Qt::blue)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(5, 5), QColor(Qt::blue));  // the seed is the picture
    // Dropping the memory removes the seeded image. The next call has no seed and must decode the
    // text itself, which gives red.
    cache->reset(false);
    const auto decoded = run(cache->image(source));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelColor(5, 5), QColor(Qt::red));
    run(cache->flushDiskWrites());
    EXPECT_FALSE(QDir(folders.path() + QStringLiteral("/Accounts")).exists());
    EXPECT_TRUE(requests().isEmpty());
    // Neither malformed address gives an image: the first has no comma and so no data part, the
    // second has characters that are not base64.
    EXPECT_FALSE(run(cache->image(QStringLiteral("data:image/png;base64"))));
    EXPECT_FALSE(run(cache->image(QStringLiteral("data:image/png;base64,!!!"))));
}

TEST_F(CardArtCacheTest, UploadsAreFetchedWithTheTokenAndOnlyTheirOwnerDeletesThem)
{
    QImage green(80, 50, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString url = uploadPicture(encoded(green, "JPEG"));
    ASSERT_FALSE(url.isEmpty());
    clearLog();
    ASSERT_TRUE(run(cache->image(url)));
    // Kept in a variable because another call to requests would ask the server again.
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].first, QStringLiteral("GET ") + url);
    EXPECT_TRUE(seen[0].second);

    // The partner-less Bob cannot delete Ann's upload; Ann can.
    apptest::OtherAccount bob(server.baseUrl(), QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    app::CardArtCache::deleteUploadedArt(url, bob.client);
    // The deletion is started without a result to wait on, so its arrival is polled for in the
    // log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countRequests(QStringLiteral("DELETE ") + url) == 1; }, 10000));
    // Clears memory and disk so that the next load has to come from the server, which shows that
    // Bob's attempt left the upload in place.
    cache->reset(true);
    EXPECT_TRUE(run(cache->image(url)));
    app::CardArtCache::deleteUploadedArt(url, ann->client);
    // The log was not cleared in between, so Bob's request counts as the first and Ann's as the
    // second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countRequests(QStringLiteral("DELETE ") + url) == 2; }, 10000));
    // The server logs a request when it arrives, before it has removed the file: ask again until
    // the deletion has gone through.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Needed in each round: an image loaded while the file still existed would otherwise be
        // answered from the cache and the wait would never end well.
        cache->reset(true);
        return !run(cache->image(url));
    }, 10000));
}

TEST_F(CardArtCacheTest, HostileAddressesReachNoServerAndCarryNoToken)
{
    const QString origin = server.baseUrl().toString(QUrl::StripTrailingSlash);
    // Covers other schemes, another host on the server's port, and an address with a host but no
    // scheme. None may give an image or leave an entry in the log.
    const QStringList fetches = {
        QStringLiteral("file:///etc/hosts"),
        QStringLiteral("qrc:/catalogues/card-art.tsv"),
        QStringLiteral("http://127.0.0.2:%1/api/card-art/catalog/x.png").arg(server.port()),
        QStringLiteral("ftp://127.0.0.1/card.png"),
        QStringLiteral("//127.0.0.1:%1/api/card-art/x.jpg").arg(server.port()),
    };
    for (const QString& source : fetches) EXPECT_FALSE(run(cache->image(source))) << source.toStdString();
    EXPECT_TRUE(requests().isEmpty());

    // A path of the server outside the pictures is fetched without the token.
    EXPECT_FALSE(run(cache->image(QStringLiteral("/api/auth/status"))));
    // The request does go out, but its answer is not a picture, so the caller gets nothing. The
    // flag shows that the token stayed behind.
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].first, QStringLiteral("GET /api/auth/status"));
    EXPECT_FALSE(seen[0].second);

    clearLog();
    // None of these may cause a DELETE. With the dots resolved, /api/card-art/../auth/account
    // means /api/auth/account, and %2e%2e is the same written in escapes; %2F hides a slash inside
    // a name. What follows # is never sent, so that address would also reach /api/auth/account.
    const QStringList deletions = {
        origin + QStringLiteral("/api/card-art/catalog/") + kCatalogFile,
        QStringLiteral("/api/card-art/../auth/account"),
        QStringLiteral("/api/card-art/%2e%2e/auth/account"),
        QStringLiteral("/api/card-art/a%2Fb"),
        QStringLiteral("http://127.0.0.2:%1/api/card-art/x.jpg").arg(server.port()),
        QStringLiteral("/api/auth/account#/api/card-art/x.jpg"),
        QStringLiteral("https://cdn.example.com/card.png"),
    };
    for (const QString& source : deletions) app::CardArtCache::deleteUploadedArt(source, ann->client);
    app::CardArtCache::deleteUploadedArt(std::nullopt, ann->client);
    // There is no event to wait for when nothing should happen. This gives a request that was
    // wrongly started time to reach the log.
    QTest::qWait(300);
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(CardArtCacheTest, LegacyPicturesAreCopiedIntoTheAccountFolder)
{
    const QString source = QStringLiteral("https://cdn.example.com/card.png");
    // The cache names the legacy path itself, so the test places the file exactly where the lookup
    // will search.
    const QString legacy = cache->legacyFile(source);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(legacy).absolutePath()));
    QFile file(legacy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(solidPng(Qt::darkCyan));
    // Closing writes out the buffered bytes; the cache opens the same file next and needs all of
    // them.
    file.close();

    ASSERT_TRUE(run(cache->image(source)));
    run(cache->flushDiskWrites());
    EXPECT_TRUE(QFile::exists(cache->diskFile(source)));
    // For this address the file name is the SHA-256 of the source text in hex.
    EXPECT_EQ(QFileInfo(cache->diskFile(source)).fileName(), server::LocalAccountStorage::sha256Hex(source));

    // A reset with true removes the legacy folder as well as the copy, so the picture cannot be
    // brought back from there on the next request.
    cache->reset(true);
    run(cache->flushDiskWrites());
    EXPECT_FALSE(QFile::exists(cache->diskFile(source)));
    EXPECT_FALSE(QDir(QFileInfo(legacy).absolutePath()).exists());
}

TEST_F(CardArtCacheTest, PicturesAreOwnerOnlyAndRemovalNeverFollowsALink)
{
    // Uses lstat so that a link is reported itself and not what it points to. The mask leaves out
    // the file type bits, and a missing path gives 0, which fails the comparisons with 0700 and
    // 0600.
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    const auto putFile = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    };
    const QString first = QStringLiteral("https://cdn.example.com/first.png");
    putFile(cache->legacyFile(first), solidPng(Qt::darkCyan));
    ASSERT_TRUE(run(cache->image(first)));
    run(cache->flushDiskWrites());
    EXPECT_EQ(modeOf(cache->diskDirectory()), 0700u);
    EXPECT_EQ(modeOf(cache->diskFile(first)), 0600u);

    // A picture an older build kept readable by everyone becomes the owner's when next read.
    const QString older = QStringLiteral("https://cdn.example.com/older.png");
    putFile(cache->diskFile(older), solidPng(Qt::darkRed));
    // Sets the file to 0644 and then the folder to 0755. One read through the cache must bring
    // them back to 0600 and 0700.
    QFile::setPermissions(cache->diskFile(older), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(cache->diskDirectory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    ASSERT_TRUE(run(cache->image(older)));
    EXPECT_EQ(modeOf(cache->diskFile(older)), 0600u);
    EXPECT_EQ(modeOf(cache->diskDirectory()), 0700u);

    // Both picture folders replaced by links to folders of the user's: removing the pictures
    // removes the links and nothing they lead to.
    QTemporaryDir elsewhere;
    const QString photos = elsewhere.filePath(QStringLiteral("Photos"));
    const QString documents = elsewhere.filePath(QStringLiteral("Documents"));
    putFile(photos + QStringLiteral("/holiday.jpg"), "a holiday");
    putFile(documents + QStringLiteral("/letter.txt"), "a letter");
    // A link can be created only where nothing exists, so the real folders have to go first. In
    // QFile::link the first argument is the target and the second the link.
    ASSERT_TRUE(QDir(cache->diskDirectory()).removeRecursively());
    ASSERT_TRUE(QDir(folders.path() + QStringLiteral("/legacy")).removeRecursively());
    ASSERT_TRUE(QFile::link(photos, cache->diskDirectory()));
    ASSERT_TRUE(QFile::link(documents, folders.path() + QStringLiteral("/legacy")));
    cache->reset(true);
    run(cache->flushDiskWrites());
    EXPECT_FALSE(QFileInfo(cache->diskDirectory()).isSymLink());
    EXPECT_FALSE(QFileInfo(folders.path() + QStringLiteral("/legacy")).isSymLink());
    // These files would be gone if the removal had walked through the links and emptied the
    // folders behind them.
    EXPECT_TRUE(QFileInfo::exists(photos + QStringLiteral("/holiday.jpg")));
    EXPECT_TRUE(QFileInfo::exists(documents + QStringLiteral("/letter.txt")));
}

TEST_F(CardArtCacheTest, MemoryHoldsAtMostItsCountAndCost)
{
    auto thumbs = makeCache(640, folders.path() + QStringLiteral("/thumbs"));
    // The limits depend on the largest picture size asked for: 640 gives 48 pictures and 16 MiB,
    // 1400 gives 32 pictures and 48 MiB.
    EXPECT_EQ(thumbs->countLimit(), 48);
    EXPECT_EQ(thumbs->costLimit(), 16 * 1024 * 1024);
    EXPECT_EQ(cache->countLimit(), 32);
    EXPECT_EQ(cache->costLimit(), 48 * 1024 * 1024);
    for (int i = 0; i < 60; ++i) {
        // The red value runs from 0 to 236, so all sixty sources differ and none is answered by an
        // earlier entry.
        const QString source = QStringLiteral("data:image/png;base64,") +
                               QString::fromLatin1(solidPng(QColor(i * 4, 10, 10), {600, 400}).toBase64());
        ASSERT_TRUE(run(thumbs->image(source)));
        EXPECT_LE(thumbs->memoryCount(), 48);
        EXPECT_LE(thumbs->memoryCost(), thumbs->costLimit());
    }
    // At four bytes a pixel a 600 × 400 picture takes 960,000 bytes, so about 17 fit in 16 MiB and
    // the cost limit bites long before the count of 48. This lower bound catches a cache that
    // throws away too much.
    EXPECT_GT(thumbs->memoryCount(), 10);
}

TEST(CardArtCacheSized, APictureIsDecodedNoWiderThanAskedAndKeptApartFromTheFullOne)
{
    // Declared before the cache because a callback holds it by reference and the cache must be
    // destroyed first.
    QTemporaryDir folder;
    app::CardArtCacheSettings s;
    s.maxPixel = 1400;
    s.directoryOverride = folder.path();
    s.legacyDirectory = folder.path() + QStringLiteral("/legacy");
    s.serverBase = [] { return QUrl(QStringLiteral("https://api.pennrook.test")); };
    s.sessionToken = [] { return std::optional<QString>(); };
    s.accountKey = [] { return std::optional<QString>(QStringLiteral("acct")); };
    s.accountDirectory = [&folder] { return folder.path(); };
    s.accountGeneration = [] { return platform::currentAccountGeneration(); };
    app::CardArtCache cache(std::move(s));
    const QString source = QStringLiteral("data:image/png;base64,") +
                           QString::fromLatin1(solidPng(Qt::green, {800, 500}).toBase64());

    const auto small = run(cache.sizedImage(source, 200));
    ASSERT_TRUE(small);
    // The width goes from 800 to 200, a quarter, so the height goes from 500 to 125.
    EXPECT_EQ(small->size(), QSize(200, 125));
    EXPECT_EQ(small->pixelColor(100, 60), QColor(Qt::green));
    EXPECT_TRUE(cache.cachedSizedImage(source, 200));
    // The width is part of what identifies an entry: having the picture at 200 answers neither a
    // request for 300 nor one for the full picture.
    EXPECT_FALSE(cache.cachedSizedImage(source, 300));
    EXPECT_FALSE(cache.cachedImage(source));
    const auto wide = run(cache.sizedImage(source, 2000));  // never enlarged
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), QSize(800, 500));
    // The entries for 200 and for 2000; neither request stored a full picture beside them.
    EXPECT_EQ(cache.memoryCount(), 2);
    EXPECT_FALSE(run(cache.sizedImage(QStringLiteral("data:image/png;base64,!!!"), 200)));
}

TEST(CardArtDecoding, TrimsOnlyAThinTransparentMargin)
{
    // Paints an opaque rectangle on a transparent 1000 × 630 canvas. Both corners belong to it, so
    // 3 to 996 is 994 pixels wide and 2 to 627 is 626 high.
    auto picture = [](int left, int top, int right, int bottom) {
        QImage image(1000, 630, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), Qt::red);
        return image;
    };
    const QImage trimmed = app::ArtDecoding::trimMargins(picture(3, 2, 996, 627));
    EXPECT_EQ(trimmed.size(), QSize(994, 626));
    EXPECT_EQ(trimmed.pixelColor(0, 0), QColor(Qt::red));
    // Margins of 50 and 49 at the sides are too wide to trim, and the thin ones above and below
    // then stay as well. In the next case it is 31 above and below that keeps the whole picture.
    EXPECT_EQ(app::ArtDecoding::trimMargins(picture(50, 2, 950, 627)).size(), QSize(1000, 630));
    EXPECT_EQ(app::ArtDecoding::trimMargins(picture(3, 31, 996, 598)).size(), QSize(1000, 630));
}

TEST(CardArtDecoding, AHugePictureIsRefusedFromItsHeader)
{
    // A real small JPEG whose frame header is rewritten to claim 10,000 × 5,000 pixels.
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes = encoded(small, "JPEG");
    // Finds the marker that starts a baseline JPEG's frame header. After its two bytes come two of
    // length and one of precision, so the height begins at offset 5 and the width at offset 7.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // Without the marker indexOf gives -1, and the writes below would land on unrelated bytes.
    ASSERT_GT(sof, 0);
    // Both numbers are stored high byte first: 5000 becomes 0x13 0x88 and 10000 becomes 0x27 0x10.
    bytes[sof + 5] = char(5000 >> 8);
    bytes[sof + 6] = char(5000 & 0xFF);
    bytes[sof + 7] = char(10000 >> 8);
    bytes[sof + 8] = char(10000 & 0xFF);
    // Proves that the rewritten header is what gets read, so the refusal below is about the
    // claimed 50 million pixels.
    ASSERT_EQ(app::ArtDecoding::headerSize(bytes), QSize(10000, 5000));
    EXPECT_FALSE(app::ArtDecoding::downsample(bytes, 1400, false));
    // The same picture with its true 16 × 16 header decodes, which rules out the encoding as the
    // cause of the refusal.
    EXPECT_TRUE(app::ArtDecoding::downsample(encoded(small, "JPEG"), 1400, false));
}

}  // namespace cardArtCacheTest
