#include "model/admin/AdminCsv.h"

#include <gtest/gtest.h>

namespace adminCsvTest {

using namespace pennrook::model::admin;

TEST(AdminCsv, QuotesEveryFieldAndGuardsFormulas)
{
    struct Case {
        const char* field;
        bool numericColumn;
        const char* line;
    };
    const Case cases[] = {
        {"a", false, R"("a")"},
        {"", false, R"("")"},
        {R"(say "hi")", false, R"("say ""hi""")"},
        {"-5", false, R"("'-5")"},
        {"-5", true, R"("-5")"},
        {"-12.5", true, R"("-12.5")"},
        {"+3", true, R"("+3")"},
        {"  =SUM(A1)", false, R"x("'  =SUM(A1)")x"},
        {"\t+1", false, "\"'\t+1\""},
        {"\r\n@me", false, "\"'\r\n@me\""},
        {"   ", false, R"("   ")"},
        {"line\nbreak", false, "\"line\nbreak\""},
        {"a=b", false, R"("a=b")"},
        // A numeric column spares only real numbers: a formula there is still guarded.
        {"=cmd|' /C calc'!A0", true, R"("'=cmd|' /C calc'!A0")"},
        {"-", true, R"("'-")"},
        {"-1e3", true, R"("'-1e3")"},
        {"@1", true, R"("'@1")"},
        {" -5", true, R"("' -5")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QSet<int> numeric = c.numericColumn ? QSet<int>{0} : QSet<int>{};
        EXPECT_EQ(csvRow({QString::fromUtf8(c.field)}, numeric), QString::fromUtf8(c.line));
    }
    EXPECT_EQ(csvRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}), QStringLiteral(R"("a","b","c")"));
}

TEST(AdminCsv, DocumentsEndEveryLineWithCrLfAndAlwaysGuardTheHeader)
{
    const QStringList header{QStringLiteral("@date"), QStringLiteral("count")};
    EXPECT_EQ(csvDocument(header, {}, {0, 1}), QStringLiteral("\"'@date\",\"count\"\r\n"));
    const QString two = csvDocument(header, {{QStringLiteral("2025-03-01"), QStringLiteral("-2")},
                                             {QStringLiteral("=x"), QStringLiteral("3")}},
                                    {1});
    EXPECT_EQ(two, QStringLiteral("\"'@date\",\"count\"\r\n\"2025-03-01\",\"-2\"\r\n\"'=x\",\"3\"\r\n"));
    // Rows keep their own number of fields.
    EXPECT_EQ(csvDocument({QStringLiteral("a")}, {{QStringLiteral("1"), QStringLiteral("2")}}),
              QStringLiteral("\"a\"\r\n\"1\",\"2\"\r\n"));
}

}  // namespace adminCsvTest
