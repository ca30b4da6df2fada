// Brand icons: the initial on the brand colour without artwork, artwork drawn as a silhouette or
// in its own colours, one cache entry per pixel size, and a missing id looked up only once.

#include "ui/page/BillBrandIcon.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace billBrandIconTest {

using namespace pennrook;
using features::BillBrandArtwork;
using features::BillBrandIconLook;
using features::BrandArtworkSource;

namespace {

model::bills::BillBrand brand(const char* id, const char* hex, const char* initial = "")
{
    model::bills::BillBrand b;
    b.id = QString::fromLatin1(id);
    b.name = QStringLiteral("brand ") + b.id;
    b.hex = QString::fromLatin1(hex);
    b.initial = QString::fromLatin1(initial);
    return b;
}

// Artwork for the ids in `ids`: a red square; every request is counted.
struct TestArtwork {
    QStringList ids;
    int requests = 0;
    BillBrandArtwork::Loader loader()
    {
        return [this](const QString& name) -> std::optional<BrandArtworkSource> {
            ++requests;
            for (const QString& id : ids)
                if (name == QStringLiteral("bill-brand-") + id)
                    return BrandArtworkSource{QSizeF(40, 20), [](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::red); }};
            return std::nullopt;
        };
    }
};

}  // namespace

TEST(BillBrandIcon, WithoutArtworkTheInitialStandsOnTheBrandColour)
{
    TestArtwork art;
    BillBrandArtwork cache(art.loader());
    const auto stored = BillBrandIconLook::of(brand("acme", "#FFEE00", "aC"), 46, 1, cache);
    EXPECT_FALSE(stored.artwork);
    EXPECT_EQ(stored.initial, "aC");  // as stored, not upper-cased
    EXPECT_EQ(stored.background, QColor("#FFEE00"));
    EXPECT_EQ(stored.foreground, QColor("#0B0B0B"));  // a light brand colour takes dark ink
    const auto fromName = BillBrandIconLook::of(brand("dark", "#101010"), 46, 1, cache);
    EXPECT_EQ(fromName.initial, "B");
    EXPECT_EQ(fromName.foreground, QColor(Qt::white));
}

TEST(BillBrandIcon, MissingArtworkIsLookedUpOnce)
{
    TestArtwork art;
    BillBrandArtwork cache(art.loader());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cache.image(QStringLiteral("acme"), 61));
    EXPECT_FALSE(cache.image(QStringLiteral("acme"), 37));
    EXPECT_EQ(art.requests, 1);
    EXPECT_TRUE(cache.isMissing(QStringLiteral("acme")));
    EXPECT_FALSE(cache.image(QStringLiteral("other"), 0));  // no pixels: not even asked
    EXPECT_EQ(art.requests, 1);
}

TEST(BillBrandIcon, ArtworkIsCachedPerPixelSize)
{
    TestArtwork art{{QStringLiteral("acme"), QStringLiteral("netflix")}};
    BillBrandArtwork cache(art.loader());
    // Scale 2: an inset brand asks for 61 pixels at 46 points and 37 at 28.
    const auto big = BillBrandIconLook::of(brand("acme", "#123456"), 46, 2, cache);
    const auto small = BillBrandIconLook::of(brand("acme", "#123456"), 28, 2, cache);
    EXPECT_EQ(big.pixelSize, 61);
    EXPECT_EQ(small.pixelSize, 37);
    ASSERT_TRUE(big.artwork);
    EXPECT_EQ(big.artwork->size(), QSize(61, 31));  // the longer side at the pixel size, the other rounded up
    BillBrandIconLook::of(brand("acme", "#123456"), 46, 2, cache);
    EXPECT_EQ(art.requests, 2);
    EXPECT_TRUE(cache.isCached(QStringLiteral("acme"), 61));
    EXPECT_TRUE(cache.isCached(QStringLiteral("acme"), 37));
    EXPECT_FALSE(big.keepsOwnColours);  // a silhouette on the brand colour
    EXPECT_EQ(big.background, QColor("#123456"));

    const auto netflix = BillBrandIconLook::of(brand("netflix", "#E50914"), 46, 2, cache);
    EXPECT_EQ(netflix.pixelSize, 92);  // full bleed
    EXPECT_EQ(netflix.inset, 0);
    EXPECT_TRUE(netflix.keepsOwnColours);
    EXPECT_EQ(netflix.background, QColor(Qt::black));

    model::bills::BillBrand own = brand("acme", "#123456");
    own.artworkBackgroundHex = QStringLiteral("#FFFFFF");
    const auto withBackground = BillBrandIconLook::of(own, 46, 2, cache);
    EXPECT_TRUE(withBackground.keepsOwnColours);
    EXPECT_EQ(withBackground.background, QColor(Qt::white));
}

}  // namespace billBrandIconTest
