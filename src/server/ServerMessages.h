#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::server {

// The server writes its refusals as English sentences. This recognises the known ones, by exact
// text or by one of four patterns with numbers and dates in them, and gives their text in the
// user's language; anything else is shown as it came.
namespace ServerMessages {

// The localisation key a sentence maps to, with the named arguments of its placeholders.
struct Match {
    QString key;
    QList<std::pair<QString, QString>> args;  // name, value (a date still as the server wrote it)
    bool operator==(const Match&) const = default;
};

// Pure recognition, on the trimmed text: exact table first, then the patterns in order.
std::optional<Match> match(const QString& text);

// The sentence in `language`, or `text` untrimmed when it is not recognised, without control and
// direction characters either way (see platform/OutsideText.h).
QString localize(const QString& text, locale::AppLanguage language);
// The same in the language stored in the preferences, read at each call. Any thread.
QString localize(const QString& text);

// Whether a save error is a synchronisation conflict (the data changed elsewhere), which decides
// how the data store and the main window react to a failed upload.
bool isSyncConflict(const QString& text, locale::AppLanguage language);
bool isSyncConflict(const QString& text);

// A "yyyy-MM-dd" date written by the "yMMMd" template of the language; unchanged when it does not
// read as a date.
QString rewriteDate(const QString& text, locale::AppLanguage language);

}  // namespace ServerMessages

}  // namespace pennrook::server
