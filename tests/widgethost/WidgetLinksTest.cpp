// A click on a widget reaches the application: the running one takes the link over its socket,
// whether or not the desktop knows the link's scheme; with none running, the desktop's handler is
// asked to start it.

#include "platform/SingleInstance.h"
#include "support/TempHome.h"
#include "widgethost/WidgetLinks.h"

#include <QCoro/QCoroTask>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace widgetLinksTest {

using namespace pennrook;

namespace {

const QUrl kBudget(QStringLiteral("pennrook-widget://open/budget"));

class WidgetLinks : public testsupport::TempHomeTest {
protected:
    QList<QUrl> toDesktop;
    std::function<void(const QUrl&)> desktop() { return [this](const QUrl& url) { toDesktop.append(url); }; }
};

}  // namespace

TEST_F(WidgetLinks, TheRunningApplicationTakesTheLinkOverItsSocket)
{
    platform::SingleInstance running;
    const auto role = QCoro::waitFor(running.start({}));
    ASSERT_TRUE(role.has_value()) << role.error().message().toStdString();
    ASSERT_EQ(*role, platform::SingleInstance::Role::primary);
    QSignalSpy received(&running, &platform::SingleInstance::argumentsReceived);

    QCoro::waitFor(widgethost::openWidgetLink(kBudget, desktop()));
    ASSERT_TRUE(received.size() == 1 || received.wait(5000));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{kBudget.toString()});
    EXPECT_TRUE(toDesktop.isEmpty()) << "the desktop was asked as well";
}

TEST_F(WidgetLinks, WithNoApplicationRunningTheDesktopStartsIt)
{
    QCoro::waitFor(widgethost::openWidgetLink(kBudget, desktop()));
    EXPECT_EQ(toDesktop, QList<QUrl>{kBudget});
}

}  // namespace widgetLinksTest
