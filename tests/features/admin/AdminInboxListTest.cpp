// The console's painted row list: where its rows lie (rows of one height and rows whose bodies wrap,
// alone and mixed), what a point picks, and that new rows or a new width lay it out again.

#include "features/FeaturesTestSupport.h"

#include "features/admin/kit/AdminKitInbox.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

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

// A long list of rows whose bodies wrap, their lengths varied so that estimates miss.
QList<AdminInboxRow> variedRows(int count)
{
    QList<AdminInboxRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(row(i % 3 == 0 ? kLong + kLong : i % 3 == 1 ? QStringLiteral("short %1").arg(i) : kLong, 0, i % 2 == 0));
    return rows;
}

TEST(AdminInboxListLayout, OnlyTheRowsNearWhatIsShownAreLaidOutAndPaintingMeasuresWhatItDraws)
{
    AdminInboxList list;
    list.resize(420, 100);
    list.setRows(variedRows(3000));
    const int estimated = list.heightForWidth(420);
    EXPECT_TRUE(list.isMeasured(0));
    EXPECT_FALSE(list.isMeasured(2999));
    qsizetype measured = 0;
    for (qsizetype i = 0; i < 3000; ++i) measured += list.isMeasured(i);
    EXPECT_LT(measured, 200);
    // Painting the far end lays out the rows drawn there.
    list.resize(420, estimated);
    const QRect far = list.rowRect(2500);
    QImage image(420, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    list.render(&painter, QPoint(), QRegion(0, far.top() + 40, 420, 300));
    painter.end();
    EXPECT_TRUE(list.isMeasured(2501));
    // Measured one by one, the rows lie as a list measured whole does: every height is its own.
    AdminInboxList whole;
    whole.resize(420, 100);
    whole.setRows(variedRows(3000));
    for (qsizetype i = 0; i < 3000; ++i) (void)whole.rowRect(i);
    for (const qsizetype i : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(2500), qsizetype(2501)})
        EXPECT_EQ(list.rowRect(i).height(), whole.rowRect(i).height()) << i;
    expectContiguous(whole);
}

TEST(AdminInboxListLayout, RowsMeasuredAboveTheViewDoNotMoveWhatIsShown)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    auto* list = new AdminInboxList(inner);
    column->addWidget(list);
    area.setWidget(inner);
    area.resize(460, 600);
    list->setRows(variedRows(3000));
    area.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 20000);
    // Each step lands on rows not measured yet, and the row at the top of the view stays where the
    // step put it, however the rows above it measured.
    for (const int step : {bar->maximum() / 2, -3000, -2000, -700, 5000}) {
        SCOPED_TRACE(step);
        const int target = std::clamp(bar->value() + step, 0, bar->maximum());
        const QPoint viewTop = list->mapFrom(area.viewport(), QPoint(10, 0));
        const qsizetype anchor = *list->rowAt(viewTop + QPoint(0, target - bar->value()));
        const int offset = list->rowRect(anchor).top() - (viewTop.y() + target - bar->value());
        bar->setValue(target);
        QCoreApplication::processEvents();
        const int shown = list->rowRect(anchor).top() - list->mapFrom(area.viewport(), QPoint(0, 0)).y();
        EXPECT_NEAR(shown, offset, 1);
        EXPECT_TRUE(list->isMeasured(anchor));
    }
}

TEST(AdminInboxListLayout, AMessageTitleWrapsOverTwoLinesAtMost)
{
    AdminInboxList list;
    list.resize(420, 100);
    const auto titled = [](const QString& title) {
        AdminInboxRow r = row({}, 0, true);
        r.title = title;
        r.titleLines = 2;
        r.titleWeight = pennrook::ui::FontWeight::medium;
        return r;
    };
    list.setRows({titled(QStringLiteral("Short")), titled(kLong), titled(kLong + kLong), row({}, 0, true)});
    const int oneLine = list.rowRect(0).height();
    EXPECT_EQ(list.rowRect(3).height(), oneLine);
    EXPECT_GT(list.rowRect(1).height(), oneLine);
    EXPECT_EQ(list.rowRect(2).height(), list.rowRect(1).height());  // cut at two lines
    expectContiguous(list);
}

}  // namespace adminInboxListTest
