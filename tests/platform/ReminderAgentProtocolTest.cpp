// A reminder as it arrives on the bus: what makes one, and what the agent could not keep.

#include "platform/ReminderAgentProtocol.h"

#include <gtest/gtest.h>

#include <limits>

namespace reminderAgentProtocolTest {

using pennrook::platform::AgentRequest;

TEST(AgentRequest, ReadsOnlyWhatHasAnIdAndATimeTheAgentCanKeep)
{
    const qint64 year9999 = QDateTime(QDate(9999, 12, 31), QTime(23, 59), QTimeZone::utc()).toMSecsSinceEpoch();
    const qint64 year1 = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    const struct {
        const char* name;
        QVariantMap map;
        bool reads;
    } cases[] = {
        {"an id and a time", {{"id", "bill-due:pln"}, {"fireAt", qint64(1736380800000)}}, true},
        {"the last minute of year 9999", {{"id", "a"}, {"fireAt", year9999}}, true},
        {"the first day of year 1", {{"id", "a"}, {"fireAt", year1}}, true},
        {"no id", {{"fireAt", qint64(1736380800000)}}, false},
        {"a time that is no number", {{"id", "a"}, {"fireAt", "tomorrow"}}, false},
        {"no time", {{"id", "a"}}, false},
        // Both would be stored as texts no date reads back from, and lost at the agent's next start.
        {"a time beyond year 9999", {{"id", "a"}, {"fireAt", std::numeric_limits<qint64>::max()}}, false},
        {"a time before year 1", {{"id", "a"}, {"fireAt", year1 - 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = AgentRequest::fromMap(c.map);
        ASSERT_EQ(request.has_value(), c.reads);
        if (request) { EXPECT_EQ(AgentRequest::fromMap(request->toMap()), request); }
    }
}

TEST(AgentRequest, ActionsComeInPairsFromAStringListOrAListOfVariants)
{
    const QVariantMap asStrings{{"id", "a"}, {"fireAt", qint64(0)}, {"actions", QStringList{"snooze", "Later", "pay"}}};
    EXPECT_EQ(AgentRequest::fromMap(asStrings)->actions, (QStringList{"snooze", "Later"}));
    const QVariantMap asVariants{{"id", "a"}, {"fireAt", qint64(0)}, {"actions", QVariantList{"pay", "Mark as Paid"}}};
    EXPECT_EQ(AgentRequest::fromMap(asVariants)->actions, (QStringList{"pay", "Mark as Paid"}));
}

}  // namespace reminderAgentProtocolTest
