/*
 * Runs the placed widgets: it keeps the list of placements, a window for each one that can be
 * shown, and one decoded snapshot that the views share. File changes, the bus signal and the
 * schedule lead to readSnapshot, which reads on a worker thread; takeReading then hands the result
 * to the views on the GUI thread. Edits change m_placements, then the windows, then save and emit
 * placementsChanged. Placements and windows are matched by id, and a placement may be without a
 * window. restore loads the list, but its windows open only when the next reading arrives.
 */
#include "widgethost/WidgetHost.h"

#include "locale/Localize.h"
#include "shared/WidgetGalleryOffer.h"
#include "shared/WidgetsReload.h"
#include "widgethost/AddExpenseControl.h"
#include "widgethost/WidgetWindow.h"

#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QUuid>
#include <QtWidgets/QMenu>

namespace pennrook::widgethost {

using platform::WidgetFamily;
using platform::WidgetKindInfo;
using platform::WidgetPresentation;
using shared::WidgetView;

QString literalMenuText(const QString& text)
{
    // Qt takes a single ampersand in a menu text as the mark of a shortcut letter. "Food & Drink"
    // becomes "Food && Drink", which the menu shows with one ampersand.
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

namespace {

// Each change starts the single-shot timer again, so a burst leads to one reading. Changes at 0,
// 60 and 120 ms are read once, at about 270 ms.
constexpr int kReloadGatherMs = 150;

QString hostFamilyTextKey(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small: return QStringLiteral("mac.widgetHostSmall");
    case WidgetFamily::medium: return QStringLiteral("mac.widgetHostMedium");
    case WidgetFamily::large: return QStringLiteral("mac.widgetHostLarge");
    }
    return QStringLiteral("mac.widgetHostSmall");
}

// The host's own kind, which needs no extension; its texts are looked up on each call rather than
// kept.
WidgetKindInfo addExpenseKind()
{
    return WidgetKindInfo{QString::fromLatin1(AddExpenseControl::kKind), locale::localize(u"mac.widgetHostAddExpense"),
                          locale::localize(u"mac.widgetHostAddExpenseDescription"), {WidgetFamily::small}};
}

bool isAddExpenseKind(const QString& kind) { return kind == QLatin1String(AddExpenseControl::kKind); }

}  // namespace

// The initialisers of m_file and m_schedule read m_setup, so it has to be declared before them.
// m_schedule takes its clock before the body runs, which is why the default clock appears both
// here and below.
WidgetHost::WidgetHost(WidgetHostSetup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_file(m_setup.placementsPath),
      m_schedule(m_setup.clock ? m_setup.clock : ReloadSchedule::Clock([] { return QDateTime::currentDateTime(); }))
{
    if (!m_setup.clock) m_setup.clock = [] { return QDateTime::currentDateTime(); };
    if (!m_setup.screens) m_setup.screens = desktopScreenAreas;
    // The path is copied into the function because it runs on the worker thread. An empty path
    // gives a null reading, which is handled like any other.
    if (!m_setup.readSnapshot)
        m_setup.readSnapshot = [path = m_setup.snapshotPath]() -> shared::WidgetSnapshotReading {
            return path.isEmpty() ? nullptr : shared::readWidgetSnapshotFile(path);
        };
    m_readers.setMaxThreadCount(1);
    m_reloadSoon.setSingleShot(true);
    m_reloadSoon.setInterval(kReloadGatherMs);
    connect(&m_reloadSoon, &QTimer::timeout, this, &WidgetHost::reloadAll);
    connect(&m_schedule, &ReloadSchedule::due, this, &WidgetHost::reloadAll);
    if (!m_setup.snapshotPath.isEmpty()) {
        m_watcher = new QFileSystemWatcher(this);
        // The writer renames a new file over the old one: the folder changes, and the file's
        // watch is lost with the old file, so both are watched and the file's is renewed.
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_reloadSoon.start(); });
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_reloadSoon.start(); });
        watchSnapshot();
    }
}

WidgetHost::~WidgetHost()
{
    // A reading still on its way ends first: what it hands back is dropped with the host.
    m_readers.waitForDone();
    // The windows are created without a parent, so nothing else deletes them with the host. A
    // window already gone leaves a null pointer, and deleting that does nothing.
    for (auto& [id, window] : m_windows) delete window.data();
}

