#include "model/capture/CaptureRecord.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace captureRecordsTest {

using namespace pennrook::model;
using pennrook::platform::decodeJson;
using pennrook::platform::encodeJson;

namespace {

QStringList keysOf(const QByteArray& json) { return QJsonDocument::fromJson(json).object().keys(); }

}  // namespace

TEST(CaptureRecords, CaptureDecodesLenientlyAndWritesOnlyWhatIsThere)
{
    const auto empty = decodeJson<capture::CapturedTransaction>(QByteArray("{}"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->id.size(), 36);
    EXPECT_EQ(empty->id, empty->id.toUpper());
    EXPECT_EQ(empty->source, capture::CaptureSource::shortcut);
    EXPECT_EQ(empty->kind, SpendingType::expense);
    EXPECT_EQ(empty->date.size(), 10);
    EXPECT_TRUE(empty->createdAt.endsWith(u'Z'));
    EXPECT_FALSE(empty->amount);
    const auto written = encodeJson(*empty);
    ASSERT_TRUE(written);
    QStringList keys = keysOf(*written);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"categoryGuessed", "createdAt", "date", "description", "id", "kind", "source"}));

    // Null counts as missing; an unknown source or a wrong type fails the capture.
    EXPECT_EQ(decodeJson<capture::CapturedTransaction>(QByteArray(R"({"source":null})"))->source, capture::CaptureSource::shortcut);
    EXPECT_FALSE(decodeJson<capture::CapturedTransaction>(QByteArray(R"({"source":"hologram"})")));
    EXPECT_FALSE(decodeJson<capture::CapturedTransaction>(QByteArray(R"({"amount":"12"})")));

    capture::CapturedTransaction full = *empty;
    full.amount = 45'500.5;
    full.lineId = QStringLiteral("bca");
    full.items = QList<capture::ReceiptItem>{{QStringLiteral("Kopi"), 25'000}};
    full.heldForReview = false;
    full.currency = QStringLiteral("USD");
    EXPECT_EQ(decodeJson<capture::CapturedTransaction>(*encodeJson(full)), full);
}

TEST(CaptureRecords, RecordsAndSettings)
{
    EXPECT_FALSE(decodeJson<capture::CaptureRecord>(QByteArray(R"({"source":"receipt","capturedAt":"a"})")));
    const auto record = decodeJson<capture::CaptureRecord>(QByteArray(R"({"source":"receipt","capturedAt":"a","confirmedAt":"b"})"));
    ASSERT_TRUE(record);
    EXPECT_EQ(decodeJson<capture::CaptureRecord>(*encodeJson(*record)), record);

    const auto settings = decodeJson<capture::AutomationSettings>(QByteArray("{}"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, capture::AutomationSettings{});
    QStringList keys = keysOf(*encodeJson(*settings));
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"applePayCardMap", "bankNotificationCardMap", "saveRightAway", "scanEnabled"}));
    EXPECT_FALSE(decodeJson<capture::AutomationSettings>(QByteArray(R"({"saveRightAway":false})"))->autoSave);
}

TEST(CaptureRecords, DayKeysAreRealCalendarDays)
{
    EXPECT_EQ(capture::dayKeyFromParts(2024, 2, 29), QStringLiteral("2024-02-29"));
    EXPECT_EQ(capture::dayKeyFromParts(25, 1, 2), QStringLiteral("0025-01-02"));
    for (const auto& [y, m, d] : {std::tuple{2024, 2, 31}, {2023, 2, 29}, {2024, 13, 1}, {2024, 0, 5}, {2024, 4, 31}})
        EXPECT_EQ(capture::dayKeyFromParts(y, m, d), std::nullopt) << y << "-" << m << "-" << d;
}

}  // namespace captureRecordsTest
