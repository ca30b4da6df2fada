#pragma once

#include "model/reminders/ReminderContext.h"
#include "model/reminders/ReminderRequest.h"

#include <optional>

namespace pennrook::model::reminders {

// A payment's reminder snoozed to the next morning says, when it comes back, how that payment stands
// then: the bill's or card's name and amount as the document has them, and whether it is due in so
// many days, due today or overdue since its day. A payment marked paid meanwhile, or a bill or card
// gone, leaves nothing to ask: none. The text is made for the moment the copy is shown
// (`atFire.clock` stands at it), so a rebuild before that moment says it anew from the document as
// it is then. A reminder that pays nothing comes back as it was.
//
// A bill's payment is that of its current period then, the one "Mark as Paid" marks; a card's is
// the due the reminder was made for (`payDue`), else the card's statement due next.
std::optional<ReminderRequest> snoozedReminder(const ReminderRequest& snoozed, const ReminderContext& atFire);

}  // namespace pennrook::model::reminders