void WidgetHost::restore()
{
    m_placements = m_file.load();
    m_setAside = m_file.setAside();
    if (!m_setAside.isEmpty())
        qWarning("Pennrook widgets: the placements file could not be read and was kept as %s", qPrintable(m_setAside));
    m_restored = true;
    // An entry written by an older host starts it without `--background`, which would now show the
    // gallery at every login: the entry of placed widgets is written anew when its text differs.
    if (m_setup.autostart && !m_placements.widgets.isEmpty())
        if (auto done = m_setup.autostart->installIfDifferent(); !done)
            qWarning("Pennrook widgets: the autostart entry stays as it was: %s", qPrintable(done.error()));
    // The widgets show with their figures, never first with the sign-in message of no snapshot.
    m_restoring = true;
    // The reading arrives through the event loop, and takeReading then sees m_restoring and opens
    // the windows. If a reading is already under way, that one opens them.
    readSnapshot();
    Q_EMIT placementsChanged();
}

QList<WidgetKindInfo> WidgetHost::offeredKinds() const
{
    QList<WidgetKindInfo> kinds;
    // A kind without any size could not be placed and is left out. An extension's kind with the
    // host's own name is dropped too, so the add-expense kind appears exactly once, at the end of
    // the list.
    if (m_setup.extension)
        for (WidgetKindInfo info : m_setup.extension->widgetKinds(m_snapshot))
            if (!info.families.isEmpty() && !isAddExpenseKind(info.kind)) kinds.append(std::move(info));
    kinds.append(addExpenseKind());
    return kinds;
}

std::optional<WidgetKindInfo> WidgetHost::kindInfo(const QString& kind) const
{
    for (const WidgetKindInfo& info : offeredKinds())
        if (info.kind == kind) return info;
    return std::nullopt;
}

// Makes the content for both windows and gallery previews. Null means that the kind is not offered
// now, that it lacks this size, or that the extension gave no usable view; callers must expect it.
QWidget* WidgetHost::createContent(const PlacedWidget& placed, WidgetPresentation presentation, QWidget* parent)
{
    const auto info = kindInfo(placed.kind);
    if (!info || !info->families.contains(placed.family)) return nullptr;
    if (isAddExpenseKind(placed.kind)) {
        auto* control = new AddExpenseControl(parent);
        // In a preview the control stays unconnected, so pressing it in the gallery does not start
        // an expense.
        if (presentation == WidgetPresentation::placed)
            connect(control, &AddExpenseControl::triggered, this, [this] {
                if (m_setup.addExpense) m_setup.addExpense();
            });
        return control;
    }
    // The extension cannot be null here: kindInfo found a kind other than the host's own, and
    // those come from the extension alone.
    QWidget* content = m_setup.extension->createView(placed.kind, placed.family, placed.configuration, presentation,
                                                     latestSnapshot(), parent);
    if (!content) return nullptr;
    WidgetView* view = qobject_cast<WidgetView*>(content);
    if (!view) {
        qWarning("Pennrook widgets: the view of %s is no widget view", qPrintable(placed.kind));
        delete content;
        return nullptr;
    }
    // The connection below is made by signature at run time, so the signal is looked for first. A
    // view without it is still shown, only with a warning.
    if (content->metaObject()->indexOfSignal("linkActivated(QUrl)") >= 0)
        connect(content, shared::kWidgetLinkActivatedSignal, this, SLOT(openLink(QUrl)));
    else
        qWarning("Pennrook widgets: the view of %s has no links", qPrintable(placed.kind));
    // setScreenLocked reaches only views that exist already; one created behind the lock screen
    // has to start masked.
    view->setRedacted(m_locked);
    return content;
}

