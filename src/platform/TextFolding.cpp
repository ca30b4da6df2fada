/*
 * Builds matching keys with ICU and rewrites decimal digits as ASCII. The fold maps width, folds
 * case, decomposes, drops marks and recomposes, each step working on the previous one's output.
 * ASCII input skips ICU in both public functions, and an ICU failure makes the fold return the
 * lower-cased input instead.
 */
#include "platform/TextFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace pennrook::platform {

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    // QChar and UChar are both 16-bit units, so the buffer can be reinterpreted; this constructor
    // copies it.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7F) return false;
    return true;
}

}  // namespace

QString foldForMatching(const QString& text)
{
    // Plain ASCII needs no decomposition: lower-casing is the whole fold. Most names are ASCII and
    // this path runs for every bill shown.
    if (isAscii(text)) return text.toLower();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // ICU calls do nothing once status holds a failure, so one check covers all three lookups.
    if (U_FAILURE(status)) return text.toLower();

    // Width: map only <wide>/<narrow> compatibility forms, so that other compatibility characters
    // (ligatures, circled digits, units) keep their identity.
    const icu::UnicodeString in = toIcu(text);
    icu::UnicodeString widthFolded;
    for (int32_t i = 0; i < in.length();) {
        const UChar32 c = in.char32At(i);
        i += U16_LENGTH(c);
        const auto type = UDecompositionType(u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE));
        icu::UnicodeString mapped;
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkd->getDecomposition(c, mapped))
            widthFolded.append(mapped);
        else
            widthFolded.append(c);
    }

    widthFolded.foldCase();
    icu::UnicodeString decomposed = nfd->normalize(widthFolded, status);
    if (U_FAILURE(status)) return text.toLower();

    icu::UnicodeString unmarked;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        // "café" arrives here as "cafe" plus U+0301, and only that accent is dropped; spacing and
        // enclosing marks stay.
        if (u_charType(c) != U_NON_SPACING_MARK) unmarked.append(c);
    }
    // Rejoins what decomposition split and kept, such as Hangul syllables broken into jamo.
    const icu::UnicodeString composed = nfc->normalize(unmarked, status);
    if (U_FAILURE(status)) return text.toLower();
    return fromIcu(composed);
}

QString withAsciiDigits(const QString& text)
{
    if (isAscii(text)) return text;
    QString out;
    out.reserve(text.size());
    // UCS-4 gives a digit outside the BMP, such as U+1D7CF, as one value instead of two
    // surrogates.
    for (const char32_t c : text.toUcs4()) {
        const int32_t digit = u_charDigitValue(UChar32(c));  // decimal digits (Nd) only, else -1
        if (digit >= 0 && digit <= 9) out += QChar(u'0' + digit);
        else out += QString::fromUcs4(&c, 1);
    }
    return out;
}

}  // namespace pennrook::platform
