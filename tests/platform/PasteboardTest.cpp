#include "platform/Pasteboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace pasteboardTest {

using pennrook::platform::Pasteboard;

// A concealed copy carries the hint clipboard managers look for, and the change count moves once
// per write, ours or anybody else's, so a copy can tell later whether it is still there.
TEST(Pasteboard, ConcealedCopiesAreMarkedAndEveryWriteMovesTheCount)
{
    Pasteboard& pasteboard = Pasteboard::general();
    const quint64 start = pasteboard.changeCount();

    pasteboard.writeConcealedText(QStringLiteral("4111111111111111"));
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("4111111111111111"));
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));

    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    EXPECT_EQ(pasteboard.changeCount(), start + 2);

    pasteboard.clear();
    EXPECT_EQ(pasteboard.changeCount(), start + 3);
    EXPECT_TRUE(pasteboard.text().isEmpty());
}

}  // namespace pasteboardTest
