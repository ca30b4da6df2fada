// What the wallet pages keep between paints: card faces, shadows and plates drawn once into
// pixmaps, and the pictures the card views hold.

#include "app/cardart/CardArtCache.h"
#include "features/cards/CardFace.h"
#include "features/cards/WalletCards.h"
#include "features/cards/WalletFaceCache.h"

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace walletFaceCacheTest {

using namespace pennrook;
using features::WalletFaceCache;
using model::CreditLine;

namespace {

// Builds the plain card that the tests vary. Two calls with the same theme give equal cards, so a
// repeated paint can be expected to find its face already kept.
CreditLine line(model::CardTheme theme = model::CardTheme::graphite)
{
    CreditLine l;
    l.id = QStringLiteral("c1");
    l.type = model::CreditLineType::creditCard;
    l.bankName = QStringLiteral("Bank");
    l.theme = theme;
    return l;
}

// The size is 260 by 180 in painter units whatever the ratio; at ratio 2 the image holds 520 by
// 360 pixels. Setting the device pixel ratio lets the same rectangles be used on each canvas.
QImage canvas(double ratio)
{
    QImage image(QSize(260, 180) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b)
{
    // Walks the size of the first image, so the second must be at least as large. Alpha counts
    // too, which catches a shadow or an edge of the wrong opacity.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Packs a one-colour PNG into a data URL, so loading the picture needs neither network nor file.
QString inlinePicture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

}  // namespace

TEST(WalletFaceCache, CopiesWhatTheLiveDrawingDrawsAtEveryPixelRatioAndPosition)
{
    CreditLine cash = line();
    cash.type = model::CreditLineType::debitCard;
    cash.cashWallet = true;
    CreditLine foreign = line(model::CardTheme::olive);
    foreign.currency = QStringLiteral("usd");
    for (const double ratio : {1.0, 2.0})
        for (const CreditLine& l : {line(), cash, foreign})
            for (const QRectF rect : {QRectF(10, 12, 220, 139), QRectF(10.5, 12.25, 201.75, 127.2)}) {
                // A new cache for each combination makes the count below exact: one shadow and one
                // face, with nothing left from the case before.
                WalletFaceCache cache;
                QImage live = canvas(ratio), cached = canvas(ratio);
                {
                    // Each painter has its own block, so it has finished before the images are
                    // compared.
                    QPainter p(&live);
                    p.setRenderHint(QPainter::Antialiasing);
                    features::paintWalletCardShadow(p, rect, 13, 0.32, 9, 5);
                    features::paintWalletCardFace(p, rect, l, std::nullopt, 13);
                }
                {
                    QPainter p(&cached);
                    p.setRenderHint(QPainter::Antialiasing);
                    cache.paintShadow(p, rect, 13, {0.32, 9, 5});
                    cache.paintFace(p, rect, l, std::nullopt, 13);
                }
                // Copying a pixmap may round differently from drawing in place, so each channel
                // may be off by up to 4 of 255.
                EXPECT_LE(largestDifference(live, cached), 4) << ratio << " " << rect.x();
                EXPECT_EQ(cache.drawn(), 2u);
            }
}

TEST(WalletFaceCache, AChangedCardThemeSizeOrPixelRatioDrawsAnewAndTheRestIsCopied)
{
    WalletFaceCache cache;
    QImage one = canvas(1), two = canvas(2);
    QPainter p1(&one), p2(&two);
    const QRectF rect(10, 10, 200, 126);
    // Returns how many drawings one paint caused: 1 when the face had to be drawn, 0 when it was
    // copied.
    const auto face = [&](QPainter& p, const CreditLine& l, const QRectF& r) {
        const quint64 before = cache.drawn();
        cache.paintFace(p, r, l, std::nullopt, 13);
        return cache.drawn() - before;
    };
    CreditLine accented = line();
    accented.accentColor = QStringLiteral("#1F4E8C");
    EXPECT_EQ(face(p1, line(), rect), 1u);
    EXPECT_EQ(face(p1, line(), rect), 0u);
    EXPECT_EQ(face(p1, line(), rect.translated(40, 3)), 0u);  // whole pixels further: the same pixmap
    EXPECT_EQ(face(p1, line(model::CardTheme::slate), rect), 1u);
    EXPECT_EQ(face(p1, accented, rect), 1u);  // the card edited in the document
    EXPECT_EQ(face(p1, line(), rect.adjusted(0, 0, 20, 12)), 1u);
    EXPECT_EQ(face(p2, line(), rect), 1u);
    // At ratio 1 half a unit is half a pixel, so the edges fall differently and the kept pixmap
    // would not match.
    EXPECT_EQ(face(p1, line(), rect.translated(0.5, 0)), 1u);

    // The grid card's plate follows the light or dark surface colour.
    const quint64 before = cache.drawn();
    // Three paints in two colours make two drawings.
    cache.paintPlate(p1, rect, 20, QColor(Qt::white));
    cache.paintPlate(p1, rect, 20, QColor(Qt::white));
    cache.paintPlate(p1, rect, 20, QColor(0x1C, 0x1C, 0x1E));
    EXPECT_EQ(cache.drawn() - before, 2u);

    // A picture of the card is its own face.
    QImage picture(100, 63, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const quint64 withPicture = cache.drawn();
    cache.paintFace(p1, rect, line(), picture, 13);
    cache.paintFace(p1, rect, line(), picture, 13);
    EXPECT_EQ(cache.drawn() - withPicture, 1u);

    // A turned painter draws live and keeps nothing.
    const qsizetype kept = cache.count();
    // The clay face has not been painted before, so a zero here means that the cache was bypassed,
    // not that it had a copy. The rotation stays on the painter, so this check comes last.
    p1.rotate(10);
    EXPECT_EQ(face(p1, line(model::CardTheme::clay), rect), 0u);
    EXPECT_EQ(cache.count(), kept);
}

TEST(WalletFaceCache, KeepsWithinItsBytesDroppingTheLeastRecentlyUsed)
{
    WalletFaceCache cache;
    QImage image(QSize(1100, 700), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // At four bytes a pixel such a face takes about 2.5 MB, so all 24 would need about 60 MB.
    const QRectF rect(0, 0, 1000, 630);
    for (int i = 0; i < 24; ++i) {
        CreditLine l = line();
        // Each step adds 3 to red, 5 to green and 7 to blue without a carry, from 100000 to
        // 5573a1, so every card has its own accent and needs its own face.
        l.accentColor = QStringLiteral("#%1").arg(0x100000 + i * 0x30507, 6, 16, QLatin1Char('0'));
        cache.paintFace(p, rect, l, std::nullopt, 13);
        EXPECT_LE(cache.bytes(), WalletFaceCache::kBytesLimit);
    }
    // The upper bound proves that something was dropped, the lower one that the cache does not
    // simply empty itself when full.
    EXPECT_GT(cache.count(), 10);
    EXPECT_LT(cache.count(), 24);
    const quint64 drawn = cache.drawn();
    CreditLine newest = line();
    newest.accentColor = QStringLiteral("#%1").arg(0x100000 + 23 * 0x30507, 6, 16, QLatin1Char('0'));
    cache.paintFace(p, rect, newest, std::nullopt, 13);
    CreditLine oldest = line();
    oldest.accentColor = QStringLiteral("#%1").arg(0x100000, 6, 16, QLatin1Char('0'));
    cache.paintFace(p, rect, oldest, std::nullopt, 13);
    // One drawing for two paints: the newest face was still kept and the oldest had gone.
    EXPECT_EQ(cache.drawn() - drawn, 1u);
}

TEST(WalletCardPicture, DecodesOnlyWhenAskedNoWiderThanShownAndHoldsABoundedAmount)
{
    const QString source = inlinePicture({1000, 630}, Qt::red);
    features::WalletCardPicture picture(120);
    picture.setSource(source);
    // Gives a load started by setSource alone the chance to show itself.
    QCoreApplication::processEvents();
    EXPECT_FALSE(app::CardArtCache::shared().cachedSizedImage(source, picture.maxPixels()));  // nothing yet

    // The spy is in place before the first request, so the signal cannot be missed.
    QSignalSpy loaded(&picture, &features::WalletCardPicture::loaded);
    EXPECT_FALSE(picture.image());  // asked for now, as a view paints
    ASSERT_TRUE(loaded.wait(10'000));
    ASSERT_TRUE(picture.hasImage());
    EXPECT_EQ(picture.image()->width(), picture.maxPixels());
    EXPECT_FALSE(app::CardArtCache::shared().cachedImage(source));  // no full-size copy is kept

    // Pictures far beyond the bound: the views that painted theirs longest ago let them go.
    std::vector<std::unique_ptr<features::WalletCardPicture>> many;
    // Each picture is 1400 by 883, nearly 5 MB decoded at four bytes a pixel, or about 79 MB for
    // all 16. The hues differ, so no two sources are the same.
    for (int i = 0; i < 16; ++i) {
        auto p = std::make_unique<features::WalletCardPicture>(1400);
        p->setSource(inlinePicture({1400, 883}, QColor::fromHsv(i * 20, 200, 200)));
        QSignalSpy arrived(p.get(), &features::WalletCardPicture::loaded);
        p->image();
        ASSERT_TRUE(arrived.wait(10'000));
        EXPECT_LE(features::WalletCardPicture::heldBytes(), features::WalletCardPicture::kHeldBytesLimit);
        // Kept alive on purpose: the held bytes must stay bounded while all the views still exist.
        many.push_back(std::move(p));
    }
    EXPECT_FALSE(many.front()->hasImage());
    EXPECT_TRUE(many.back()->hasImage());
    // A picture let go is asked for again the next time its view paints.
    QSignalSpy again(many.front().get(), &features::WalletCardPicture::loaded);
    // Asking may return the picture at once, in which case there is no signal to wait for.
    if (!many.front()->image()) {
        EXPECT_TRUE(again.wait(10'000));
    }
    EXPECT_TRUE(many.front()->hasImage());
    many.clear();
    // Only the first, small picture can still be held. It is wider than tall, so a square of its
    // width at four bytes a pixel is an upper bound: 57,600 bytes for a width of 120.
    EXPECT_LE(features::WalletCardPicture::heldBytes(), qint64(4 * picture.maxPixels() * picture.maxPixels()));
}

TEST(CardFaceView, AFaceOfAFixedSizeDecodesItsPictureAtThatWidth)
{
    CreditLine l = line();
    l.imageUrl = inlinePicture({900, 567}, Qt::blue);
    features::CardFaceView face(l, QSize(54, 34), 6);
    face.show();
    QElapsedTimer waited;
    // Polls while running the event loop, and gives up after ten seconds instead of hanging.
    waited.start();
    while (!face.shownPicture() && waited.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(face.shownPicture());
    // The width is in device pixels, rounded up: 54 at ratio 1, 108 at ratio 2, and 68 at 1.25,
    // where the product is 67.5. The source is 900 wide.
    EXPECT_EQ(face.shownPicture()->width(), int(std::ceil(54 * face.devicePixelRatio())));
}

}  // namespace walletFaceCacheTest
