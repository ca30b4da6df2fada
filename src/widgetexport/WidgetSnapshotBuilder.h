#pragma once

#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "widgetexport/WidgetSnapshotFigures.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtGui/QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pennrook::app {
class AppLockControl;
}
namespace pennrook::platform {
class TimerHandle;
class Timers;
}  // namespace pennrook::platform

namespace pennrook::widgetexport {

class WidgetDiskWriter;

// Where the widget files live: the folder shared with the widget host and what is in it.
struct WidgetFileLocations {
    QString container;
    // The file name a card's picture has there (the host derives the same name from the id).
    std::function<QString(const QString& cardId)> cardPictureName;

    QString snapshotPath() const;
    QString cardsFolder() const;
    QString brandsFolder() const;
    QString cardPicturePath(const QString& cardId) const;

    // The user's shared widget folder; none when the system gives no data folder.
    static std::optional<WidgetFileLocations> product();
};

// Keeps the widget files in step with the account: every change of the document or of a setting
// the widgets show asks for a rebuild (`schedule`); a burst of them makes one rebuild, 0.6 s after
// the last. A rebuild works out the figures off the GUI thread, finishes the snapshot on it, hands
// the file and the card pictures to the disk writer and then asks the widget host to reload, unless
// the account changed meanwhile. `clear` removes the files at once (sign-out, another account, a
// household change).
//
// At most one rebuild is under way: a newer `schedule` or a `clear` drops the one before, up to
// the moment it reaches the writer. Nothing is shown or logged when a rebuild fails; the previous
// files stay. GUI thread only.
class WidgetSnapshotBuilder : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{600};

    struct Environment {
        platform::Timers* timers = nullptr;   // the system's when none
        WidgetDiskWriter* writer = nullptr;   // the shared one when none
        // The shared folder; none when there is no place for it (nothing is written then).
        std::function<std::optional<WidgetFileLocations>()> locations = &WidgetFileLocations::product;
        // Asks the widget host to read the files again.
        std::function<void()> reload;
        // The calendar of "today": the document's day clock.
        std::function<model::calendar::Clock()> clock = [] { return model::calendar::Clock::system(); };
        std::function<WidgetSnapshotSettings()> settings = &WidgetSnapshotSettings::current;
        // The card art in memory (never loaded for the widgets).
        std::function<std::optional<QImage>(const model::CreditLine&)> cardPicture;
        // The merged spending list the application keeps for this document, valued with these
        // rates; none when it keeps none for them (the rebuild then makes it off the GUI thread).
        // Never builds it.
        std::function<std::optional<QList<model::spending::SpendingDisplayEntry>>(
            const model::AppData& document, const std::shared_ptr<const currency::FxRates>& rates)>
            keptSpending;
    };

    explicit WidgetSnapshotBuilder(Environment environment, QObject* parent = nullptr);
    ~WidgetSnapshotBuilder() override;

    // The document the next rebuild describes; none: the next rebuild clears the widgets.
    void setInput(std::optional<model::AppData> document);
    const std::optional<model::AppData>& input() const { return m_input; }

    void schedule();
    void clear();

    // Rebuilds on the settings' own signals: the amount display settings, the language, the
    // accent and the app lock switch.
    void followSettings(app::AppLockControl* appLock);

    // Whether a rebuild waits for its delay.
    bool isWaiting() const { return m_waiting; }

Q_SIGNALS:
    // A rebuild ended: with the snapshot stored, or not (dropped, nothing to store it in, or a figure
    // that is not finite, which leaves the previous file as it was).
    void published(bool stored);

private:
    void startRebuild();
    QCoro::Task<> publish(quint64 rebuild);
    QCoro::Task<> removeFiles(std::optional<WidgetFileLocations> locations);

    Environment m_env;
    std::optional<model::AppData> m_input;
    std::unique_ptr<platform::TimerHandle> m_pending;
    quint64 m_rebuild = 0;
    bool m_waiting = false;
};

}  // namespace pennrook::widgetexport
