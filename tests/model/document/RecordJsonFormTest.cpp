// The JSON form of the records is what the cache files, the backups and the server already hold:
// it must not change by a byte. These tests pin it with recorded encodings: the fixtures decoded
// and written again, and generated records with every optional field present and with none.

#include "model/ModelTestSupport.h"

#include "model/document/DocumentFields.h"

#include <QtCore/QFile>

#include <algorithm>
#include <type_traits>

namespace recordJsonFormTest {

using namespace pennrook::model;
using namespace pennrook::platform;
using modeltest::decodeOrFail;
using modeltest::encodeOrFail;

namespace {

// The recorded encodings sit beside the fixtures. After a deliberate change of the JSON form, run
// the test once with PENNROOK_RECORD_ENCODINGS=1 to write them again, and review the difference.
void expectRecorded(const char* name, const QByteArray& bytes)
{
    const QString path = testsupport::testsDir() + QStringLiteral("/model/fixtures/") + QString::fromUtf8(name);
    if (qEnvironmentVariableIsSet("PENNROOK_RECORD_ENCODINGS")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        out.write(bytes);
        return;
    }
    const QByteArray recorded = modeltest::readFixture(name);
    EXPECT_EQ(bytes, recorded) << name << ": the JSON form changed; first difference at byte "
                               << std::mismatch(bytes.cbegin(), bytes.cend(), recorded.cbegin(), recorded.cend()).first -
                                      bytes.cbegin();
}

template <class T>
QByteArray expectStableRoundTrip(const T& value)
{
    const QByteArray bytes = encodeOrFail(value);
    const T back = decodeOrFail<T>(bytes);
    EXPECT_TRUE(back == value) << bytes.left(400).toStdString();
    EXPECT_EQ(encodeOrFail(back), bytes);
    return bytes;
}

template <class T>
concept HasFieldTable = requires { JsonFields<T>::fields; };

// Sets every member of a record, through its field table (which names every member; the build
// checks that), to distinct values that survive the trip through JSON. Optional members are all
// present, or all absent.
class RecordFiller {
public:
    explicit RecordFiller(bool optionalsPresent) : m_present(optionalsPresent) {}

    template <class T>
    T make()
    {
        T value{};
        fill(value);
        return value;
    }

    template <class T>
    void fill(T& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            v = next() % 2 == 1;
        } else if constexpr (std::is_same_v<T, qint64>) {
            v = next();
        } else if constexpr (std::is_same_v<T, double>) {
            // Whole values are written as integers, others in their shortest form: both kinds.
            const int n = next();
            v = n % 2 == 0 ? n * 1000.0 : n + 0.125;
        } else if constexpr (std::is_same_v<T, QString>) {
            v = QStringLiteral("s%1").arg(next());
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            v = QByteArrayLiteral("bytes ") + QByteArray::number(next());
        } else if constexpr (JsonEnum<T>) {
            const auto& entries = JsonEnumTable<T>::entries;
            v = entries[size_t(next()) % std::size(entries)].first;
        } else if constexpr (std::is_same_v<T, GoalSource>) {
            const int n = next();
            v = n % 3 == 0 ? GoalSource::manual()
                           : (n % 3 == 1 ? GoalSource::asset(QStringLiteral("a%1").arg(n))
                                         : GoalSource::debitCard(QStringLiteral("l%1").arg(n)));
        } else if constexpr (IsOptional<T>::value) {
            if (!m_present) {
                v.reset();
                return;
            }
            fill(v.emplace());
        } else if constexpr (std::is_same_v<T, TransactionList>) {
            v.clear();
            for (int i = 0; i < 2; ++i) v.append(make<Transaction>());
        } else if constexpr (IsList<T>::value) {
            v.resize(2);
            for (auto& element : v) fill(element);
        } else if constexpr (IsTextMap<T>::value) {
            v.clear();
            for (int i = 0; i < 2; ++i) fill(v[QStringLiteral("k%1").arg(next())]);
        } else {
            static_assert(HasFieldTable<T>, "a member type the filler does not know");
            JsonFields<T>::fields.forEach([this, &v](const auto& f) { fill(v.*f.member); });
            if constexpr (std::is_same_v<T, AppData>) {
                // What decoding would otherwise correct: the fixed base, an upper-case main
                // currency and category lists that the migration leaves alone.
                v.baseCurrency = AppData::baseCurrencyCode();
                if (v.mainCurrency) v.mainCurrency = v.mainCurrency->toUpper();
                v.customCategories.spendingVersion = 1;
                v.customCategories.assetVersion = 1;
            }
        }
    }

private:
    template <class T>
    struct IsOptional : std::bool_constant<std::is_same_v<T, OptionalText> || std::is_same_v<T, OptionalDouble>> {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsList : std::false_type {};
    template <class T>
    struct IsList<QList<T>> : std::true_type {};
    template <class T>
    struct IsTextMap : std::false_type {};
    template <class T>
    struct IsTextMap<QMap<QString, T>> : std::true_type {};

    int next() { return m_next++; }

    bool m_present;
    int m_next = 1;
};

}  // namespace

TEST(RecordJsonForm, FixturesEncodeAsRecorded)
{
    // The document: decoded (repairs and migrations included) and written in the fixed key order.
    const QByteArray document = encodeOrFail(modeltest::fixtureDocument());
    expectRecorded("document.encoded.json", document);
    EXPECT_EQ(encodeOrFail(decodeOrFail<AppData>(document)), document);

    // The backup, read the way a restore reads it (preferences filtered).
    const auto backup = BackupArchive::read(modeltest::readFixture("backup-v2.json"));
    ASSERT_TRUE(backup.has_value()) << backup.error().message().toStdString();
    const QByteArray archive = encodeOrFail(*backup);
    expectRecorded("backup-v2.encoded.json", archive);
    EXPECT_EQ(encodeOrFail(decodeOrFail<BackupArchive>(archive)), archive);
}

TEST(RecordJsonForm, GeneratedRecordsRoundTripWithOptionalsPresentAndAbsent)
{
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "every optional field present" : "no optional field present");
        RecordFiller filler(present);
        // A backup holds a whole document; the sync reply and the backup header are the other
        // records that travel on their own.
        QByteArray lines;
        lines += expectStableRoundTrip(filler.make<BackupArchive>()) + '\n';
        lines += expectStableRoundTrip(filler.make<SyncResponse>()) + '\n';
        lines += expectStableRoundTrip(filler.make<BackupArchive::Header>()) + '\n';
        expectRecorded(present ? "generated-present.encoded.json" : "generated-absent.encoded.json", lines);
        // The records a document holds by the thousand, on their own: every key, or only the
        // required ones.
        const QByteArray transaction = expectStableRoundTrip(filler.make<Transaction>());
        EXPECT_EQ(transaction.count("\":"), present ? qsizetype(JsonFields<Transaction>::fields.size) : 4);
        const QByteArray entry = expectStableRoundTrip(filler.make<SpendingEntry>());
        EXPECT_EQ(entry.count("\":"), present ? qsizetype(JsonFields<SpendingEntry>::fields.size) : 5);
        if (present) {
            EXPECT_FALSE(lines.contains("null"));
        } else {
            // Required members and the document's lists are all that is left.
            EXPECT_FALSE(lines.contains("\"ownerAccountId\""));
            EXPECT_TRUE(lines.contains("\"creditLines\":[{"));
        }
    }
}

}  // namespace recordJsonFormTest
