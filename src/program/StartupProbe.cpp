#include "StartupProbe.h"
#include "FrameProbeInput.h"

#include "features/shell/AppWindow.h"
#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "platform/PhaseProbe.h"
#include "store/AppDataStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pennrook::program {

namespace {

qint64 monotonicNsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The CPU time the calling thread has used so far.
qint64 threadCpuNsNow()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

const char* screenName(features::RootView::Screen screen)
{
    switch (screen) {
    case features::RootView::Screen::progress: return "progress";
    case features::RootView::Screen::lock: return "lock";
    case features::RootView::Screen::main: return "main";
    case features::RootView::Screen::login: return "login";
    }
    return "unknown";
}

// When the store's last write reached the disk, and when the GUI thread last began to install a
// commit's result (the write done, the views not yet told): the stages of one edit between its
// command and the views showing it.
std::atomic<qint64> g_lastSyncedNs{0};
std::atomic<qint64> g_lastInstallNs{0};
// How long the last write's flush to the disk took (the writer's alone: the flushes never overlap),
// so that a benchmark tells the disk's part of an edit from the program's.
std::atomic<qint64> g_flushBeganNs{0};
std::atomic<qint64> g_lastFlushNs{0};

// A page fade's moments, told as they come (on the GUI thread): its start, each step as it is
// issued (drawn by the display at once, or by the window's next frame) and when the display
// answered after drawing one.
void tellFade(const char* phase, bool begin)
{
    const char* what = nullptr;
    if (begin && std::strcmp(phase, "fade.start") == 0) what = "start";
    else if (begin && std::strcmp(phase, "fade.step.display") == 0) what = "step by=display";
    else if (begin && std::strcmp(phase, "fade.step.window") == 0) what = "step by=window";
    else if (!begin && std::strcmp(phase, "fade.displayDrawn") == 0) what = "drawn";
    if (!what) return;
    std::printf("pennrook-frame fade %s ns=%lld\n", what, static_cast<long long>(monotonicNsNow()));
    std::fflush(stdout);
}

void notePhase(const char* phase, bool begin)
{
    if (std::strncmp(phase, "fade.", 5) == 0) {
        tellFade(phase, begin);
        return;
    }
    if (std::strcmp(phase, "writer.journalSync") == 0 || std::strcmp(phase, "writer.fsyncRename") == 0) {
        const qint64 now = monotonicNsNow();
        if (begin) {
            g_flushBeganNs.store(now, std::memory_order_relaxed);
        } else {
            g_lastFlushNs.store(now - g_flushBeganNs.load(std::memory_order_relaxed), std::memory_order_relaxed);
            g_lastSyncedNs.store(now, std::memory_order_relaxed);
        }
    } else if (begin && std::strcmp(phase, "gui.install") == 0)
        g_lastInstallNs.store(monotonicNsNow(), std::memory_order_relaxed);
}

// Watches the paints of the main window: the first of all, and the first with the document.
class FirstFrames : public QObject {
public:
    FirstFrames(features::AppWindow& window, std::function<bool()> fromCache)
        : QObject(&window), m_window(&window), m_fromCache(std::move(fromCache))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_window) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const features::RootView* root = m_window->rootView();
        if (!widget || !root || widget->window() != m_window) return false;
        if (!m_sawWindow) {
            m_sawWindow = true;
            // Told once the frame this paint belongs to is finished.
            QTimer::singleShot(0, this, [screen = root->screen()] {
                std::printf("pennrook-startup window-frame-ns=%lld screen=%s\n", static_cast<long long>(monotonicNsNow()),
                            screenName(screen));
                std::fflush(stdout);
            });
        }
        if (m_sawDocument || root->screen() != features::RootView::Screen::main) return false;
        const features::MainWindow* main = root->mainWindow();
        if (!main || (widget != main && !main->isAncestorOf(widget))) return false;
        const auto& document = main->store().state();
        if (!document) return false;
        m_sawDocument = true;
        qsizetype transactions = 0;
        for (const auto& line : document->creditLines) transactions += line.transactions.size();
        const bool fromCache = m_fromCache && m_fromCache();
        QTimer::singleShot(0, this, [this, transactions, fromCache] {
            std::printf("pennrook-startup document-frame-ns=%lld transactions=%lld from-cache=%d\n",
                        static_cast<long long>(monotonicNsNow()), static_cast<long long>(transactions),
                        fromCache ? 1 : 0);
            std::fflush(stdout);
            QCoreApplication::instance()->removeEventFilter(this);
        });
        return false;
    }

