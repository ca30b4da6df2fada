/*
 * Checks property lists that are one flat dictionary of texts, integers, reals, Booleans and data.
 * Dictionaries are written with writeBinaryDictionary and read back with readDictionary, which
 * takes both the binary and the XML form. Input the writer would not produce is put together byte
 * by byte with assemble and its helpers, or spelled out as XML. Whatever is malformed or outside
 * the subset has to come back as an error, and the refusal tables pair a name with the bytes so
 * that a failure tells which input was accepted.
 */
#include "platform/BinaryPropertyListReader.h"
#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace propertyListTest {

using pennrook::platform::PropertyList;
using pennrook::platform::readBinaryPropertyList;

namespace {

using Dictionary = PropertyList::Dictionary;
using Value = PropertyList::Value;

// A binary property list put together by hand: `objects` in order (object 0 is the top one, unless
// `top` says otherwise), one-byte offsets and references.
QByteArray assemble(const QList<QByteArray>& objects, quint8 top = 0)
{
    // The header takes eight bytes, so object 0 starts at offset 8. Header and objects together
    // must stay below 256 bytes, since offsets and the table's position are stored in one byte.
    QByteArray out("bplist00");
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is appended, so the offset points at its marker byte. For
        // {"value": "Dark"} the offsets are 8, 11 and 17.
        offsets.append(char(out.size()));
        out.append(object);
    }
    const qsizetype tableOffset = out.size();
    out.append(offsets);
    // Object count, top object and table offset are eight-byte big-endian numbers that end at
    // bytes 15, 23 and 31. Setting that last byte is enough for values below 256.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = char(objects.size());
    trailer[23] = char(top);
    trailer[31] = char(tableOffset);
    return out + trailer;
}

// Object texts for `assemble`.
QByteArray ascii(const char* text) { return char(0x50 | qsizetype(std::strlen(text))) + QByteArray(text); }
// The marker's low four bits count UTF-16 units, not bytes, and 15 there announces a separate
// count, so at most 14 units fit. Units go out high byte first and are not paired up, which lets
// the tests write lone surrogates. {u'v', 0} gives 62 00 76 00 00.
QByteArray utf16(std::initializer_list<char16_t> units)
{
    QByteArray out(1, char(0x60 | units.size()));
    for (char16_t u : units) out.append(char(u >> 8)).append(char(u & 0xFF));
    return out;
}
// The count comes from the keys alone, so both lists must be equally long. dict({1, 2}, {3, 3})
// gives D2 01 02 03 03: two keys that share object 3.
QByteArray dict(std::initializer_list<quint8> keys, std::initializer_list<quint8> values)
{
    QByteArray out(1, char(0xD0 | keys.size()));
    for (quint8 k : keys) out.append(char(k));
    for (quint8 v : values) out.append(char(v));
    return out;
}
// {"value": object 2}
QByteArray withValue(const QByteArray& value) { return assemble({dict({1}, {2}), ascii("value"), value}); }

QByteArray fromBase64(const char* text) { return QByteArray::fromBase64(QByteArray(text)); }

}  // namespace

