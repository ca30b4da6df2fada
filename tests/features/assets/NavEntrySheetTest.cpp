// The fund price entry as a user fills it: the typed price kept to a decimal, what Save stores,
// and the pictures it reads: too large ones and web addresses refused before anything is decoded
// or fetched, files that are no picture named as such.

#include "features/FeaturesTestSupport.h"
#include "ui/entry/EntryHints.h"

#include "currency/MoneyText.h"
#include "features/assets/NavEntrySheet.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "ui/entry/EntryFields.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>

namespace navEntrySheetTest {

using namespace featuretest;
using features::assets::NavEntrySheet;
using locale::localize;

namespace {

model::Asset fund()
{
    model::Asset a;
    a.id = QStringLiteral("fund");
    a.name = QStringLiteral("Money market fund");
    a.category = QStringLiteral("investment");
    a.value = 1'876'950;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.instrument = model::AssetInstrument{};
    a.instrument->kind = model::InstrumentKind::fund;
    a.instrument->symbol = QStringLiteral("fund:manual:7");
    a.pricing = model::AssetPricingMode::automatic;
    a.units = 1'000;
    a.manualPrice = 1'876.95;
    a.manualPriceAt = QStringLiteral("2025-03-01");
    return a;
}

quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes) {
        crc ^= quint8(b);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A one-pixel PNG whose header says it is `width` × `height` pixels: a reader learns the size from
// it without decoding anything.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    qToBigEndian(width, bytes.data() + 16);  // after the signature (8), the length (4) and "IHDR" (4)
    qToBigEndian(height, bytes.data() + 20);
    qToBigEndian(pngCrc(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}

// A fund's price page as a screenshot shows it: the price next to the day it is for.
QByteArray datedPricePage()
{
    QImage image(1400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(QPoint(40, 90), QStringLiteral("Money Market Fund"));
    painter.drawText(QPoint(40, 210), QStringLiteral("NAV 16.12.2025 1.234,56"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class NavEntryViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
        install(model::AppData::empty().withAssets({fund()}));
    }
    std::unique_ptr<NavEntrySheet> open()
    {
        auto sheet = std::make_unique<NavEntrySheet>(areaContext(), store(), QStringLiteral("fund"));
        sheet->show();
        return sheet;
    }
};

}  // namespace

TEST_F(NavEntryViews, TypedPriceIsKeptToADecimalAndSaved)
{
    auto sheet = open();
    EXPECT_FALSE(sheet->canSave());
    EXPECT_EQ(sheet->navField()->placeholderText(), QStringLiteral("1876.95"));
    EXPECT_FALSE(sheet->lastSetText().isEmpty());

    // The price is kept as typed and read by the one reading of typed amounts: "1.234,5" is one
    // thousand two hundred and something, never 1.2345; what does not read says why.
    const struct {
        const char* typed;
        bool canSave;
    } cases[] = {{"12a,3.4", false}, {"1.234,5", true}, {"0", false}, {"1234567890123", true}, {"", false}, {"12,5", false}};
    auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("navIssue"));
    ASSERT_TRUE(issue);
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        sheet->navField()->setText(typed);
        EXPECT_EQ(sheet->navText(), typed) << c.typed;
        EXPECT_EQ(sheet->canSave(), c.canSave) << c.typed;
        EXPECT_EQ(issue->isHidden(), c.canSave || typed.isEmpty()) << c.typed;
    }

    sheet->navField()->setText(QStringLiteral("1950.5"));
    EXPECT_TRUE(sheet->previewText().endsWith(currency::formatMoney(1'950'500)));
    sheet->setNavDate(QDate(2025, 3, 9));
    sheet->save();
    ASSERT_TRUE(eventually([&] { return model->asset(QStringLiteral("fund"))->manualPrice == 1950.5; }));
    EXPECT_EQ(model->asset(QStringLiteral("fund"))->manualPriceAt, QStringLiteral("2025-03-09"));
    EXPECT_TRUE(eventually([&] { return !sheet->isVisible(); }));
}

// A fund deleted while its price sheet is open (on another computer, brought by a sync): Save
// says so, stores nothing and keeps the sheet open with the typed price.
TEST_F(NavEntryViews, APriceForAFundDeletedMeanwhileSaysSoAndStaysOpen)
{
    auto sheet = open();
    sheet->navField()->setText(QStringLiteral("1950.5"));
    ASSERT_TRUE(sheet->canSave());
    install(model::AppData::empty());
    sheet->saveButton()->click();
    auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("navIssue"));
    ASSERT_TRUE(issue);
    ASSERT_TRUE(eventually([&] { return !issue->isHidden(); }));
    EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->navText(), QStringLiteral("1950.5"));
    EXPECT_TRUE(store().state()->assets.isEmpty());
}

TEST_F(NavEntryViews, PicturesAreCheckedBeforeTheyAreRead)
{
    auto sheet = open();
    // A picture that would take far more memory than any screenshot is refused from its header.
    sheet->readBytes(pngClaiming(100'000, 100'000));
    ASSERT_TRUE(eventually([&] { return sheet->problem().has_value(); }));
    EXPECT_EQ(sheet->problem(), localize(u"mac.navPictureTooLarge"));
    EXPECT_FALSE(sheet->isReading());
    EXPECT_EQ(sheet->readNav(), std::nullopt);

    // A file that is no picture.
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("NAV 1.234,56");
    text.flush();
    sheet->readFile(text.fileName());
    ASSERT_TRUE(eventually([&] { return sheet->problem() == localize(u"mac.fileIsnTImagePennrook"); }));

    // A web address dropped on the box is never fetched.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/nav.png"))});
    EXPECT_FALSE(sheet->handleDrop(&remote));
    QMimeData empty;
    EXPECT_FALSE(sheet->handleDrop(&empty));
}

TEST_F(NavEntryViews, APricePageIsReadOnThisComputerAndItsPriceOffered)
{
    auto sheet = open();
    sheet->readBytes(datedPricePage());
    EXPECT_TRUE(sheet->isReading());
    ASSERT_TRUE(eventually([&] { return !sheet->isReading(); }, 60'000));
    // The price, not the day it is for.
    EXPECT_EQ(sheet->readNav(), 1234.56);
    EXPECT_EQ(sheet->problem(), std::nullopt);
    // Offered only: the field takes it when the user does.
    EXPECT_TRUE(sheet->navText().isEmpty());
    sheet->useReadNav();
    EXPECT_EQ(sheet->navText(), QStringLiteral("1234.56"));
    EXPECT_EQ(sheet->validNav(), 1234.56);

    // Text without a price says so.
    sheet->takeReadText({QStringLiteral("Money Market Fund"), QStringLiteral("Return 4,8%")});
    EXPECT_EQ(sheet->problem(), localize(u"price.navNotFound"));
    sheet->takeReadText({});
    EXPECT_EQ(sheet->problem(), localize(u"mac.noTextFoundImage"));
}

}  // namespace navEntrySheetTest
