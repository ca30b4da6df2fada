/*
 * Offers the link to a running application first, the desktop second.
 */
#include "widgethost/WidgetLinks.h"

#include "platform/SingleInstance.h"

namespace pennrook::widgethost {

// Both parameters are by value: the coroutine uses them after it resumes.
QCoro::Task<> openWidgetLink(QUrl url, std::function<void(const QUrl&)> openWithDesktop)
{
    platform::SingleInstance app;
    QStringList arguments{url.toString(QUrl::FullyEncoded)};
    const bool taken = co_await app.handToRunning(std::move(arguments));
    if (!taken && openWithDesktop) openWithDesktop(url);
}

}  // namespace pennrook::widgethost