TEST(PropertyList, ValuesWrittenByLibplistReadBack)
{
    // Each entry on its own and all together, so small and large files (one- and two-byte
    // references, counts that need an integer of their own) are both covered.
    QString longText;
    // 300 letters are more than the 14 a marker can count and the 255 a one-byte count can hold.
    for (int i = 0; i < 300; ++i) longText += QChar(u'a' + i % 26);
    // Many values sit where the stored size or form changes: 255 and 256 on either side of one
    // byte, both ends of qint64, 1.5 which a float holds exactly and 0.1 which it does not, and
    // 5e-324, the smallest double above zero. The "bytes" entry has a zero inside, so its length
    // must come from the count and not from a terminator.
    const Dictionary entries = {
        {QStringLiteral("ascii"), QStringLiteral("System")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("long"), longText},
        {QStringLiteral("unicode"), QStringLiteral("Kopi é 漢字 😀")},
        {QStringLiteral("kunci é"), QStringLiteral("key in UTF-16")},
        {QStringLiteral("zero"), qint64(0)},
        {QStringLiteral("byte"), qint64(255)},
        {QStringLiteral("short"), qint64(256)},
        {QStringLiteral("word"), qint64(70000)},
        {QStringLiteral("large"), qint64(1) << 40},
        {QStringLiteral("max"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("negative"), qint64(-3)},
        {QStringLiteral("min"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("float"), 1.5},
        {QStringLiteral("double"), 0.1},
        {QStringLiteral("tiny"), 5e-324},
        {QStringLiteral("infinite"), -std::numeric_limits<double>::infinity()},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("bytes"), QByteArray("{}\0x", 4)},
        {QStringLiteral("noBytes"), QByteArray()},
        {QStringLiteral("moreBytes"), QByteArray(5000, '\x7f')},
    };
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const Dictionary one = {{it.key(), it.value()}};
        const QByteArray bytes = PropertyList::writeBinaryDictionary(one);
        ASSERT_TRUE(bytes.startsWith("bplist00"));
        // readDictionary is not told which form it gets. The prefix check above makes sure that it
        // is the binary one here.
        const auto back = PropertyList::readDictionary(bytes);
        ASSERT_TRUE(back.has_value()) << back.error().message().toStdString();
        EXPECT_EQ(*back, one);
    }
    // With the 22 entries above this makes 422 keys, more objects than the 256 a one-byte
    // reference can tell apart.
    Dictionary many = entries;
    for (int i = 0; i < 400; ++i) many.insert(QStringLiteral("key%1").arg(i), qint64(i));
    const auto back = PropertyList::readDictionary(PropertyList::writeBinaryDictionary(many));
    ASSERT_TRUE(back.has_value()) << back.error().message().toStdString();
    EXPECT_EQ(*back, many);
    EXPECT_EQ(PropertyList::readDictionary(PropertyList::writeBinaryDictionary({})), Dictionary());

    // A value shared by several keys (writers store equal values once) is read for each of them.
    const auto shared = readBinaryPropertyList(assemble({dict({1, 2}, {3, 3}), ascii("a"), ascii("b"), ascii("same")}));
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(*shared, (Dictionary{{QStringLiteral("a"), QStringLiteral("same")}, {QStringLiteral("b"), QStringLiteral("same")}}));
}

