/*
 * Keeps each refusal sentence in one place, as a shared constant when the wording is fixed and as
 * a small function when it carries a limit, a date or a media type. The constants are `inline`, so
 * all source files including this header share one QString per sentence. The functions fill
 * numbered markers with QString::arg and return a new string on each call, checking nothing about
 * the values they are given.
 */
#pragma once

#include <QtCore/QString>

// The server's refusals, word for word: the app recognises these English sentences and shows them
// in the user's language, so a changed comma here is a message the app no longer translates.
namespace devserver::messages {

// Requests
inline const QString invalidJson = QStringLiteral("Invalid JSON");
// The full stop is part of the text: this sentence ends with one, while invalidJson and tooLarge
// do not.
inline const QString invalidBody = QStringLiteral("Invalid body.");
inline const QString controlCharacters = QStringLiteral("Text must not contain control characters.");
inline const QString notFound = QStringLiteral("Not found.");
inline const QString sessionRequired = QStringLiteral("A session is required.");
inline const QString processingFailed = QStringLiteral("Processing failed.");
inline const QString tooLarge = QStringLiteral("Request too large");
inline const QString tooManyAttempts = QStringLiteral("Too many attempts. Try again in a few minutes.");

// Requests refused before any route reads them. The app never causes these: they answer browsers
// and tools that reach the server in ways the app does not.
inline const QString invalidRequest = QStringLiteral("Invalid request.");
inline const QString notLoopback = QStringLiteral("This server answers only to its loopback address.");
inline const QString crossSite = QStringLiteral("Requests from web pages are refused.");
inline const QString lengthRequired = QStringLiteral("A request body needs a Content-Length.");
inline const QString invalidLength = QStringLiteral("Invalid Content-Length.");
inline const QString notJson = QStringLiteral("Request bodies must be JSON (Content-Type: application/json).");
inline const QString headersTooLarge = QStringLiteral("Request headers too large.");
// A body of another type than the route takes (a route that takes JSON answers with notJson).
inline QString wrongMediaType(const QByteArray& wanted)
{
    // One arg call fills both markers, because QString::arg replaces every occurrence of the
    // lowest-numbered one: "image/png" gives "This request's body must be image/png (Content-Type:
    // image/png)." For "application/json" the result would still differ from notJson, so the two
    // are not interchangeable.
    return QStringLiteral("This request's body must be %1 (Content-Type: %1).").arg(QString::fromLatin1(wanted));
}

// Sign-in and registration
inline const QString wrongCredentials = QStringLiteral("Incorrect email or password.");
inline const QString loginFailed = QStringLiteral("Login failed.");
inline const QString registerFailed = QStringLiteral("Registration failed.");
// The 8 is plain text here and again in newPasswordTooShort, not taken from a shared constant, so
// a different minimum means editing both sentences.
inline const QString passwordTooShort = QStringLiteral("Password must be at least 8 characters.");
inline const QString invalidEmail = QStringLiteral("Enter a valid email address.");
// Covers a clash of either field without saying which; usernameTaken and emailExists name the
// field.
inline const QString accountExists = QStringLiteral("An account with that email or username already exists.");
inline const QString usernameInvalid =
    QStringLiteral("Username must be 3-20 characters, using only lowercase letters, numbers, - or _.");

// Account changes
inline const QString accountNotFound = QStringLiteral("Account not found.");
inline const QString wrongPassword = QStringLiteral("Incorrect password.");
inline const QString currentPasswordWrong = QStringLiteral("Current password is incorrect.");
// Differs from passwordTooShort by the opening word "New", which makes it a separate sentence to
// recognise.
inline const QString newPasswordTooShort = QStringLiteral("New password must be at least 8 characters.");
inline const QString usernameTaken = QStringLiteral("That username is already taken.");
inline const QString emailExists = QStringLiteral("An account with that email already exists.");
inline const QString sameEmail = QStringLiteral("That's already your current email.");
inline const QString emailTakenMeanwhile = QStringLiteral("That email was taken by another account in the meantime.");
inline const QString emailChangeNotFound = QStringLiteral("That email change request wasn't found. Start over.");
inline const QString codeExpired = QStringLiteral("This code has expired. Start over.");
// Doesn't say which of the two codes was wrong.
inline const QString codesIncorrect = QStringLiteral("One or both codes are incorrect.");
inline const QString enterCode = QStringLiteral("Enter the 6-digit code.");
inline const QString enterBothCodes = QStringLiteral("Enter both confirmation codes.");
inline const QString emailChangeStartFailed = QStringLiteral("Failed to start the email change.");
inline const QString resendFailed = QStringLiteral("Failed to resend the confirmation codes.");
inline const QString emailChangeConfirmFailed = QStringLiteral("Failed to confirm the email change.");
inline const QString usernameChangeFailed = QStringLiteral("Failed to change username.");
inline const QString passwordChangeFailed = QStringLiteral("Failed to change password.");
inline const QString deleteFailed = QStringLiteral("Failed to delete account.");
inline const QString adminDelete = QStringLiteral("Admin accounts can't be deleted here.");
inline QString usernameCooldown(int days, const QString& date)
{
    // The order of the arg calls matters: the first fills %1, and only then is %2 the lowest
    // marker left for the date. With 30 and "1 May" it reads "once every 30 days. Try again on 1
    // May." The date goes in exactly as the caller formatted it.
    return QStringLiteral("You can only change your username once every %1 days. Try again on %2.").arg(days).arg(date);
}
inline QString emailCooldown(int days, const QString& date)
{
    return QStringLiteral("You can only change your email once every %1 days. Try again on %2.").arg(days).arg(date);
}

// Household
inline const QString householdLoad = QStringLiteral("Could not load household status.");
inline const QString inviteCreate = QStringLiteral("Could not generate an invite code, please try again.");
inline const QString joinFailed = QStringLiteral("Could not join household.");
// Tells the user that the join itself took effect, so it can't stand in for joinFailed, which says
// the opposite.
inline const QString joinedNoStatus = QStringLiteral("Joined, but couldn't load household status.");
inline const QString leaveFailed = QStringLiteral("Could not leave household.");
// Shares its whole first sentence with alreadySharingJoin; only the ending separates them, so
// matching on the opening words would confuse the two.
inline const QString alreadySharingInvite =
    QStringLiteral("You're already sharing with a partner. Leave your household before inviting someone new.");
inline const QString alreadySharingJoin =
    QStringLiteral("You're already sharing with a partner. Leave your household before joining a new one.");
inline const QString codeInvalid = QStringLiteral("That code is invalid or has expired.");
// Both this and codeInvalid mention expiry, so neither sentence alone tells the user that expiry
// was the cause.
inline const QString codeUsed = QStringLiteral("That code was already used or has expired.");
inline const QString ownCode = QStringLiteral("You can't join your own invite code.");
inline const QString householdFull = QStringLiteral("That household is already full.");
inline const QString notSharing = QStringLiteral("You're not currently sharing with a partner.");

// Card pictures
inline const QString notJpeg = QStringLiteral("The picture must be a JPEG.");
inline const QString unreadableJpeg = QStringLiteral("The picture could not be read as a JPEG.");
inline QString pictureTooWide(int maxSide)
{
    // One limit serves both sides: 1024 gives "at most 1024 pixels wide and high".
    return QStringLiteral("The picture must be at most %1 pixels wide and high.").arg(maxSide);
}
inline QString cardArtQuota(int max)
{
    return QStringLiteral("An account can keep at most %1 card pictures. Remove a picture from a card before adding another.")
        .arg(max);
}
inline QString cardArtBytesQuota(int mebibytes)
{
    // The argument is a count of whole mebibytes, shown with the unit "MB": 50 reads "at most 50
    // MB", whereas a size in bytes would be printed unconverted in front of the same unit.
    return QStringLiteral("An account can keep at most %1 MB of card pictures. Remove a picture from a card before adding "
                          "another.")
        .arg(mebibytes);
}

// Feedback
inline const QString messageRequired = QStringLiteral("Message is required.");
inline const QString dailyLimit = QStringLiteral("Daily feature request limit reached. Try again tomorrow.");
// %1 without the L flag prints plain digits with no group separators, so 2000 appears as "2000"
// whatever the locale, which keeps the sentence the same on every machine.
inline QString messageMax(int max) { return QStringLiteral("Message must be %1 characters or fewer.").arg(max); }

}  // namespace devserver::messages
