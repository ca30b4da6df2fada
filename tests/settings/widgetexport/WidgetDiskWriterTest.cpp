#include "support/Await.h"

#include "widgetexport/WidgetDiskWriter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace widgetDiskWriterTest {

using namespace pennrook::widgetexport;
using testsupport::run;

namespace {

int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return int(info.st_mode & 07777);
}

QImage artwork(int width, int height, QColor colour = Qt::darkBlue)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A container inside a temporary folder, as the user's shared widget folder would be.
struct WidgetFolder {
    QTemporaryDir root;
    QString container = QDir(root.path()).filePath(QStringLiteral("group"));
    QString snapshot = container + QStringLiteral("/widget-snapshot.json");
    QString cards = container + QStringLiteral("/widget-cards");
    QString brands = container + QStringLiteral("/widget-brands");
    QString picture(const char* name) const { return cards + u'/' + QLatin1String(name); }

    WidgetCardImage card(const char* id, const char* source, QColor colour = Qt::darkBlue) const
    {
        return {QLatin1String(id), QLatin1String(source), artwork(1200, 756, colour),
                picture(id) + QStringLiteral(".jpg")};
    }
};

bool write(WidgetDiskWriter& writer, const WidgetFolder& folder, QList<WidgetCardImage> cards, QSet<QString> kept)
{
    return run(writer.write("{}", folder.snapshot, std::move(cards), folder.cards, std::move(kept)));
}

}  // namespace

TEST(WidgetDiskWriter, PicturesAre480PixelsWideInProportion)
{
    const struct {
        int width, height, expectedHeight;
    } cases[] = {{1200, 756, 302}, {100, 1, 5}, {2000, 1, 1}, {480, 480, 480}};
    for (const auto& c : cases) {
        const auto bytes = WidgetDiskWriter::jpegData(artwork(c.width, c.height), 480, 0.8);
        ASSERT_TRUE(bytes) << c.width << "x" << c.height;
        const QImage decoded = QImage::fromData(*bytes, "JPEG");
        EXPECT_EQ(decoded.size(), QSize(480, c.expectedHeight)) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(WidgetDiskWriter::jpegData(QImage(), 480, 0.8));
}

TEST(WidgetDiskWriter, FilesAreTheUsersAloneAndAPictureIsWrittenOnlyWhenItsSourceChanged)
{
    WidgetFolder folder;
    WidgetDiskWriter writer;
    const QSet<QString> kept{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a-1"), folder.card("b", "art/b")}, kept));
    EXPECT_EQ(writer.encodedPictures(), 2);
    EXPECT_EQ(modeOf(folder.container), 0700);
    EXPECT_EQ(modeOf(folder.cards), 0700);
    EXPECT_EQ(modeOf(folder.snapshot), 0600);
    EXPECT_EQ(modeOf(folder.picture("a.jpg")), 0600);
    EXPECT_EQ(QImage(folder.picture("a.jpg")).size(), QSize(480, 302));

    // The same sources again: the snapshot is rewritten, the pictures are not.
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a-1"), folder.card("b", "art/b")}, kept));
    EXPECT_EQ(writer.encodedPictures(), 2);
    // Another source for one card; a picture removed by hand comes back.
    ASSERT_TRUE(QFile::remove(folder.picture("b.jpg")));
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a-2"), folder.card("b", "art/b")}, kept));
    EXPECT_EQ(writer.encodedPictures(), 4);
    EXPECT_TRUE(QFileInfo::exists(folder.picture("b.jpg")));

    // A card with no picture in memory this time keeps its file; a card that is gone loses it.
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a-2")}, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    EXPECT_TRUE(QFileInfo::exists(folder.picture("b.jpg")));
    // Back in the next write, from the same source, it is written afresh: it was forgotten.
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a-2"), folder.card("b", "art/b")}, kept));
    EXPECT_EQ(writer.encodedPictures(), 5);
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a-2")}, {QStringLiteral("a.jpg")}));
    EXPECT_FALSE(QFileInfo::exists(folder.picture("b.jpg")));
    EXPECT_TRUE(QFileInfo::exists(folder.picture("a.jpg")));
    EXPECT_EQ(writer.encodedPictures(), 5);
}

TEST(WidgetDiskWriter, ClearingRemovesEverythingAndForgetsWhatWasWritten)
{
    WidgetFolder folder;
    WidgetDiskWriter writer;
    ASSERT_TRUE(QDir().mkpath(folder.brands));
    // A clearing handed in right behind a write removes what that write stored.
    auto written = writer.write("{}", folder.snapshot, {folder.card("a", "art/a")}, folder.cards, {QStringLiteral("a.jpg")});
    auto cleared = writer.clear(folder.snapshot, {folder.cards, folder.brands});
    EXPECT_TRUE(run(std::move(written)));
    run(std::move(cleared));
    EXPECT_FALSE(QFileInfo::exists(folder.snapshot));
    EXPECT_FALSE(QFileInfo::exists(folder.cards));
    EXPECT_FALSE(QFileInfo::exists(folder.brands));
    // Clearing what is not there is no failure; the next account's pictures are written afresh.
    run(writer.clear(folder.snapshot, {folder.cards, std::nullopt}));
    ASSERT_TRUE(write(writer, folder, {folder.card("a", "art/a")}, {QStringLiteral("a.jpg")}));
    EXPECT_EQ(writer.encodedPictures(), 2);
}

TEST(WidgetDiskWriter, AFolderThatCannotBeMadeLeavesThePreviousFiles)
{
    WidgetFolder folder;
    WidgetDiskWriter writer;
    // The container's place is taken by a file: nothing can be stored, and nothing is reported.
    QFile blocker(folder.container);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
    blocker.close();
    EXPECT_FALSE(write(writer, folder, {folder.card("a", "art/a")}, {QStringLiteral("a.jpg")}));
    EXPECT_EQ(writer.encodedPictures(), 0);
    QFile kept(folder.container);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("in the way"));
}

}  // namespace widgetDiskWriterTest