void WidgetHost::showPlaced(const PlacedWidget& placed)
{
    QWidget* content = createContent(placed, WidgetPresentation::placed, nullptr);
    if (!content) return;  // not offered now: kept in the file for when it is again
    auto* window = new WidgetWindow(placed.id, m_placements.keepBelow);
    window->setContent(content, platform::widgetFamilySize(placed.family));
    // Only the window gets the corrected position; the saved one is left as it is, so a widget
    // moved in from an unplugged monitor is not rewritten here. `moved` is connected after this
    // call, so a move reported during it is not saved either.
    window->placeAt(positionOnScreens(placed.position, platform::widgetFamilySize(placed.family), m_setup.screens()));
    connect(window, &WidgetWindow::moved, this, [this](const QString& id, QPoint topLeft) {
        // Looked up by id at each move, since a pointer into the list could go stale when widgets
        // are added or removed.
        PlacedWidget* placed = find(id);
        if (!placed || placed->position == topLeft) return;
        placed->position = topLeft;
        save();
    });
    connect(window, &WidgetWindow::menuRequested, this, &WidgetHost::showMenu);
    m_windows[placed.id] = window;
    window->show();
}

QWidget* WidgetHost::createPreview(const QString& kind, WidgetFamily family, QWidget* parent)
{
    PlacedWidget placed;
    placed.kind = kind;
    placed.family = family;
    // The same defaults as in addWidget, so the preview shows the configuration the widget would
    // be placed with.
    if (m_setup.extension && !isAddExpenseKind(kind))
        for (const platform::WidgetOption& option : m_setup.extension->configurationOptions(kind, latestSnapshot()))
            if (!option.defaultValue.isEmpty()) placed.configuration.insert(option.key, option.defaultValue);
    QWidget* preview = createContent(placed, WidgetPresentation::preview, parent);
    if (preview) {
        preview->setFixedSize(platform::widgetFamilySize(family));
        // Remembered so that reloads and locking reach it. The list does not own the preview: its
        // parent may delete it at any time, and takeReading clears out the null entries.
        m_previews.append(preview);
    }
    return preview;
}

// Returns the new widget's id, or an empty string when the kind or size is not offered. Each call
// makes a new id, so the same kind can be placed several times.
QString WidgetHost::addWidget(const QString& kind, WidgetFamily family, QPoint topLeft)
{
    const auto info = kindInfo(kind);
    if (!info || !info->families.contains(family)) return {};
    PlacedWidget placed;
    placed.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    placed.kind = kind;
    placed.family = family;
    placed.position = topLeft;
    if (m_setup.extension && !isAddExpenseKind(kind))
        for (const platform::WidgetOption& option : m_setup.extension->configurationOptions(kind, latestSnapshot()))
            if (!option.defaultValue.isEmpty()) placed.configuration.insert(option.key, option.defaultValue);
    // Counted before the change, because updateAutostart acts on the step from none to some and
    // back.
    const qsizetype before = m_placements.widgets.size();
    m_placements.widgets.append(placed);
    showPlaced(placed);
    save();
    updateAutostart(before);
    scheduleNextReload();
    Q_EMIT placementsChanged();
    return placed.id;
}

void WidgetHost::removeWidget(const QString& id)
{
    const qsizetype before = m_placements.widgets.size();
    const qsizetype removed = m_placements.widgets.removeIf([&](const PlacedWidget& p) { return p.id == id; });
    // An unknown id changes nothing, so nothing is saved or announced.
    if (removed == 0) return;
    if (auto it = m_windows.find(id); it != m_windows.end()) {
        // Deleted later, so that an event handler of this window that led here can finish first.
        // The map entry goes at once, and from then on no loop over the windows meets it.
        if (it->second) it->second->deleteLater();
        m_windows.erase(it);
    }
    save();
    updateAutostart(before);
    scheduleNextReload();
    Q_EMIT placementsChanged();
}

void WidgetHost::setFamily(const QString& id, WidgetFamily family)
{
    PlacedWidget* placed = find(id);
    const auto info = placed ? kindInfo(placed->kind) : std::nullopt;
    if (!placed || !info || !info->families.contains(family) || placed->family == family) return;
    // Changed before rebuild, which reads the size from the list again.
    placed->family = family;
    rebuild(id);
    save();
    Q_EMIT placementsChanged();
}

void WidgetHost::setOption(const QString& id, const QString& key, const QString& value)
{
    PlacedWidget* placed = find(id);
    if (!placed) return;
    if (value.isEmpty()) placed->configuration.remove(key);
    else placed->configuration.insert(key, value);
    // A view gets its configuration only when it is created, so a reload would not be enough here.
    rebuild(id);
    save();
    Q_EMIT placementsChanged();
}

