// A picture from outside, through every way the product decodes one: a receipt handed over the
// bus (decoded under the pixel cap, then prepared for reading), a receipt read back from the
// receipts folder, a file chosen for capture (a picture, else the first page of a PDF), card art,
// a card's own photo, and a card picture the widgets draw. A picture that announces more pixels than a photo has is refused before decoding;
// whatever decodes stays within the size each reader promises.

#include "FuzzSupport.h"

#include "app/cardart/ArtDecoding.h"
#include "interface/CaptureImage.h"
#include "interface/CardPhoto.h"
#include "model/transactions/ReceiptFiles.h"
#include "platform/ReceiptReader.h"
#include "platform/TextRecognition.h"
#include "widgets/WidgetViews.h"

#include <QtCore/QDir>

#include <algorithm>

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

int longestSide(const QImage& image) { return std::max(image.width(), image.height()); }

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(images)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initializeGui();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto receipt = platform::decodeImageCapped(bytes)) {
        PENNROOK_FUZZ_CHECK(!receipt->isNull());
        PENNROOK_FUZZ_CHECK(qint64(receipt->width()) * receipt->height() <= platform::kMaxRecognitionPixels);
        PENNROOK_FUZZ_CHECK(!platform::ReceiptReader::prepareReceiptPicture(*receipt).isNull());
    }
    if (const auto capture = app::loadCaptureImage(bytes)) PENNROOK_FUZZ_CHECK(longestSide(*capture) <= 2400);
    if (const auto header = app::ArtDecoding::headerSize(bytes)) PENNROOK_FUZZ_CHECK(header->isValid());
    for (const bool trim : {false, true})
        if (const auto art = app::ArtDecoding::downsample(bytes, 512, trim, 320))
            PENNROOK_FUZZ_CHECK(longestSide(*art) <= 512 && art->width() <= 320);
    if (const auto photo = app::CardPhoto::decodeAndCrop(bytes)) PENNROOK_FUZZ_CHECK(longestSide(*photo) <= app::CardPhoto::kLargestDecodedSide);

    // The widgets read their card pictures from a file.
    const QString path = QDir(fuzz::emptyFolder()).filePath(QStringLiteral("card.jpg"));
    fuzz::writeFile(path, bytes);
    (void)widgets::loadCardImage(path);
    // A transaction's detail reads its receipt back from the account's folder.
    const QString receipts = fuzz::emptyFolder();
    fuzz::writeFile(QDir(receipts).filePath(QStringLiteral("receipt.jpg")), bytes);
    if (const auto picture = model::transactions::readReceiptImage(receipts, QStringLiteral("receipt.jpg")))
        PENNROOK_FUZZ_CHECK(!picture->isNull());
    return 0;
}
