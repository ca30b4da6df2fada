#pragma once

#include "shared/WidgetSnapshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <functional>
#include <optional>

namespace pennrook::widgets {

// What one widget draws from a moment on. The views take `date` as "now" when they count days.
struct SnapshotEntry {
    QDateTime date;
    // Absent when there is no shared folder, no file, or a file that does not read as a whole.
    std::optional<shared::WidgetSnapshot> snapshot;
};

// The entries of one widget and when to build the next timeline.
struct SnapshotTimeline {
    QList<SnapshotEntry> entries;
    QDateTime reloadAfter;
};

// The snapshot file as it is now, read and decoded afresh on every call (nothing is cached, so a
// new file shows at once). Every failure, a missing file included, is no snapshot, silently.
std::optional<shared::WidgetSnapshot> readWidgetSnapshot();
std::optional<shared::WidgetSnapshot> readWidgetSnapshot(const QString& path);

// The first 00:00:05 in `zone` strictly after `now`: five seconds past the coming midnight, or the
// same day's when `now` is within those five seconds. On a day whose midnight hour the clock skips,
// the first moment that exists after it; on a day whose 00:00:05 comes twice, the first of them.
QDateTime nextWidgetReloadDate(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Two entries carrying the same snapshot (or both none): one at `now`, one at the reload moment,
// so that day texts turn over just after midnight even when the next timeline comes late; reload
// after that moment. The zone is the user's at the time of the call.
SnapshotTimeline loadSnapshotTimeline(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone(),
                                      const std::optional<QString>& snapshotPath = std::nullopt);

// The single entry of a widget shown once (the "Add widget" gallery, a preview): the file's snapshot
// at `now`; a preview without a file shows `previewSample` (when given), a placed widget none.
SnapshotEntry loadSnapshotEntry(const QDateTime& now, bool isPreview,
                                const std::function<shared::WidgetSnapshot()>& previewSample = {},
                                const std::optional<QString>& snapshotPath = std::nullopt);

}  // namespace pennrook::widgets