void WidgetHost::setKeepBelow(bool keepBelow)
{
    if (m_placements.keepBelow == keepBelow) return;
    m_placements.keepBelow = keepBelow;
    for (auto& [id, window] : m_windows)
        if (window) window->setKeepBelow(keepBelow);
    save();
    Q_EMIT placementsChanged();
}

void WidgetHost::showGallery()
{
    // Recorded whichever way the gallery is opened: a user who opened it from a widget's menu is
    // not offered it again later.
    if (!m_placements.galleryShown) {
        m_placements.galleryShown = true;
        save();
    }
    Q_EMIT galleryRequested();
}

// Called after each reading. An offer that is held back has no timer of its own and is simply
// tried again at the next reading.
void WidgetHost::offerGalleryIfDue()
{
    // Not over the sign-in window of a first start: only once the application wrote figures; and
    // not over the question the application asks a newcomer first, which holds the offer back.
    if (!m_offersGalleryOnce || !m_restored || m_placements.galleryShown || !m_placements.widgets.isEmpty() || !m_snapshot)
        return;
    if (shared::WidgetGalleryOffer::isHeld(m_setup.clock ? m_setup.clock() : QDateTime::currentDateTime())) return;
    showGallery();
}

void WidgetHost::rebuild(const QString& id)
{
    const PlacedWidget* placed = find(id);
    auto it = m_windows.find(id);
    if (!placed || it == m_windows.end() || !it->second) return;
    QWidget* content = createContent(*placed, WidgetPresentation::placed, nullptr);
    // If no new content can be made, the old one stays in the window instead of leaving it empty.
    if (!content) return;
    it->second->setContent(content, platform::widgetFamilySize(placed->family));
    // The new view may want its next reload at another moment than the one it replaced.
    scheduleNextReload();
}

// The pointer leads into the list and is good only until a widget is added or removed; handlers
// that run later keep the id instead.
PlacedWidget* WidgetHost::find(const QString& id)
{
    for (PlacedWidget& placed : m_placements.widgets)
        if (placed.id == id) return &placed;
    return nullptr;
}

WidgetWindow* WidgetHost::window(const QString& id) const
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.data();
}

// Writes the whole of m_placements. A failure is only logged: the change stays in effect in
// memory, and the next save includes it.
void WidgetHost::save()
{
    if (auto saved = m_file.save(m_placements); !saved)
        qWarning("Pennrook widgets: the placements were not saved: %s", qPrintable(saved.error()));
}

void WidgetHost::updateAutostart(qsizetype before)
{
    if (!m_setup.autostart) return;
    const qsizetype now = m_placements.widgets.size();
    // Only the first and the last widget matter: going from 0 to 1 installs the entry, from 1 to 0
    // removes it, and from 1 to 2 does nothing.
    if (before == 0 && now > 0) {
        if (auto done = m_setup.autostart->install(); !done)
            qWarning("Pennrook widgets: no autostart entry: %s", qPrintable(done.error()));
    } else if (before > 0 && now == 0) {
        if (auto done = m_setup.autostart->remove(); !done)
            qWarning("Pennrook widgets: the autostart entry stays: %s", qPrintable(done.error()));
    }
}

void WidgetHost::reloadAll()
{
    // The schedule can come due while the gathering timer still runs; one reading then serves
    // both.
    m_reloadSoon.stop();
    readSnapshot();
}

void WidgetHost::readSnapshot()
{
    // One reading runs at a time. The file may have changed after the running one read it, so
    // another follows; three requests meanwhile still lead to just one more. Both flags are left
    // alone by the worker, so they need no lock.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    // Off the GUI thread: a large or slow file never stops the widgets, the menus or the gallery.
    m_readers.start([this, read = m_setup.readSnapshot] {
        // Calls the captured copy of the reader, so the worker does not use m_setup while the GUI
        // thread may.
        shared::WidgetSnapshotReading reading = read();
        // The host waits for this thread before it goes, so it is still there to post to.
        QMetaObject::invokeMethod(this, [this, reading = std::move(reading)] { takeReading(reading); }, Qt::QueuedConnection);
    });
}

