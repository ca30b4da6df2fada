#include "platform/PropertyList.h"

#include <gtest/gtest.h>

using pennrook::platform::PropertyList;

TEST(PropertyList, BinaryRoundTripOfEveryKind)
{
    const QMap<QString, PropertyList::Value> entries = {
        {QStringLiteral("text"), QStringLiteral("Kopi é 漢字")},
        {QStringLiteral("int"), qint64(19)},
        {QStringLiteral("negative"), qint64(-3)},
        {QStringLiteral("real"), 19.5},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("bytes"), QByteArray("{}\0x", 4)},
    };
    const QByteArray bytes = PropertyList::writeBinaryDictionary(entries);
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    const auto back = PropertyList::readDictionary(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, entries);
}

TEST(PropertyList, ReadsXmlAndRefusesWhatIsNotADictionary)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>value</key><real>19.0</real><key>when</key><date>2025-03-01T10:15:00Z</date></dict></plist>)";
    const auto dict = PropertyList::readDictionary(xml);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value(QStringLiteral("value")), PropertyList::Value(19.0));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(dict->value(QStringLiteral("when"))));

    const QByteArray array = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array><true/></array></plist>)";
    EXPECT_FALSE(PropertyList::readDictionary(array).has_value());
    EXPECT_FALSE(PropertyList::readDictionary("bplist00garbage").has_value());
    EXPECT_FALSE(PropertyList::readDictionary("").has_value());
    EXPECT_FALSE(PropertyList::readDictionary(QByteArray(64, '\xff')).has_value());
}
