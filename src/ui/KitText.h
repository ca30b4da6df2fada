#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace pennrook::ui {

// The kit's one way to the text of a dotted key in the current app language, with "{name}"
// placeholders filled from `arguments`. Views call it when they draw, so a change of language
// shows at the next repaint.
QString kitText(const QString& key, const QHash<QString, QString>& arguments = {});

}  // namespace pennrook::ui
