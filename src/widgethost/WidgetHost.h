#pragma once

#include "shared/WidgetExtension.h"
#include "widgethost/ReloadSchedule.h"
#include "widgethost/ScreenFit.h"
#include "widgethost/WidgetAutostart.h"
#include "widgethost/WidgetPlacements.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>

#include <functional>
#include <map>
#include <optional>

class QFileSystemWatcher;
class QMenu;
class QWidget;

namespace pennrook::widgethost {

class WidgetWindow;

// What the host is given by its program (and by tests, their fakes).
struct WidgetHostSetup {
    shared::WidgetExtension* extension = nullptr;  // not owned; may offer nothing
    QString placementsPath;
    QString snapshotPath;           // read at every reload; watched as the fallback of the reload signal
    // Reads and decodes the snapshot (tests count the reads); by default the file at `snapshotPath`.
    // Called on a thread of the host's own, never on the GUI thread, one reading at a time: it must
    // touch nothing of the GUI thread.
    std::function<shared::WidgetSnapshotReading()> readSnapshot;
    std::optional<WidgetAutostart> autostart;  // none: the host starts with no session
    ReloadSchedule::Clock clock;    // wall-clock time
    QString urlScheme;              // the only scheme of links the host opens
    std::function<void(const QUrl&)> openUrl;
    std::function<void()> addExpense;  // asks the application for its add-expense form
    ScreenAreas screens;            // the desktop's screens as they are now (by default, Qt's)
};

// The desktop's widget platform, as far as Pennrook needs one: keeps the widgets the user placed
// (kind, size, position, configuration) in the placements file, shows each as a window of its own,
// and reads the snapshot again when a view's timeline, the application or a change of the file asks,
// once for all: every view, and every preview of the gallery, draws from that one reading. The
// snapshot is read and decoded off the GUI thread; the views get the reading when it is there. It
// tells the views when to mask amounts (the screen is locked) and opens their links.
class WidgetHost : public QObject {
    Q_OBJECT
public:
    explicit WidgetHost(WidgetHostSetup setup, QObject* parent = nullptr);
    ~WidgetHost() override;

    // Reads the placements file and, once the first reading of the snapshot is there (`reloaded`),
    // shows every placed widget whose kind is offered; a kind no longer offered stays in the file,
    // unshown. A widget kept off every screen now shows on the nearest one; the file keeps its old
    // place until the user moves it, so a later start finds it there again once that screen is back.
    void restore();

    // The kinds the gallery offers: the extension's, then the host's own add-expense control.
    QList<platform::WidgetKindInfo> offeredKinds() const;
    std::optional<platform::WidgetKindInfo> kindInfo(const QString& kind) const;
    // A view for the gallery (never placed, masked while the screen is locked); null for an
    // unknown kind or size.
    QWidget* createPreview(const QString& kind, platform::WidgetFamily family, QWidget* parent);

    // Places a widget with the options' defaults; its id, or empty when the kind or size is not
    // offered.
    QString addWidget(const QString& kind, platform::WidgetFamily family, QPoint topLeft);
    void removeWidget(const QString& id);
    void setFamily(const QString& id, platform::WidgetFamily family);
    void setOption(const QString& id, const QString& key, const QString& value);  // empty value: none
    void setKeepBelow(bool keepBelow);

    // The gallery, at the user's request (the tray, a start from the applications menu, a widget's
    // menu, the application's widgets settings): `galleryRequested` asks the program to show it,
    // and it counts as shown.
    void showGallery();
    // A host started in the background (the session's autostart, the development run) offers its
    // gallery on its own at most once: with nothing placed, once a reading finds figures of the
    // application's (someone signed in), and only when the gallery was never shown. Off unless set.
    void setOffersGalleryOnce(bool offers) { m_offersGalleryOnce = offers; }

    // The snapshot is read once more and every view draws from it; the next reload is worked out
    // anew. Asked while a reading is on its way, it reads once more after that one.
    void reloadAll();
    // The latest reading, which new views and the menu's choices draw from (null: no snapshot, or
    // none read yet).
    const shared::WidgetSnapshotReading& snapshot() const { return m_snapshot; }
    // The screen locked or unlocked: every view masks its amounts, or stops masking them.
    void setScreenLocked(bool locked);
    bool screenLocked() const { return m_locked; }

    // Listens for the application's reload signal on `bus` (from any sender: it only makes the
    // views read the file again).
    bool listenForReloads(const QDBusConnection& bus);

    // The context menu of a placed widget (size, options, remove), not shown; the caller shows it.
    QMenu* buildMenu(const QString& id);

    const WidgetPlacements& placements() const { return m_placements; }
    WidgetWindow* window(const QString& id) const;
    const QString& placementsSetAside() const { return m_setAside; }
    const ReloadSchedule& schedule() const { return m_schedule; }

public Q_SLOTS:
    // The clock was set or the computer woke: a reload moment that passed meanwhile is due now.
    void recheckClock();

    // A link a view activated. Outside input: only links of the application's own scheme are
    // opened. Whether it was.
    bool openLink(const QUrl& url);

Q_SIGNALS:
    // The snapshot was read (again) and handed to the views (tests count it).
    void reloaded();
    void placementsChanged();
    // The gallery is to show (`showGallery`, or offered once on the host's own).
    void galleryRequested();

private Q_SLOTS:
    void onReloadSignal();

private:
    QWidget* createContent(const PlacedWidget& placed, platform::WidgetPresentation presentation, QWidget* parent);
    void showPlaced(const PlacedWidget& placed);
    PlacedWidget* find(const QString& id);
    void rebuild(const QString& id);
    void save();
    void updateAutostart(qsizetype before);
    void offerGalleryIfDue();
    void scheduleNextReload();
    // Starts a reading on the host's thread, or asks for one more after the one on its way.
    void readSnapshot();
    void takeReading(shared::WidgetSnapshotReading reading);
    // The latest reading; the first one is asked for if the host has not asked yet.
    const shared::WidgetSnapshotReading& latestSnapshot();
    void watchSnapshot();
    void showMenu(const QString& id, QPoint globalPos);

    WidgetHostSetup m_setup;
    PlacementsFile m_file;
    WidgetPlacements m_placements;
    QString m_setAside;
    std::map<QString, QPointer<WidgetWindow>> m_windows;
    QList<QPointer<QWidget>> m_previews;
    ReloadSchedule m_schedule;
    QTimer m_reloadSoon;  // gathers a burst of requests (signal and file change) into one reload
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_locked = false;
    shared::WidgetSnapshotReading m_snapshot;
    bool m_hasRead = false;
    bool m_reading = false;     // a reading is on its way
    bool m_readAgain = false;   // asked for again meanwhile
    bool m_restoring = false;   // the placed widgets show with the first reading
    bool m_restored = false;    // the placements file has been read
    bool m_offersGalleryOnce = false;
    QThreadPool m_readers;      // one thread: the snapshot's readings, one after the other
};

// A text for the host's menus and buttons that shows as it is: Qt reads an "&" in a menu entry or a
// button as a keyboard mnemonic, and the texts come from the text tables and the widgets' data.
QString literalMenuText(const QString& text);

}  // namespace pennrook::widgethost
