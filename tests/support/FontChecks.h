#pragma once

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

namespace testsupport {

// Whether `font` draws every character with one advance, measured on its glyphs. Qt's
// QFontInfo::fixedPitch() repeats what the face declares, and monospaced faces declare it
// differently (Noto Sans Mono says it is not), so a test that asked it would pass or fail with the
// fonts a machine happens to have.
inline bool drawsMonospaced(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(QLatin1Char('0'));
    if (advance <= 0) return false;
    for (const QChar c : QStringLiteral("iIlWM.,-_7 #@"))
        if (qAbs(metrics.horizontalAdvance(c) - advance) > 0.01) return false;
    return true;
}

}  // namespace testsupport
