#include "widgets/SnapshotTimeline.h"

#include "shared/WidgetContainer.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace snapshotTimelineTest {

using pennrook::shared::WidgetSnapshot;
using namespace pennrook::widgets;

namespace {

QDateTime utcMoment(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC); }

WidgetSnapshot timelineSnapshot(const QString& lang)
{
    WidgetSnapshot s;
    s.generatedAt = utcMoment(2025, 1, 6, 7, 0, 0);
    s.lang = lang;
    s.money = {QStringLiteral("Rp"), false, std::nullopt};
    return s;
}

void writeTimelineFile(const QByteArray& bytes)
{
    const QString path = *pennrook::shared::widgetSnapshotPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

TEST(WidgetReloadMoment, FiveSecondsPastTheComingLocalMidnight)
{
    const QTimeZone jakarta("Asia/Jakarta");  // UTC+7 all year
    const QTimeZone havana("America/Havana");  // the clock changes at midnight both ways
    const QTimeZone santiago("America/Santiago");
    ASSERT_TRUE(jakarta.isValid() && havana.isValid() && santiago.isValid());
    struct Case {
        const char* name;
        QDateTime now;
        QTimeZone zone;
        QDateTime expected;
    };
    const Case cases[] = {
        {"afternoon", QDateTime(QDate(2025, 1, 6), QTime(14, 0), jakarta), jakarta,
         QDateTime(QDate(2025, 1, 7), QTime(0, 0, 5), jakarta)},
        {"a second before midnight", QDateTime(QDate(2025, 1, 6), QTime(23, 59, 59), jakarta), jakarta,
         QDateTime(QDate(2025, 1, 7), QTime(0, 0, 5), jakarta)},
        {"within the five seconds", QDateTime(QDate(2025, 1, 7), QTime(0, 0, 3), jakarta), jakarta,
         QDateTime(QDate(2025, 1, 7), QTime(0, 0, 5), jakarta)},
        {"at the moment itself", QDateTime(QDate(2025, 1, 7), QTime(0, 0, 5), jakarta), jakarta,
         QDateTime(QDate(2025, 1, 8), QTime(0, 0, 5), jakarta)},
        {"across a month end", QDateTime(QDate(2025, 1, 31), QTime(9, 0), jakarta), jakarta,
         QDateTime(QDate(2025, 2, 1), QTime(0, 0, 5), jakarta)},
        // 12 March 2023 in Havana: at midnight the clock goes to 01:00, so 00:00:05 never shows;
        // the first moment after it is the jump, 01:00 local (05:00 UTC).
        {"clock put forward over midnight", utcMoment(2023, 3, 11, 19, 0, 0), havana, utcMoment(2023, 3, 12, 5, 0, 0)},
        {"Santiago's forward jump", utcMoment(2023, 9, 2, 23, 0, 0), santiago, utcMoment(2023, 9, 3, 4, 0, 0)},
        // 5 November 2023 in Havana: at 01:00 the clock goes back to 00:00, so 00:00:05 shows twice;
        // the first one counts (still on summer time, 04:00:05 UTC)...
        {"midnight hour repeated", utcMoment(2023, 11, 4, 19, 0, 0), havana, utcMoment(2023, 11, 5, 4, 0, 5)},
        // ...and once it has passed, the repeat is not a second reload: the next is the next day's.
        {"between the two repeats", utcMoment(2023, 11, 5, 4, 0, 7), havana, utcMoment(2023, 11, 6, 5, 0, 5)},
        // Santiago puts the clock back from midnight to 23:00: 00:00:05 comes once, an hour later.
        {"hour before midnight repeated", utcMoment(2023, 4, 1, 23, 0, 0), santiago, utcMoment(2023, 4, 2, 4, 0, 5)},
    };
    for (const Case& c : cases) {
        const QDateTime got = nextWidgetReloadDate(c.now, c.zone);
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.toUTC().toString(Qt::ISODate).toStdString();
        EXPECT_GT(got, c.now) << c.name;
    }

    // Each timeline takes the zone of its own moment.
    const QDateTime now = utcMoment(2025, 1, 6, 12, 0, 0);
    EXPECT_EQ(nextWidgetReloadDate(now, jakarta), utcMoment(2025, 1, 6, 17, 0, 5));
    EXPECT_EQ(nextWidgetReloadDate(now, QTimeZone("Europe/Berlin")), utcMoment(2025, 1, 6, 23, 0, 5));
}

class SnapshotTimelineTest : public testsupport::TempHomeTest {
protected:
    const QTimeZone zone{"Asia/Jakarta"};
    const QDateTime now = QDateTime(QDate(2025, 1, 6), QTime(14, 0), zone);
    const QDateTime reload = QDateTime(QDate(2025, 1, 7), QTime(0, 0, 5), zone);
};

TEST_F(SnapshotTimelineTest, TwoEntriesWithTheSameSnapshotOrBothWithout)
{
    // No file at all.
    SnapshotTimeline timeline = loadSnapshotTimeline(now, zone);
    ASSERT_EQ(timeline.entries.size(), 2);
    EXPECT_EQ(timeline.entries[0].date, now);
    EXPECT_EQ(timeline.entries[1].date, reload);
    EXPECT_EQ(timeline.reloadAfter, reload);
    EXPECT_FALSE(timeline.entries[0].snapshot || timeline.entries[1].snapshot);

    writeTimelineFile(timelineSnapshot(QStringLiteral("de")).toJson());
    timeline = loadSnapshotTimeline(now, zone);
    ASSERT_EQ(timeline.entries.size(), 2);
    ASSERT_TRUE(timeline.entries[0].snapshot && timeline.entries[1].snapshot);
    EXPECT_EQ(timeline.entries[0].snapshot->lang, QStringLiteral("de"));
    EXPECT_EQ(timeline.entries[1].snapshot, timeline.entries[0].snapshot);

    // Read afresh each time: a file that no longer decodes as a whole (money missing) is none.
    writeTimelineFile(R"({"generatedAt":"2025-01-06T07:00:00Z","isHidden":false,"lang":"de",)"
                      R"("dues":[],"cards":[],"totalLimit":0,"totalRemaining":0})");
    timeline = loadSnapshotTimeline(now, zone);
    ASSERT_EQ(timeline.entries.size(), 2);
    EXPECT_FALSE(timeline.entries[0].snapshot || timeline.entries[1].snapshot);
    EXPECT_EQ(timeline.reloadAfter, reload);

    writeTimelineFile("");
    EXPECT_FALSE(loadSnapshotTimeline(now, zone).entries[0].snapshot);
}

TEST_F(SnapshotTimelineTest, OnlyAPreviewFallsBackToTheSample)
{
    const auto sample = [] { return timelineSnapshot(QStringLiteral("sample")); };
    EXPECT_EQ(loadSnapshotEntry(now, true, sample).snapshot->lang, QStringLiteral("sample"));
    EXPECT_FALSE(loadSnapshotEntry(now, false, sample).snapshot);
    EXPECT_EQ(loadSnapshotEntry(now, false, sample).date, now);

    writeTimelineFile(timelineSnapshot(QStringLiteral("fr")).toJson());
    EXPECT_EQ(loadSnapshotEntry(now, true, sample).snapshot->lang, QStringLiteral("fr"));
    EXPECT_EQ(loadSnapshotEntry(now, false, sample).snapshot->lang, QStringLiteral("fr"));

    // A file elsewhere, as a host given its own folder reads it.
    const QString elsewhere = home.path() + QStringLiteral("/other.json");
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(timelineSnapshot(QStringLiteral("ja")).toJson());
    file.close();
    EXPECT_EQ(loadSnapshotEntry(now, false, {}, elsewhere).snapshot->lang, QStringLiteral("ja"));
    EXPECT_EQ(loadSnapshotTimeline(now, zone, elsewhere).entries[1].snapshot->lang, QStringLiteral("ja"));
}

}  // namespace snapshotTimelineTest
