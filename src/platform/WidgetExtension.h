#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtPlugin>

namespace pennrook::platform {

// What our small widget host asks of a widget extension plug-in.
class WidgetExtension {
public:
    virtual ~WidgetExtension() = default;
    // The kinds of widget the extension offers, by their stable identifiers.
    virtual QStringList widgetKinds() const = 0;
};

}  // namespace pennrook::platform

#define PennrookWidgetExtension_iid "app.pennrook.WidgetExtension/1"
Q_DECLARE_INTERFACE(pennrook::platform::WidgetExtension, PennrookWidgetExtension_iid)
