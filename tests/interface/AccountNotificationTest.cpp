/*
 * Checks which JSON the notification record accepts and what it writes back. A table of lists is
 * decoded, where one bad item fails the whole list, and then a single item makes the trip there
 * and back.
 */
#include "interface/AccountNotification.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <gtest/gtest.h>

namespace accountNotificationTest {

using namespace pennrook;
using platform::decodeJson;
using platform::encodeJson;

TEST(AccountNotificationRecord, EveryKeyIsRequiredButThePayloadIsLenient)
{
    struct Case {
        const char* json;
        bool ok;
    };
    // Inside data, an unknown key and a null message pass, but a message that is a number fails.
    // Likewise 1 is not taken for true in read.
    const Case cases[] = {
        {R"([{"id":1,"type":"t","data":{},"createdAt":"2026-01-01","read":false}])", true},
        {R"([{"id":1,"type":"t","data":{"message":null,"extra":3},"createdAt":"c","read":true}])", true},
        {R"([{"id":1,"type":"t","data":{},"createdAt":"c","read":true},{"id":2,"type":"t","createdAt":"c","read":true}])",
         false},  // one item without "data" fails the whole list
        {R"([{"id":1,"type":"t","data":{},"createdAt":"c","read":1}])", false},
        {R"([{"id":1,"type":"t","data":{"message":5},"createdAt":"c","read":true}])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(decodeJson<QList<app::AccountNotification>>(QByteArray(c.json)).has_value(), c.ok);
    }
    const auto item =
        decodeJson<app::AccountNotification>(QByteArray(R"({"id":9,"type":"t","data":{},"createdAt":"c","read":true})"));
    EXPECT_EQ(item->data.message, std::nullopt);
    // A message that is not set is left out of the output, not written as null.
    EXPECT_EQ(*encodeJson(*item), QByteArray(R"({"id":9,"type":"t","data":{},"createdAt":"c","read":true})"));
}

}  // namespace accountNotificationTest
