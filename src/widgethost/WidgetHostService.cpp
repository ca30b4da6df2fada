#include "widgethost/WidgetHostService.h"

namespace pennrook::widgethost {

bool WidgetHostService::publish(QDBusConnection bus)
{
    return bus.isConnected() && bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportScriptableSlots);
}

void WidgetHostService::ShowGallery()
{
    if (m_showGallery) m_showGallery();
}

}  // namespace pennrook::widgethost

#include "moc_WidgetHostService.cpp"
