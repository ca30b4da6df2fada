#pragma once

#include <QtCore/QString>

namespace pennrook::platform {

// Folds text for matching that ignores letter case, diacritics and character width, the way a
// person reads two names as "the same": "Ｎｅｔｆｌｉｘ", "NETFLIX" and "netflix" fold alike, and so do
// "Café" and "cafe". The rules are locale-independent (the root locale, as for "en_US_POSIX"):
//
// - width: full-width and half-width forms become their ordinary forms (only characters whose
//   Unicode decomposition is tagged <wide> or <narrow>; ligatures, superscripts and the like stay);
// - case: Unicode full case folding;
// - diacritics: after canonical decomposition every non-spacing mark is dropped, then the text is
//   recomposed. Scripts whose letters carry marks fold too: a voiced kana loses its voicing mark,
//   so any text matched against folded text must be folded by this same function.
QString foldForMatching(const QString& text);

// Every decimal digit, of whatever script, as its ASCII digit ("١٢٣", "１２３" and "𝟏𝟐𝟑" become "123");
// everything else is left as it is. Servers read codes and numbers in ASCII only.
QString withAsciiDigits(const QString& text);

}  // namespace pennrook::platform