void WidgetHost::takeReading(shared::WidgetSnapshotReading reading)
{
    m_reading = false;
    // One reading for every view: each draws from the same decoded snapshot.
    m_snapshot = std::move(reading);
    // Set for a null reading too; otherwise latestSnapshot would start a new one each time it is
    // asked while there is no snapshot.
    m_hasRead = true;
    for (auto& [id, window] : m_windows)
        if (window)
            if (WidgetView* view = window->view()) view->reload(m_snapshot);
    for (const QPointer<QWidget>& preview : std::as_const(m_previews))
        if (preview)
            if (auto* view = qobject_cast<WidgetView*>(preview.data())) view->reload(m_snapshot);
    m_previews.removeAll(nullptr);
    // Happens once for each restore, after m_snapshot is set, so the new windows start with it. A
    // widget added while the reading was under way already has its window and is skipped.
    if (std::exchange(m_restoring, false))
        for (const PlacedWidget& placed : std::as_const(m_placements.widgets))
            if (!m_windows.contains(placed.id)) showPlaced(placed);
    watchSnapshot();
    // After the windows are opened, so that their views' wishes count too.
    scheduleNextReload();
    offerGalleryIfDue();
    Q_EMIT reloaded();
    // Last, so that receivers of `reloaded` have dealt with this reading before the next begins.
    if (std::exchange(m_readAgain, false)) readSnapshot();
}

// Never waits: it returns what is held now, null before the first reading, and starts that reading
// if none is under way. Views made meanwhile get the figures through reload.
const shared::WidgetSnapshotReading& WidgetHost::latestSnapshot()
{
    if (!m_hasRead && !m_reading) readSnapshot();
    return m_snapshot;
}

void WidgetHost::scheduleNextReload()
{
    QDateTime earliest;
    for (auto& [id, window] : m_windows) {
        if (!window) continue;
        WidgetView* view = window->view();
        if (!view) continue;
        const QDateTime next = view->nextReload();
        // Views with an invalid moment want no reload. If none names a moment, `earliest` stays
        // invalid and setDue disarms the schedule. Previews have no say in it.
        if (next.isValid() && (!earliest.isValid() || next < earliest)) earliest = next;
    }
    m_schedule.setDue(earliest);
}

void WidgetHost::recheckClock() { m_schedule.recheck(); }

void WidgetHost::setScreenLocked(bool locked)
{
    // Kept for the views that createContent makes later.
    m_locked = locked;
    for (auto& [id, window] : m_windows)
        if (window)
            if (WidgetView* view = window->view()) view->setRedacted(locked);
    for (const QPointer<QWidget>& preview : std::as_const(m_previews))
        if (preview)
            if (auto* view = qobject_cast<WidgetView*>(preview.data())) view->setRedacted(locked);
}

bool WidgetHost::openLink(const QUrl& url)
{
    // QUrl keeps a scheme in lower case; the application's scheme is compared the same way.
    if (!url.isValid() || m_setup.urlScheme.isEmpty()
        || url.scheme().compare(m_setup.urlScheme, Qt::CaseInsensitive) != 0) {
        // The message leaves the link itself out of the log.
        qWarning("Pennrook widgets: a widget's link of another scheme was not opened");
        return false;
    }
    if (m_setup.openUrl) m_setup.openUrl(url);
    // True means that the scheme was accepted; without an openUrl function nothing is opened.
    return true;
}

bool WidgetHost::listenForReloads(const QDBusConnection& bus)
{
    // connect is not const, hence the copy, which stands for the same connection. The empty
    // service name matches the signal whichever program sends it; the signal only starts the
    // gathering timer, and the figures still come from the reader.
    return QDBusConnection(bus).connect(QString(), QString::fromLatin1(shared::WidgetsReload::kPath),
                                        QString::fromLatin1(shared::WidgetsReload::kInterface),
                                        QString::fromLatin1(shared::WidgetsReload::kSignal), this, SLOT(onReloadSignal()));
}

void WidgetHost::onReloadSignal() { m_reloadSoon.start(); }

