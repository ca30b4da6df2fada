#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pennrook::platform {

// Typed text with spaces and tabs taken off both ends. Line breaks and other white space stay,
// unlike QString::trimmed: what the user wrote on several lines keeps its shape.
QStringView trimmedSpacesAndTabs(QStringView text);
QString trimmedSpacesAndTabs(const QString& text);

}  // namespace pennrook::platform
