#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QUrl>

#include <functional>

namespace pennrook::widgethost {

// Opens a widget's link in the application. A running application takes it over its
// single-instance socket, as it takes a link handed to a second start; that needs nothing of the
// desktop, so it works before the desktop entry is installed or made the handler of the scheme.
// When no application runs, the desktop's handler of the scheme (`openWithDesktop`) starts it with
// the link. The application checks what a link asks for; a link only ever moves to a page.
QCoro::Task<> openWidgetLink(QUrl url, std::function<void(const QUrl&)> openWithDesktop);

}  // namespace pennrook::widgethost
