#include "widgets/SnapshotTimeline.h"

#include "shared/WidgetContainer.h"

#include <QtCore/QFile>

#include <algorithm>

namespace pennrook::widgets {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

int zoneOffsetAt(const QTimeZone& zone, qint64 secondsSinceEpoch)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC));
}

// The first moment of `day` whose clock in `zone` reads 00:00:05. When the clock skips that
// reading (put forward across midnight), the first moment after the skip; when it shows it twice
// (put back), the first.
qint64 firstReloadMomentOn(QDate day, const QTimeZone& zone)
{
    const qint64 wall = QDateTime(day, QTime(0, 0, 5), Qt::UTC).toSecsSinceEpoch();
    // A zone changes its offset at most once around one midnight: the offsets a day before and a
    // day after are the only ones in force.
    const int before = zoneOffsetAt(zone, wall - kSecondsPerDay);
    const int after = zoneOffsetAt(zone, wall + kSecondsPerDay);
    std::optional<qint64> first;
    for (const int offset : {before, after}) {
        const qint64 moment = wall - offset;
        if (zoneOffsetAt(zone, moment) == offset && (!first || moment < *first)) first = moment;
    }
    if (first) return *first;
    // Skipped: the clock jumps over the reading, so around the jump it only moves forward; the first
    // moment whose clock reads past it is the jump itself.
    qint64 low = wall - std::max(before, after) - 7200;   // reads before 00:00:05
    qint64 high = wall - std::min(before, after) + 7200;  // reads after it
    while (high - low > 1) {
        const qint64 mid = low + (high - low) / 2;
        if (mid + zoneOffsetAt(zone, mid) >= wall)
            high = mid;
        else
            low = mid;
    }
    return high;
}

}  // namespace

std::optional<shared::WidgetSnapshot> readWidgetSnapshot(const QString& path)
{
    const shared::WidgetSnapshotReading reading = shared::readWidgetSnapshotFile(path);
    if (!reading) return std::nullopt;
    return *reading;
}

std::optional<shared::WidgetSnapshot> readWidgetSnapshot()
{
    const std::optional<QString> path = shared::widgetSnapshotPath();
    if (!path) return std::nullopt;
    return readWidgetSnapshot(*path);
}

QDateTime nextWidgetReloadDate(const QDateTime& now, const QTimeZone& zone)
{
    if (!now.isValid()) return now;
    if (!zone.isValid()) return now.addSecs(kSecondsPerDay);
    const QDate today = now.toTimeZone(zone).date();
    for (int ahead = 0; ahead <= 2; ++ahead) {
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(firstReloadMomentOn(today.addDays(ahead), zone), zone);
        if (moment > now) return moment;
    }
    return now.addSecs(kSecondsPerDay);
}

SnapshotTimeline loadSnapshotTimeline(const QDateTime& now, const QTimeZone& zone,
                                      const std::optional<QString>& snapshotPath)
{
    const std::optional<shared::WidgetSnapshot> snapshot =
        snapshotPath ? readWidgetSnapshot(*snapshotPath) : readWidgetSnapshot();
    const QDateTime reload = nextWidgetReloadDate(now, zone);
    return SnapshotTimeline{{SnapshotEntry{now, snapshot}, SnapshotEntry{reload, snapshot}}, reload};
}

SnapshotEntry loadSnapshotEntry(const QDateTime& now, bool isPreview,
                                const std::function<shared::WidgetSnapshot()>& previewSample,
                                const std::optional<QString>& snapshotPath)
{
    SnapshotEntry entry{now, snapshotPath ? readWidgetSnapshot(*snapshotPath) : readWidgetSnapshot()};
    if (!entry.snapshot && isPreview && previewSample) entry.snapshot = previewSample();
    return entry;
}

}  // namespace pennrook::widgets
