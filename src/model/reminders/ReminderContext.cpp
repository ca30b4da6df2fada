/*
 * Names a record for a notice: unchanged unless isPartners holds, which also ensures partner is
 * set before its username is read.
 */
#include "model/reminders/ReminderContext.h"

#include "locale/Localize.h"

namespace pennrook::model::reminders {

QString ReminderContext::ownedName(const QString& name, const std::optional<qint64>& owner) const
{
    if (!isPartners(owner)) return name;
    return locale::localize(u"notifications.partnersRecord", {{u"partner", partner->username}, {u"name", name}});
}

}  // namespace pennrook::model::reminders