private:
    QPointer<features::AppWindow> m_window;
    std::function<bool()> m_fromCache;
    bool m_sawWindow = false;
    bool m_sawDocument = false;
};

// Reads commands from standard input and tells of every frame of the main window on standard
// output, so that a benchmark can drive the running program from outside and see what it paints.
// A frame is the paints of one pass of the event loop; it is told once that pass is over.
class FrameProbe : public QObject {
public:
    FrameProbe(features::AppWindow& window, std::function<store::AppDataStore*()> store)
        : QObject(&window), m_window(&window), m_store(std::move(store)), m_input(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&m_input, &QSocketNotifier::activated, this, &FrameProbe::readInput);
        platform::PhaseProbe::install(&notePhase);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_window) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A hidden widget paints only into a picture (a page made ahead, a fade's picture): no frame.
        if (!widget || widget->window() != m_window || !widget->isVisible() || !widget->isVisibleTo(m_window)) return false;
        ++m_frameWidgets;
        if (m_namesPainted) {
            QString name = QString::fromLatin1(widget->metaObject()->className());
            name = name.mid(name.lastIndexOf(u':') + 1);
            if (!widget->objectName().isEmpty()) name += u'#' + widget->objectName();
            if (!m_framePainted.contains(name)) m_framePainted.append(name);
        }
        if (m_frameOpen) return false;
        m_frameOpen = true;
        m_frameStartNs = monotonicNsNow();
        m_frameFirst = QString::fromLatin1(widget->metaObject()->className());
        if (!widget->objectName().isEmpty()) m_frameFirst += u'#' + widget->objectName();
        // Then the names of the widgets it sits in, to tell whose part it is.
        for (const QWidget* parent = widget->parentWidget(); parent && parent != m_window; parent = parent->parentWidget())
            if (!parent->objectName().isEmpty()) m_frameFirst += u'<' + parent->objectName();
        m_frameFirst += QStringLiteral(" %1x%2").arg(widget->width()).arg(widget->height());
        QTimer::singleShot(0, this, [this] {
            const QString painted = m_framePainted.isEmpty() ? QString() : QStringLiteral(" painted=") + m_framePainted.join(u',');
            std::printf("pennrook-frame paint start-ns=%lld end-ns=%lld cpu-ns=%lld widgets=%d first=%s%s\n",
                        static_cast<long long>(m_frameStartNs), static_cast<long long>(monotonicNsNow()),
                        static_cast<long long>(threadCpuNsNow()), m_frameWidgets, qPrintable(m_frameFirst), qPrintable(painted));
            std::fflush(stdout);
            m_frameOpen = false;
            m_frameWidgets = 0;
            m_framePainted.clear();
        });
        return false;
    }

