#pragma once

#include "model/admin/AdminInbox.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

// What the testers page shows of the closed-test sign-ups: the rows under a status filter, the
// selected row, the action buttons' texts and the confirmations' words.
namespace pennrook::model::admin {

// The rows: the filter's status only (all without one), new before added before e-mailed, a newer
// id first within a status.
QList<AdminTester> adminShownTesters(const QList<AdminTester>& testers, std::optional<AdminTesterStatus> filter);
// The row whose id is selected, else the first row; none for an empty list.
std::optional<AdminTester> adminSelectedTester(const QList<AdminTester>& shown, std::optional<qint64> selectedId);

// The language of a sign-up in English ("id" is "Indonesian"); the code in capitals when the
// locale data has no name for it; none without a code.
std::optional<QString> adminTesterLanguageName(const AdminTester& tester);
// What the avatar is named by: the address up to its "@" (the first piece that is not empty).
QString adminTesterLocalPart(const QString& email);
// The row's second line: name, country, language and how long ago the sign-up came, those present.
QString adminTesterSubtitle(const AdminTester& tester, const QDateTime& now);
// "🇮🇩 Indonesia", the name alone without a flag, "—" for an unknown country.
QString adminTesterCountryText(const std::optional<QString>& code);

// "3 testers", "1 tester": plain digits.
QString adminTesterCount(qsizetype count);
QString adminCopyNewLabel(qsizetype newCount, bool copied);
QString adminEmailAddedLabel(qsizetype addedCount);

// The confirmations, by what waits for the administrator's yes.
struct AdminTesterConfirmation {
    enum class Kind { markAllAdded, email, remove };
    Kind kind = Kind::markAllAdded;
    QList<AdminTester> testers;  // the ones it acts on
};
QString adminConfirmationTitle(const AdminTesterConfirmation& c);
// `copiedNewIds`: the new sign-ups whose addresses were copied last.
QString adminConfirmationMessage(const AdminTesterConfirmation& c, const QSet<qint64>& copiedNewIds);
QString adminConfirmationButton(const AdminTesterConfirmation& c);

}  // namespace pennrook::model::admin
