#pragma once

#include <QtCore/QString>
#include <QtGui/QFont>

namespace pennrook::ui {

enum class FontWeight { regular, medium, semibold, bold };

// The interface font. Its default digits are all of one width, so amounts line up in columns and
// a rolling figure keeps its width while its digits change (Qt cannot switch tabular figures on).
QString kitFontFamily();

// A design size in points passed through the user's text-size preference.
double scaledSize(double designSize);

// The kit's font at a design size (scaled by the text-size preference) and weight. Sizes are the
// design's points, which the kit draws as logical pixels, as the frames and paddings are.
QFont kitFont(double designSize, FontWeight weight = FontWeight::regular);
// The same without the text-size scaling (for sizes already scaled, or shrunk to fit).
QFont kitFontExact(double pixelSize, FontWeight weight = FontWeight::regular);

// The system's monospaced family at a design size (scaled like kitFont) and weight, for
// identifiers and codes whose characters must line up.
QFont kitMonospacedFont(double designSize, FontWeight weight = FontWeight::regular);

// The window's default font: the scaled 14.5.
QFont defaultWindowFont();

// The font that fits `text` into `width` on one line: the font itself when it fits, else shrunk
// by the needed factor but never below `minimumScale` of its size (the caller elides what is
// still too wide).
QFont fittedFont(const QFont& font, const QString& text, double width, double minimumScale);

// Pixel size of a kit font.
double pixelSize(const QFont& font);

}  // namespace pennrook::ui