private:
    // "go <command object name>": triggers that command of the window, as its shortcut or menu
    // item does; "cpu": tells the time and the GUI thread's CPU time; "memory": tells what the heap
    // holds and how many widgets there are; "edit": makes one edit and tells when it reached the
    // disk, when its result came back to the GUI thread and when the views had it;
    // "sync": tells where the pushes stand.
    void readInput()
    {
        char buffer[512];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input.setEnabled(false);
            return;
        }
        m_pending.append(buffer, got);
        for (const FrameProbeCommand& command : takeFrameProbeCommands(m_pending)) run(command);
    }

    void run(const FrameProbeCommand& command)
    {
        if (command.kind == FrameProbeCommand::Kind::cpu) {
            tell("cpu", true);
            return;
        }
        if (command.kind == FrameProbeCommand::Kind::memory) {
            tellMemory();
            return;
        }
        if (command.kind == FrameProbeCommand::Kind::edit) {
            edit();
            return;
        }
        if (command.kind == FrameProbeCommand::Kind::sync) {
            const store::AppDataStore* store = m_store ? m_store() : nullptr;
            std::printf("pennrook-frame sync ns=%lld saving=%d pending=%d\n", static_cast<long long>(monotonicNsNow()),
                        store && store->isSaving() ? 1 : 0, store && store->hasPendingChanges() ? 1 : 0);
            std::fflush(stdout);
            return;
        }
        QAction* action = m_window ? m_window->findChild<QAction*>(command.name) : nullptr;
        tell(action ? "go" : "go-unknown", action != nullptr);
        if (action) action->trigger();
    }

    // The edit a user makes most: one transaction's description, here the first of the first card.
    QCoro::Task<> edit()
    {
        const qint64 start = monotonicNsNow();
        store::AppDataStore* store = m_store ? m_store() : nullptr;
        const bool pushOut = store && store->isSaving();
        bool saved = false;
        if (store) {
            const int round = ++m_edits;
            store::AppDataStore::Change change = [round](const model::AppData& d) -> std::optional<model::AppData> {
                QList<model::CreditLine> lines = d.creditLines;
                if (lines.isEmpty() || lines.first().transactions.isEmpty()) return std::nullopt;
                lines.first().transactions.edit(0, [&](auto& t) { t.description = QStringLiteral("Edited %1").arg(round); });
                return d.withCreditLines(lines);
            };
            QPointer<FrameProbe> self(this);
            saved = co_await store->commit(std::move(change));
            if (!self) co_return;
        }
        // Stages that came before this edit's command are not its own: 0 for them.
        const auto since = [start](const std::atomic<qint64>& at) {
            const qint64 ns = at.load(std::memory_order_relaxed);
            return static_cast<long long>(ns >= start ? ns : 0);
        };
        const long long flush = since(g_lastSyncedNs) ? static_cast<long long>(g_lastFlushNs.load(std::memory_order_relaxed)) : 0;
        std::printf(
            "pennrook-frame edit start-ns=%lld synced-ns=%lld flush-ns=%lld installing-ns=%lld end-ns=%lld saved=%d push-out=%d\n",
            static_cast<long long>(start), since(g_lastSyncedNs), flush, since(g_lastInstallNs),
            static_cast<long long>(monotonicNsNow()), saved ? 1 : 0, pushOut ? 1 : 0);
        std::fflush(stdout);
    }

    static void tell(const char* what, bool known)
    {
        std::printf("pennrook-frame %s ns=%lld cpu-ns=%lld known=%d\n", what, static_cast<long long>(monotonicNsNow()),
                    static_cast<long long>(threadCpuNsNow()), known ? 1 : 0);
        std::fflush(stdout);
    }

    static void tellMemory()
    {
        long long inUse = -1, free = -1, mapped = -1;
#if defined(__GLIBC__)
        const struct mallinfo2 heap = mallinfo2();
        inUse = static_cast<long long>(heap.uordblks + heap.hblkhd);
        free = static_cast<long long>(heap.fordblks);
        mapped = static_cast<long long>(heap.hblkhd);
#endif
        std::printf("pennrook-frame memory ns=%lld heap-in-use=%lld heap-free=%lld heap-mapped=%lld widgets=%lld\n",
                    static_cast<long long>(monotonicNsNow()), inUse, free, mapped,
                    static_cast<long long>(QApplication::allWidgets().size()));
        std::fflush(stdout);
    }

    QPointer<features::AppWindow> m_window;
    std::function<store::AppDataStore*()> m_store;
    QSocketNotifier m_input;
    QByteArray m_pending;
    int m_edits = 0;
    bool m_frameOpen = false;
    int m_frameWidgets = 0;
    qint64 m_frameStartNs = 0;
    QString m_frameFirst;
    // PENNROOK_FRAME_PROBE=widgets: each frame names every widget it painted, once.
    const bool m_namesPainted = qEnvironmentVariable("PENNROOK_FRAME_PROBE") == u"widgets";
    QStringList m_framePainted;
};

}  // namespace

void installStartupProbe(features::AppWindow& window, std::function<bool()> fromCache,
                         std::function<store::AppDataStore*()> store)
{
    if (!qEnvironmentVariableIsEmpty("PENNROOK_FRAME_PROBE"))
        QCoreApplication::instance()->installEventFilter(new FrameProbe(window, std::move(store)));
    if (qEnvironmentVariableIsEmpty("PENNROOK_STARTUP_PROBE")) return;
    QCoreApplication::instance()->installEventFilter(new FirstFrames(window, std::move(fromCache)));
}

}  // namespace pennrook::program
