/*
 * Checks which feedback items and errors a filter lets through, in what order, and which row is
 * then shown and highlighted. Filtering comes first: the selection functions work on the filtered
 * list, so their indexes are positions in that list and not in the input. The error case also pins
 * the plain text copied for one entry, line by line.
 */
#include "model/admin/AdminInboxLists.h"

#include <gtest/gtest.h>

namespace adminInboxListsTest {

using namespace pennrook::model::admin;

struct Feedback {
    qint64 id = 0;
    QString kind;
    QString status;
};

struct Entry {
    qint64 id = 0;
    QString source;
};

template <class T>
QList<qint64> idsOf(const QList<T>& items)
{
    QList<qint64> ids;
    for (const T& i : items) ids.append(i.id);
    return ids;
}

TEST(AdminInboxLists, FeedbackFilterOrderAndSelection)
{
    const QList<Feedback> items{{1, "issue", "OPEN"}, {5, "issue", "DONE"}, {3, "feature", "OPEN"},
                                {4, "idea", "open"}, {2, "feature", "OPEN"}};
    // Items with status OPEN come first, then the rest, each group by id from high to low: 3, 2,
    // 1, then 5, 4. The lower-case status of item 4 does not count as OPEN.
    EXPECT_EQ(idsOf(adminVisibleFeedback(items, QStringLiteral("all"))), (QList<qint64>{3, 2, 1, 5, 4}));
    EXPECT_EQ(idsOf(adminVisibleFeedback(items, QStringLiteral("issue"))), (QList<qint64>{1, 5}));
    // Item 4 is an idea, yet it passes the feature filter.
    EXPECT_EQ(idsOf(adminVisibleFeedback(items, QStringLiteral("feature"))), (QList<qint64>{3, 2, 4}));
    EXPECT_EQ(adminFeedbackToggledStatus(QStringLiteral("OPEN")), QStringLiteral("DONE"));
    // Not being the exact word OPEN, this status toggles to OPEN and not to DONE.
    EXPECT_EQ(adminFeedbackToggledStatus(QStringLiteral("open")), QStringLiteral("OPEN"));

    // An issue selected, then the feature filter: the pane shows the first item, nothing is highlighted.
    const auto features = adminVisibleFeedback(items, QStringLiteral("feature"));
    const std::optional<qint64> issue = 1;
    EXPECT_EQ(adminShownIndex(features, issue), 0);
    EXPECT_FALSE(adminRowHighlighted(features, 0, issue));
    const auto all = adminVisibleFeedback(items, QStringLiteral("all"));
    EXPECT_EQ(adminShownIndex(all, issue), 2);
    EXPECT_TRUE(adminRowHighlighted(all, 2, issue));
    // With no selection at all, row 0 is highlighted, unlike a selection that the filter hides.
    EXPECT_TRUE(adminRowHighlighted(all, 0, std::optional<qint64>{}));
    EXPECT_FALSE(adminRowHighlighted(all, 1, std::optional<qint64>{}));
    EXPECT_EQ(adminShownIndex(QList<Feedback>{}, issue), std::nullopt);
}

TEST(AdminInboxLists, ErrorOriginsAndCopyText)
{
    const QList<Entry> entries{{1, "client:ios"}, {2, "Client:ios"}, {3, "server"}, {4, "client-android"}, {5, "client"}};
    struct Case {
        const char* origin;
        QList<qint64> ids;
    };
    // The origin goes by a case-sensitive prefix: Client:ios lands under server, and a bare client
    // counts as Web. Input order is kept.
    const Case cases[] = {{"all", {1, 2, 3, 4, 5}}, {"client", {1, 4, 5}}, {"server", {2, 3}},
                          {"iOS", {1}},            {"Android", {4}},      {"Web", {5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        EXPECT_EQ(idsOf(adminVisibleErrors(entries, QString::fromLatin1(c.origin))), c.ids);
    }

    const QString text = adminErrorCopyText(QStringLiteral("client:ios"), QStringLiteral("Sync failed"), QStringLiteral("soon"),
                                            QStringLiteral("ann"), QStringLiteral(R"({"status": 500, "appVersion": "2.1"})"),
                                            QStringLiteral("at main()"));
    // "soon" cannot be read as a date, so a dash stands in its place. The app version precedes the
    // status code although the JSON has them the other way round.
    EXPECT_EQ(text, QStringLiteral("[client:ios] Sync failed\n—\nUser: @ann\nApp version: 2.1\nStatus code: 500\n\nat main()"));
    // Without a user or context their lines are dropped, but the blank line before the empty trace
    // stays.
    EXPECT_EQ(adminErrorCopyText(QStringLiteral("server"), QStringLiteral("x"), std::nullopt, std::nullopt, std::nullopt,
                                 QString()),
              QStringLiteral("[server] x\n—\n\n"));
}

}  // namespace adminInboxListsTest
