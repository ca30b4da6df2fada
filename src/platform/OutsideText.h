#pragma once

#include "platform/JsonCodec.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <expected>

namespace pennrook::platform {

// Text that comes from outside the application, as it is kept and shown: what a script sends over
// the bus, what a bank message, a statement, a CSV file or a picture's text holds, what a
// notification shows, what a server writes.
//
// Unicode's bidirectional controls (embeddings, overrides, isolates and the direction marks) let a
// text reorder whatever is shown around it: a merchant named with a right-to-left override turns
// the amount written after it backwards, and "Kopi\u202E000.52" reads as a different figure.
// Control characters (C0, DEL, C1) are nothing a person means to be seen. Both are taken out;
// every other character, right-to-left letters included, stays as it came.
//
// The application's own texts put isolates around figures on purpose; they never come this way.

// Whether `c` is one of the characters taken out of every outside text.
bool isStrayControl(char32_t c);

// A one-line text (a name, a merchant, a note, a server's message): the controls taken out, and each
// line break, tab or other separator a single space.
QString plainOutsideLine(const QString& text);
// A text of several lines (a bank message, a file's text): the controls taken out; tabs, line feeds
// and carriage returns kept as they are, and the other line breaks (the line and paragraph
// separators, vertical tab, form feed, next line) each a "\n".
QString plainOutsideLines(const QString& text);

// The JSON form of a one-line text from outside: read as a text, then made plain. For a record's
// field that another party wrote: `o.required<QString, platform::OutsideLineCodec>("name")`.
struct OutsideLineCodec {
    static std::expected<QString, DecodeError> decode(const JsonReader& reader);
};
// The same for a text of several lines.
struct OutsideLinesCodec {
    static std::expected<QString, DecodeError> decode(const JsonReader& reader);
};

}  // namespace pennrook::platform
