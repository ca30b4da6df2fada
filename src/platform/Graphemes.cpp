/*
 * Walks a text by Qt's grapheme boundaries to count its characters or cut off the first.
 */
#include "platform/Graphemes.h"

#include <QtCore/QTextBoundaryFinder>

namespace pennrook::platform {

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

QString firstCharacter(const QString& text)
{
    if (text.isEmpty()) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // `end` counts UTF-16 units, so a single emoji may need 2 or more.
    return text.left(end > 0 ? end : 1);
}

}  // namespace pennrook::platform
