#pragma once

#include <QtCore/QString>

namespace pennrook::platform {

// Characters as people count them: a letter with its accents, or an emoji with its modifiers, is one.
qsizetype characterCount(const QString& text);

// The first character as people see it (see above), or an empty text.
QString firstCharacter(const QString& text);

}  // namespace pennrook::platform
