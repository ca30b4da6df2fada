#pragma once

#include <QtCore/QObject>

#include <functional>

namespace pennrook::widgethost {

// The running host's object on the session bus: service "org.pennrook.Widgets", object
// "/org/pennrook/Widgets", interface "org.pennrook.Widgets1". Its one method, ShowGallery, takes
// nothing and only shows a window: a second start by hand (the applications menu, the
// application's widgets settings) asks the running host for its gallery and ends, so the user
// always gets somewhere. The application's Reload signal
// (shared/WidgetsReload.h) comes on the same interface, carries nothing either and only makes the
// host read the snapshot file again.
class WidgetHostService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Widgets1")
public:
    static constexpr const char* kService = "org.pennrook.Widgets";
    static constexpr const char* kPath = "/org/pennrook/Widgets";
    static constexpr const char* kInterface = "org.pennrook.Widgets1";

    explicit WidgetHostService(std::function<void()> showGallery, QObject* parent = nullptr)
        : QObject(parent), m_showGallery(std::move(showGallery))
    {
    }

public Q_SLOTS:
    Q_SCRIPTABLE void ShowGallery();

private:
    std::function<void()> m_showGallery;
};

}  // namespace pennrook::widgethost
