// Receipt pictures are read back from the account's receipts folder by a bare name only, up to the
// size limit, and only when the data is a picture.

#include "model/transactions/ReceiptFiles.h"

#include "support/Await.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace receiptFilesTest {

using namespace pennrook;
using testsupport::run;

TEST(ReceiptPictures, OnlyBareNamesOfPicturesUpToTheLimit)
{
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("ok.png"))));
    QFile junk(folder.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QFile huge(folder.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(model::transactions::kMaxReceiptBytes + 1));  // sparse: nothing is written
    huge.close();
    QDir(folder.path()).mkdir(QStringLiteral("inner"));
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("inner/deep.png"))));

    using model::transactions::readReceiptImage;
    EXPECT_TRUE(readReceiptImage(folder.path(), QStringLiteral("ok.png")));
    for (const char* name : {"junk.png", "huge.png", "inner/deep.png", "../ok.png", "..", ".", "", "missing.png"})
        EXPECT_FALSE(readReceiptImage(folder.path(), QLatin1String(name))) << name;
    EXPECT_FALSE(readReceiptImage(QString(), QStringLiteral("ok.png")));
    // Read on the worker, handed back to the caller.
    const auto loaded = run(model::transactions::loadReceiptImage(folder.path(), QStringLiteral("ok.png")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), QSize(8, 8));
}

}  // namespace receiptFilesTest
