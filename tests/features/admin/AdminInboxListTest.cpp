// The console's painted row list: where its rows lie (rows of one height and rows whose bodies wrap,
// alone and mixed), what a point picks, and that new rows or a new width lay it out again.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminKitInbox.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace adminInboxListTest {

using pennrook::features::admin::AdminInboxList;
using pennrook::features::admin::AdminInboxRow;

AdminInboxRow row(const QString& body, int bodyLines, bool meta)
{
    AdminInboxRow r;
    r.symbol = QStringLiteral("iphone");
    r.title = QStringLiteral("Sync failed");
    r.trailing = QStringLiteral("client");
    r.body = body;
    r.bodyLines = bodyLines;
    if (meta) r.meta = QStringLiteral("client:ios \u00B7 @maya \u00B7 3h ago");
    return r;
}

const QString kLong = QStringLiteral(
    "The connection was reset by the peer after thirty seconds while the document was on its way to the server, "
    "and the app will try again as soon as it is online.");

// The rows lie one under the other without gaps from the top, every point of a row picks it, and
// the list is as high as its rows.
void expectContiguous(const AdminInboxList& list)
{
    int top = 0;
    for (qsizetype i = 0; i < list.rows().size(); ++i) {
        const QRect r = list.rowRect(i);
        EXPECT_EQ(r.top(), top) << "row " << i;
        EXPECT_GT(r.height(), 0) << "row " << i;
        EXPECT_EQ(list.rowAt(QPoint(10, r.top())), i) << "row " << i;
        EXPECT_EQ(list.rowAt(r.center()), i) << "row " << i;
        EXPECT_EQ(list.rowAt(QPoint(10, r.bottom())), i) << "row " << i;
        top = r.bottom() + 1;
    }
    EXPECT_NEAR(list.heightForWidth(list.width()), top, 1);
    EXPECT_EQ(list.rowAt(QPoint(10, -1)), std::nullopt);
    EXPECT_EQ(list.rowAt(QPoint(10, list.heightForWidth(list.width()) + 1)), std::nullopt);
}

TEST(AdminInboxListLayout, RowsLieWithoutGapsAndPointsPickTheirRow)
{
    const struct {
        const char* name;
        QList<AdminInboxRow> rows;
    } cases[] = {
        {"title and meta only (one height)", {row({}, 0, true), row({}, 0, true), row({}, 0, true)}},
        {"one-line bodies (one height)", {row(kLong, 1, true), row(QStringLiteral("short"), 1, true)}},
        {"wrapping bodies", {row(kLong, 0, false), row(QStringLiteral("short"), 0, false), row(kLong, 2, true)}},
        {"one height broken by a wrapping row", {row({}, 0, true), row(kLong, 0, true), row({}, 0, true)}},
        {"shapes mixed", {row({}, 0, true), row({}, 0, false), row(kLong, 1, false)}},
        {"one row", {row({}, 0, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdminInboxList list;
        list.resize(420, 100);
        list.setRows(c.rows);
        expectContiguous(list);
    }
}

TEST(AdminInboxListLayout, RowsOfOneShapeShareOneHeightAndABodyThatWrapsIsTaller)
{
    AdminInboxList list;
    list.resize(420, 100);
    QList<AdminInboxRow> rows(500, row({}, 0, true));
    rows[250] = row(kLong, 0, true);
    rows[251] = row(QStringLiteral("short"), 0, true);
    list.setRows(rows);
    const int plain = list.rowRect(0).height();
    EXPECT_EQ(list.rowRect(499).height(), plain);
    EXPECT_GT(list.rowRect(251).height(), plain);                       // a body line more
    EXPECT_GT(list.rowRect(250).height(), list.rowRect(251).height());  // wrapped over several lines
    // Without the wrapping rows every row is one height and the list is their multiple.
    rows.remove(250, 2);
    list.setRows(rows);
    EXPECT_EQ(list.rowRect(0).height(), plain);
    EXPECT_NEAR(list.heightForWidth(420), 498 * list.rowRect(0).height(), 498);
    EXPECT_EQ(list.rowAt(list.rowRect(497).center()), 497);
    EXPECT_NEAR(list.rowRect(497).top(), list.rowRect(1).top() * 497, 1);
}

TEST(AdminInboxListLayout, AnEmptyListIsNoHeightAndPicksNothing)
{
    AdminInboxList list;
    list.resize(420, 100);
    EXPECT_EQ(list.heightForWidth(420), 0);
    EXPECT_EQ(list.rowAt(QPoint(10, 0)), std::nullopt);
    EXPECT_EQ(list.rowRect(0), QRect());
}

TEST(AdminInboxListLayout, ANarrowerWidthLaysTheRowsOutAgain)
{
    AdminInboxList list;
    list.resize(700, 100);
    list.setRows({row(kLong, 0, true), row({}, 0, true)});
    const int wide = list.heightForWidth(700);
    EXPECT_GT(list.heightForWidth(300), wide);  // the body wraps over more lines
    EXPECT_EQ(list.heightForWidth(700), wide);
}

TEST(AdminInboxListLayout, RowsSetAgainFollowTheirNewTextsAtEveryWidth)
{
    AdminInboxList list;
    list.resize(420, 100);
    list.setRows({row(kLong, 0, true), row(kLong, 0, true)});
    const int longHeight = list.rowRect(1).height();
    // The same rows again lie as before; a row whose text changed is measured anew.
    list.setRows({row(kLong, 0, true), row(kLong, 0, true)});
    EXPECT_EQ(list.rowRect(1).height(), longHeight);
    list.setRows({row(kLong, 0, true), row(QStringLiteral("short"), 0, true)});
    EXPECT_LT(list.rowRect(1).height(), longHeight);
    // The same text under another line limit is another measure.
    list.setRows({row(kLong, 0, true), row(kLong, 2, true)});
    EXPECT_LT(list.rowRect(1).height(), longHeight);
    // What was measured at one width is not taken for another.
    list.setRows({row(kLong, 0, true), row(kLong, 0, true)});
    const int wide = list.heightForWidth(700);
    EXPECT_GT(list.heightForWidth(300), wide);
    EXPECT_EQ(list.heightForWidth(700), wide);
}

TEST(AdminInboxListPaint, PaintingAnyPartOfALongListOfOneHeightDrawsWithoutWarnings)
{
    AdminInboxList list;
    list.setRows(QList<AdminInboxRow>(10000, row({}, 0, true)));
    const int height = list.heightForWidth(800);
    list.resize(800, height);
    QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
    for (const int top : {0, height / 2, height - 300}) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        list.render(&painter, QPoint(), QRegion(0, top, 800, 300));
        painter.end();
        EXPECT_NE(image.pixel(400, 150), QColor(Qt::transparent).rgba()) << top;
    }
}

}  // namespace adminInboxListTest
