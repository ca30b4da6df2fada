/*
 * Turns the closed-test sign-ups into what the testers page displays: ordered rows, a selected
 * row, button labels, confirmation words and row texts. adminSelectedTester picks from the list
 * adminShownTesters makes, so the filter is applied first. The three confirmation functions branch
 * on the same AdminTesterConfirmation, by its kind and its testers, so that title, message and
 * button agree. No state is kept between calls.
 */
#include "model/admin/AdminTesterFigures.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace pennrook::model::admin {

namespace {
// Every count but 1 gets a plain "s", 0 included ("0 testers"), so a noun passed here must form
// its plural that way.
QString plural(qsizetype count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}
}  // namespace

QList<AdminTester> adminShownTesters(const QList<AdminTester>& testers, std::optional<AdminTesterStatus> filter)
{
    QList<AdminTester> shown;
    for (const auto& t : testers)
        if (!filter || t.status == *filter) shown.append(t);
    // Statuses compare by their numeric value, so reordering the enumerators of AdminTesterStatus
    // would reorder the page. Ids run downwards: 7, 9 and 8 within one status come out as 9, 8, 7.
    std::stable_sort(shown.begin(), shown.end(), [](const AdminTester& a, const AdminTester& b) {
        if (a.status != b.status) return int(a.status) < int(b.status);
        return a.id > b.id;
    });
    return shown;
}

std::optional<AdminTester> adminSelectedTester(const QList<AdminTester>& shown, std::optional<qint64> selectedId)
{
    // Must come before front(), which needs a non-empty list. A selected id that the filter has
    // hidden is not found by the loop, so the first shown row stands in for it.
    if (shown.isEmpty()) return std::nullopt;
    if (selectedId)
        for (const auto& t : shown)
            if (t.id == *selectedId) return t;
    return shown.front();
}

QString adminTesterCount(qsizetype count) { return plural(count, QStringLiteral("tester")); }

QString adminCopyNewLabel(qsizetype newCount, bool copied)
{
    // The copied state outranks the count: with 3 new and copied set, the label is "Copied", not
    // "Copy 3 New Emails".
    if (copied) return QStringLiteral("Copied");
    if (newCount > 0) return QStringLiteral("Copy ") + plural(newCount, QStringLiteral("New Email"));
    return QStringLiteral("Copy New Emails");
}

QString adminEmailAddedLabel(qsizetype addedCount)
{
    if (addedCount > 0) return QStringLiteral("Email ") + plural(addedCount, QStringLiteral("Added Tester"));
    return QStringLiteral("Email Added Testers");
}

QString adminConfirmationTitle(const AdminTesterConfirmation& c)
{
    switch (c.kind) {
    case AdminTesterConfirmation::Kind::markAllAdded:
        return QStringLiteral("Mark ") + plural(c.testers.size(), QStringLiteral("new tester")) + QStringLiteral(" as added?");
    case AdminTesterConfirmation::Kind::email:
        // Only a single recipient is named, and " again" is added if that one was already
        // e-mailed; any other number, 0 included, gives the counted title.
        if (c.testers.size() == 1)
            return QStringLiteral("Send the install email to ") + c.testers.front().email +
                   (c.testers.front().status == AdminTesterStatus::emailed ? QStringLiteral(" again") : QString()) + u'?';
        return QStringLiteral("Send the install email to ") + QString::number(c.testers.size()) + QStringLiteral(" testers?");
    case AdminTesterConfirmation::Kind::remove:
        return c.testers.isEmpty() ? QString() : QStringLiteral("Delete ") + c.testers.front().email + u'?';
    }
    return {};
}

QString adminConfirmationMessage(const AdminTesterConfirmation& c, const QSet<qint64>& copiedNewIds)
{
    switch (c.kind) {
    case AdminTesterConfirmation::Kind::markAllAdded: {
        const QString plain = QStringLiteral("Do this after adding their emails to the Pennrook testers list in Play Console.");
        if (copiedNewIds.isEmpty()) return plain;
        qsizetype later = 0;
        // Counts the testers the last copy did not include. With ids 4 and 5 copied and 4, 5 and 6
        // to be marked, later is 1 and the warning speaks of "1 tester".
        for (const auto& t : c.testers) later += copiedNewIds.contains(t.id) ? 0 : 1;
        if (later == 0) return plain;
        return plural(later, QStringLiteral("tester")) +
               QStringLiteral(" signed up after you copied the emails. Copy again and add them to Play Console first.");
    }
    case AdminTesterConfirmation::Kind::email: return QStringLiteral("Send it only once the closed test is live in Play Console.");
    case AdminTesterConfirmation::Kind::remove:
        // Any status past new is taken to mean the address may already be in the Play Console
        // list, which deleting the sign-up does not touch.
        if (!c.testers.isEmpty() && c.testers.front().status != AdminTesterStatus::new_)
            return QStringLiteral("The sign-up is deleted for good. It stays in Play Console's list until you remove it there.");
        return QStringLiteral("The sign-up is deleted for good. This can't be undone.");
    }
    return {};
}

QString adminConfirmationButton(const AdminTesterConfirmation& c)
{
    switch (c.kind) {
    case AdminTesterConfirmation::Kind::markAllAdded: return QStringLiteral("Mark Added");
    case AdminTesterConfirmation::Kind::email:
        // The same test as in adminConfirmationTitle, so "again" in the title and "Send Again" on
        // the button appear together.
        return c.testers.size() == 1 && c.testers.front().status == AdminTesterStatus::emailed ? QStringLiteral("Send Again")
                                                                                               : QStringLiteral("Send");
    case AdminTesterConfirmation::Kind::remove: return QStringLiteral("Delete");
    }
    return {};
}

std::optional<QString> adminTesterLanguageName(const AdminTester& tester)
{
    if (!tester.language) return std::nullopt;
    const QString code = tester.language->toLower();
    if (code.isEmpty()) return std::nullopt;
    // Answered before the locale data is asked, so these two names do not depend on it;
    // lower-casing first lets "ID" match as well.
    if (code == QLatin1String("id")) return QStringLiteral("Indonesian");
    if (code == QLatin1String("en")) return QStringLiteral("English");
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C) return code.toUpper();
    return QLocale::languageToString(language);
}

QString adminTesterLocalPart(const QString& email)
{
    // Skipping empty parts makes a leading "@" harmless; a text without "@" comes back whole, and
    // one of nothing but "@" gives an empty string.
    const QStringList pieces = email.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.front();
}

QString adminTesterSubtitle(const AdminTester& tester, const QDateTime& now)
{
    QStringList pieces;
    if (tester.name) pieces.append(*tester.name);
    if (const auto country = countryName(tester.country)) pieces.append(*country);
    if (const auto language = adminTesterLanguageName(tester)) pieces.append(*language);
    // Added unconditionally and last, so the subtitle has at least this piece however little the
    // tester filled in.
    pieces.append(adminRelativeTime(tester.createdAt, now));
    return pieces.join(QStringLiteral(" \u00B7 "));
}

QString adminTesterCountryText(const std::optional<QString>& code)
{
    const auto name = countryName(code);
    if (!name) return QStringLiteral("\u2014");
    const auto flag = countryFlag(code);
    return flag ? *flag + QLatin1Char(' ') + *name : *name;
}

}  // namespace pennrook::model::admin