TEST(PropertyList, BinaryFormsOutsideTheSubsetAreRefused)
{
    // The patches below rely on this layout: dictionary at 8, "value" at 11, "Dark" at 17, offset
    // table at 22, trailer at 25, 57 bytes in all. Another key or text would move these places.
    const QByteArray valid = withValue(ascii("Dark"));
    ASSERT_TRUE(readBinaryPropertyList(valid).has_value());
    const qsizetype trailer = valid.size() - 32;
    const qsizetype table = trailer - 3;
    // Overwrites bytes in a copy and keeps its length, so the rest of the file stays valid.
    // patched(9, {7}) turns the key reference from 1 into 7, though the objects are only 0 to 2.
    const auto patched = [&](qsizetype at, std::initializer_list<quint8> bytes) {
        QByteArray out = valid;
        for (quint8 b : bytes) out[at++] = char(b);
        return out;
    };

    // Some cases test the reader's arithmetic: a text of 2^64 - 1 UTF-16 units overflows when
    // doubled into bytes, and a table offset just above 2^63 is negative as a signed number.
    // Others are about references: a dictionary whose value is object 0 contains itself and would
    // never end if followed, and a repeated key is refused both as two objects of equal text and
    // as one object used twice.
    const std::pair<const char*, QByteArray> cases[] = {
        // U+0000 in a UTF-16 text (the backup that used to abort the app) and in a key.
        {"nul in a value", fromBase64("YnBsaXN0MDDRAQJVdmFsdWVjAGEAAABiCAsRAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABg=")},
        {"nul in a key", assemble({dict({1}, {2}), utf16({u'v', 0}), ascii("x")})},
        {"nul in an ascii text", withValue(QByteArray("\x53" "a\0b", 4))},
        {"byte above 127", withValue(QByteArray("\x52" "a\xe9"))},
        {"lone surrogate", withValue(utf16({u'a', 0xD800}))},
        {"low surrogate first", withValue(utf16({0xDC00, 0xD800}))},
        // Header and trailer.
        {"other version", patched(6, {'1', '5'})},
        {"offset size 0", patched(trailer + 6, {0})},
        {"reference size 9", patched(trailer + 7, {9})},
        {"no objects", patched(trailer + 15, {0})},
        {"object count past the table", patched(trailer + 15, {4})},
        {"huge object count", patched(trailer + 8, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"top object out of range", patched(trailer + 23, {3})},
        {"offset table in the trailer", patched(trailer + 31, {quint8(trailer + 1)})},
        {"offset table in the header", patched(trailer + 31, {2})},
        {"huge offset table offset", patched(trailer + 24, {0x80, 0, 0, 0, 0, 0, 0, 0x10})},
        // Offsets and references.
        {"offset into the header", patched(table, {3})},
        {"offset into the offset table", patched(table + 1, {quint8(table)})},
        {"reference out of range", patched(9, {7})},
        // Counts and sizes.
        {"text past the table", withValue(QByteArray("\x5f\x10\x7f", 3) + "Dark")},
        {"huge text count", withValue(QByteArray("\x6f\x13\xff\xff\xff\xff\xff\xff\xff\xff", 10))},
        {"huge data count", withValue(QByteArray("\x4f\x13\x7f\xff\xff\xff\xff\xff\xff\xff", 10))},
        {"huge dictionary count", assemble({QByteArray("\xdf\x13\xff\xff\xff\xff\xff\xff\xff\xf0", 10)})},
        {"count of a real", withValue(QByteArray("\x5f\x23\x3f\xf0\0\0\0\0\0\0", 10))},
        {"integer of 32 bytes", withValue(QByteArray(1, '\x15') + QByteArray(32, '\0'))},
        {"integer past the table", withValue(QByteArray("\x13\0\0", 3))},
        {"integer beyond 64 bits", withValue(QByteArray("\x14\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0", 17))},
        {"real of 2 bytes", withValue(QByteArray("\x21\x3f\xf0", 3))},
        // Kinds and shapes outside the subset.
        {"top is a text", assemble({ascii("value")})},
        {"top is a list", assemble({QByteArray("\xa1\x01", 2), QByteArray(1, '\x09')})},
        {"nested dictionary", withValue(dict({1}, {1}))},
        {"list value", withValue(QByteArray("\xa0", 1))},
        {"value is the top dictionary", assemble({dict({1}, {0}), ascii("value")})},
        {"date", withValue(QByteArray("\x33\x41\xc0\0\0\0\0\0\0", 9))},
        {"uid", withValue(QByteArray("\x80\x01", 2))},
        {"null", withValue(QByteArray(1, '\0'))},
        {"key is a number", assemble({dict({1}, {1}), QByteArray("\x10\x01", 2)})},
        {"key twice", assemble({dict({1, 2}, {3, 3}), ascii("value"), ascii("value"), QByteArray(1, '\x09')})},
        {"same key object twice", assemble({dict({1, 1}, {2, 2}), ascii("value"), QByteArray(1, '\x09')})},
    };
    for (const auto& [name, bytes] : cases) {
        const auto read = PropertyList::readDictionary(bytes);
        // ADD_FAILURE does not stop the loop, so one run names every case that was accepted. The
        // error is asked for only when there is no value.
        if (read) ADD_FAILURE() << name;
        else EXPECT_FALSE(read.error().message().isEmpty()) << name;
    }

    // Every shorter piece of a valid file is refused.
    for (qsizetype n = 0; n < valid.size(); ++n)
        EXPECT_FALSE(PropertyList::readDictionary(valid.first(n)).has_value()) << n;
}

TEST(PropertyList, XmlFormOfTheSubset)
{
    // The text starts right after the opening parenthesis because an XML declaration must come
    // first in a document. Some values need more than a plain conversion: the spaces around -42,
    // the hex prefix (0x1F is 16 + 15 = 31) and the line breaks around the base64 text.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- every kind -->
  <key>real</key><real>19.0</real>
  <key>int</key><integer> -42 </integer>
  <key>hex</key><integer>0x1F</integer>
  <key>text</key><string>Kopi &amp; é</string>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>data</key><data>
    e30=
  </data>
</dict>
</plist>
)";
    const auto dict = PropertyList::readDictionary(xml);
    ASSERT_TRUE(dict.has_value()) << dict.error().message().toStdString();
    EXPECT_EQ(*dict, (Dictionary{{QStringLiteral("real"), 19.0},
                                 {QStringLiteral("int"), qint64(-42)},
                                 {QStringLiteral("hex"), qint64(31)},
                                 {QStringLiteral("text"), QStringLiteral("Kopi & é")},
                                 {QStringLiteral("yes"), true},
                                 {QStringLiteral("no"), false},
                                 {QStringLiteral("data"), QByteArray("{}")}}));

    // Supplies a valid declaration and plist element, so that the body is the only reason for a
    // refusal.
    const auto inPlist = [](const char* body) -> QByteArray {
        return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)") + body + "</plist>";
    };
    // 9223372036854775808 is 2^63, one past the largest qint64, and 1e400 is past the largest
    // double, about 1.8e308; neither may be clipped or become infinity. The external entity points
    // at a local file, whose text must not end up in the dictionary.
    const std::pair<const char*, QByteArray> refused[] = {
        {"list at the top", inPlist("<array><true/></array>")},
        {"no plist element", "<dict><key>value</key><true/></dict>"},
        {"nested dictionary", inPlist("<dict><key>value</key><dict><key>a</key><true/></dict></dict>")},
        {"empty nested dictionary", inPlist("<dict><key>value</key><dict/></dict>")},
        {"list value", inPlist("<dict><key>value</key><array/></dict>")},
        {"date", inPlist("<dict><key>value</key><date>2025-03-01T10:15:00Z</date></dict>")},
        {"unknown element", inPlist("<dict><key>value</key><bogus/></dict>")},
        {"nul character", inPlist("<dict><key>value</key><string>a&#0;b</string></dict>")},
        {"integer beyond 64 bits", inPlist("<dict><key>value</key><integer>9223372036854775808</integer></dict>")},
        {"integer with a fraction", inPlist("<dict><key>value</key><integer>1.5</integer></dict>")},
        {"real out of range", inPlist("<dict><key>value</key><real>1e400</real></dict>")},
        {"bad base64", inPlist("<dict><key>value</key><data>!!</data></dict>")},
        {"key twice", inPlist("<dict><key>value</key><true/><key>value</key><false/></dict>")},
        {"key without value", inPlist("<dict><key>value</key></dict>")},
        {"value without key", inPlist("<dict><true/></dict>")},
        {"Boolean with content", inPlist("<dict><key>value</key><true>x</true></dict>")},
        {"two top objects", inPlist("<dict/><dict/>")},
        {"unfinished", QByteArray(R"(<plist version="1.0"><dict><key>value</key><true/>)")},
        {"undeclared entity", inPlist("<dict><key>value</key><string>&secret;</string></dict>")},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY x SYSTEM "file:///etc/hostname">]>)"
         R"(<plist><dict><key>value</key><string>&x;</string></dict></plist>)"},
        {"empty", QByteArray()},
        {"not a property list", QByteArray(64, '\xff')},
    };
    for (const auto& [name, bytes] : refused) EXPECT_FALSE(PropertyList::readDictionary(bytes).has_value()) << name;
}

