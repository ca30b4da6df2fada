#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::model::household {

// A household invite code is six digits. People type them from another screen, sometimes with a
// keyboard of another script or in full width, and paste them with spaces or dashes.
inline constexpr int kJoinCodeLength = 6;

// What the join field keeps of an edit: the decimal digits of any script, each turned into its
// ASCII digit, up to six; everything else (spaces, dashes, letters, and numeric signs that are no
// digit, such as fractions or Roman numerals) is dropped.
QString normalizeJoinCode(const QString& edited);

// The code to send: six decimal digits of any script (spaces and dashes between them allowed) as
// six ASCII digits; none for anything else, so that a stray sign never reaches the server.
std::optional<QString> joinCodeToSend(const QString& code);

// "123 456" for a six-character code; any other code as received.
QString formatInviteCode(const QString& code);

// "mm:ss" of whole seconds (truncated, negative as 0); minutes are not folded into hours.
QString formatCountdown(double seconds);

}  // namespace pennrook::model::household