void WidgetHost::watchSnapshot()
{
    if (!m_watcher) return;
    const QFileInfo snapshot(m_setup.snapshotPath);
    const QString folder = snapshot.absolutePath();
    // Can be called any number of times: a path is added only if it exists and is not yet watched.
    // A folder or file missing at the start is thus picked up after a later reading.
    if (QFileInfo(folder).isDir() && !m_watcher->directories().contains(folder)) m_watcher->addPath(folder);
    if (snapshot.exists() && !m_watcher->files().contains(snapshot.absoluteFilePath()))
        m_watcher->addPath(snapshot.absoluteFilePath());
}

// Returns a menu without a parent, which the caller has to delete, or null for an unknown id.
QMenu* WidgetHost::buildMenu(const QString& id)
{
    const PlacedWidget* placed = find(id);
    if (!placed) return nullptr;
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("widgetMenu"));
    const auto info = kindInfo(placed->kind);
    // A kind with a single size has nothing to choose, so the submenu is left out.
    if (info && info->families.size() > 1) {
        QMenu* sizes = menu->addMenu(literalMenuText(locale::localize(u"mac.widgetHostSize")));
        sizes->setObjectName(QStringLiteral("widgetMenuSize"));
        for (const WidgetFamily family : info->families) {
            QAction* action = sizes->addAction(literalMenuText(locale::localize(hostFamilyTextKey(family))));
            action->setObjectName(QStringLiteral("size-") + platform::widgetFamilyName(family));
            action->setCheckable(true);
            action->setChecked(family == placed->family);
            // The handler keeps the id rather than `placed`: the widget may be gone when the
            // action is chosen, and setFamily then does nothing.
            connect(action, &QAction::triggered, this, [this, id, family] { setFamily(id, family); });
        }
    }
    if (m_setup.extension && !isAddExpenseKind(placed->kind)) {
        for (const platform::WidgetOption& option :
             m_setup.extension->configurationOptions(placed->kind, latestSnapshot())) {
            QMenu* choices = menu->addMenu(literalMenuText(option.title));
            choices->setObjectName(QStringLiteral("widgetMenuOption-") + option.key);
            const QString current = placed->configuration.value(option.key, option.defaultValue);
            const auto add = [&](const QString& value, const QString& title) {
                QAction* action = choices->addAction(literalMenuText(title));
                action->setObjectName(QStringLiteral("option-") + value);
                action->setCheckable(true);
                action->setChecked(value == current);
                // `add` works with references that end with this pass of the loop, so the handler
                // takes copies of the key and the value.
                connect(action, &QAction::triggered, this, [this, id, key = option.key, value] { setOption(id, key, value); });
            };
            if (option.allowsNone) add(QString(), locale::localize(u"mac.widgetHostNone"));
            for (const platform::WidgetOptionChoice& choice : option.choices) add(choice.value, choice.title);
        }
    }
    menu->addSeparator();
    QAction* gallery = menu->addAction(literalMenuText(locale::localize(u"mac.widgetHostAddWidget")));
    gallery->setObjectName(QStringLiteral("widgetMenuGallery"));
    connect(gallery, &QAction::triggered, this, &WidgetHost::showGallery);
    QAction* below = menu->addAction(literalMenuText(locale::localize(u"mac.widgetHostKeepBelow")));
    below->setObjectName(QStringLiteral("widgetMenuKeepBelow"));
    below->setCheckable(true);
    below->setChecked(m_placements.keepBelow);
    // `triggered` carries the check mark's state after the click, which is the new setting.
    connect(below, &QAction::triggered, this, [this](bool on) { setKeepBelow(on); });
    QAction* remove = menu->addAction(literalMenuText(locale::localize(u"mac.widgetHostRemove")));
    remove->setObjectName(QStringLiteral("widgetMenuRemove"));
    connect(remove, &QAction::triggered, this, [this, id] { removeWidget(id); });
    return menu;
}

void WidgetHost::showMenu(const QString& id, QPoint globalPos)
{
    QMenu* menu = buildMenu(id);
    if (!menu) return;
    // Nobody keeps the pointer, so the menu has to delete itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);  // no nested loop: the actions act when chosen
}

}  // namespace pennrook::widgethost

#include "moc_WidgetHost.cpp"
