/*
 * Forwards the bus call to the stored callback; an empty one is skipped.
 */
#include "widgethost/WidgetHostService.h"

namespace pennrook::widgethost {

void WidgetHostService::ShowGallery()
{
    if (m_showGallery) m_showGallery();
}

}  // namespace pennrook::widgethost

#include "moc_WidgetHostService.cpp"