// A dictionary read from XML must stay the same when written in binary and read again, which half
// a surrogate pair does not survive.
TEST(PropertyList, XmlInAnEncodingThatDoesNotReadBackIsRefused)
{
    // Found by the fuzzer: UTF-7 reads "+2D0-" as a lone surrogate, so the key changed on its way
    // through the binary form.
    const QByteArray utf7 = R"(<?xml version="1.0" encoding="UTF-7"?><plist><dict><key>+2D0-</key><true/></dict></plist>)";
    const auto refusedUtf7 = PropertyList::readDictionary(utf7);
    ASSERT_FALSE(refusedUtf7.has_value());
    EXPECT_TRUE(refusedUtf7.error().message().contains(QStringLiteral("UTF-7"))) << refusedUtf7.error().message().toStdString();

    // The key is passed as bytes already in the declared encoding, since nothing is converted
    // here: the é of café is C3 A9 in UTF-8 but E9 in ISO-8859-1.
    const auto declaring = [](const char* encoding, const QByteArray& key) -> QByteArray {
        return QByteArray(R"(<?xml version="1.0" encoding=")") + encoding + R"("?><plist><dict><key>)" + key +
               "</key><true/></dict></plist>";
    };
    // Writes unit by unit, low byte first, so 'k' (0x006B) becomes 6B 00. A lone surrogate goes
    // through unchanged, where a text codec would replace it.
    const auto utf16le = [](const QString& text) {
        QByteArray bytes("\xff\xfe");  // byte order mark
        for (const QChar c : text) bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        return bytes;
    };
    // Declares no encoding, so the byte order mark alone tells that the text is UTF-16.
    const QString plistText = QStringLiteral("<?xml version=\"1.0\"?><plist><dict><key>%1</key><true/></dict></plist>");

    // The key a+b- has the shape of a UTF-7 sequence but is declared as UTF-8, so it must be read
    // literally.
    const std::pair<QByteArray, QString> read[] = {
        {declaring("UTF-8", "caf\xc3\xa9"), QStringLiteral("café")},
        {declaring("utf-8", "a+b-"), QStringLiteral("a+b-")},
        {declaring("ISO-8859-1", "caf\xe9"), QStringLiteral("café")},
        {declaring("US-ASCII", "plain"), QStringLiteral("plain")},
        {utf16le(plistText.arg(QStringLiteral("😀 key"))), QStringLiteral("😀 key")},
    };
    for (const auto& [bytes, key] : read) {
        const auto dict = PropertyList::readDictionary(bytes);
        ASSERT_TRUE(dict.has_value()) << bytes.toStdString() << ": " << dict.error().message().toStdString();
        EXPECT_EQ(dict->keys(), QStringList{key});
        // Compares two results, so a second read that fails counts as a difference too.
        EXPECT_EQ(PropertyList::readDictionary(PropertyList::writeBinaryDictionary(*dict)), dict);
    }

    // In the first four the key is plain ASCII, so the declared encoding alone has to cause the
    // refusal. The last two are in UTF-16, which is accepted above, so there it is the surrogates:
    // D83D without a partner, and DE00 ahead of D83D.
    const std::pair<const char*, QByteArray> refused[] = {
        {"UTF-7", declaring("UTF-7", "key")},
        {"Shift_JIS", declaring("Shift_JIS", "key")},
        {"EBCDIC", declaring("IBM037", "key")},
        {"an encoding nobody knows", declaring("x-made-up", "key")},
        {"a lone surrogate in UTF-16", utf16le(plistText.arg(QChar(0xD83D)))},
        {"a low surrogate first", utf16le(plistText.arg(QString(QChar(0xDE00)) + QChar(0xD83D)))},
    };
    for (const auto& [name, bytes] : refused) EXPECT_FALSE(PropertyList::readDictionary(bytes).has_value()) << name;
}

}  // namespace propertyListTest
