#include "StartupProbe.h"

#include "features/shell/AppWindow.h"
#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "store/AppDataStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <ctime>

namespace pennrook::program {

namespace {

qint64 monotonicNsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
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

}  // namespace

void installStartupProbe(features::AppWindow& window, std::function<bool()> fromCache)
{
    if (qEnvironmentVariableIsEmpty("PENNROOK_STARTUP_PROBE")) return;
    QCoreApplication::instance()->installEventFilter(new FirstFrames(window, std::move(fromCache)));
}

}  // namespace pennrook::program
