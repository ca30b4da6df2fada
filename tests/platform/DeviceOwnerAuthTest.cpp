/*
 * Runs the owner authenticator against a fake polkit authority on a private system bus and checks
 * how each request ends. The two sides have separate connections, so requests, answers and
 * cancellations travel between them as bus messages. A test chooses the fake's answer and
 * publishes it before asking, except for the one that leaves it unpublished. The last test uses no
 * bus: it parses the policy file and compares its action and defaults with what is expected.
 */
#include "platform/DeviceOwnerAuth.h"

#include "support/FakePolkitAuthority.h"
#include "support/PrivateBus.h"
#include "support/TestPaths.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace deviceOwnerAuthTest {

using pennrook::platform::DeviceOwnerAuth;
using testsupport::FakePolkitAuthority;
using testsupport::PrivateBus;
using Outcome = DeviceOwnerAuth::Outcome;

namespace {

class DeviceOwnerAuthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        // Connected but not yet published, so a test can still decide whether there is an
        // authority to find.
        authority = std::make_unique<FakePolkitAuthority>(bus.connect(QStringLiteral("polkit")));
        appBus = bus.connect(QStringLiteral("app"));
        auth = std::make_unique<DeviceOwnerAuth>(appBus);
    }

    // Members are destroyed in reverse order: the authenticator goes first and the bus last, after
    // the users of its connections.
    PrivateBus bus{PrivateBus::Kind::system};
    std::unique_ptr<FakePolkitAuthority> authority;
    QDBusConnection appBus{QString()};
    std::unique_ptr<DeviceOwnerAuth> auth;
};

}  // namespace

TEST_F(DeviceOwnerAuthTest, EachAnswerOfTheAuthorityHasItsOutcome)
{
    ASSERT_TRUE(authority->publish());
    const struct {
        FakePolkitAuthority::Answer answer;
        Outcome expected;
    } cases[] = {
        {FakePolkitAuthority::Answer::authorize, Outcome::authorized},
        {FakePolkitAuthority::Answer::dismiss, Outcome::refused},
        {FakePolkitAuthority::Answer::noAgent, Outcome::unavailable},
        {FakePolkitAuthority::Answer::unknownAction, Outcome::unavailable},
    };
    for (const auto& c : cases) {
        authority->answer = c.answer;
        EXPECT_EQ(QCoro::waitFor(auth->authenticate()), c.expected) << int(c.answer);
        EXPECT_FALSE(auth->isAuthenticating());
    }
    // Every request asks about this connection, for our action, with a prompt allowed, and can be
    // told apart from the others.
    ASSERT_EQ(authority->checks.size(), 4);
    for (const auto& check : authority->checks) {
        EXPECT_EQ(check.subjectKind, QStringLiteral("system-bus-name"));
        EXPECT_EQ(check.subjectName, appBus.baseService());
        EXPECT_EQ(check.actionId, QStringLiteral("org.pennrook.Pennrook.unlock"));
        EXPECT_EQ(check.flags, 1u);
    }
    EXPECT_NE(authority->checks[0].cancellationId, authority->checks[1].cancellationId);
}

TEST_F(DeviceOwnerAuthTest, WithoutAnAuthorityNobodyCanBeAsked)
{
    EXPECT_EQ(QCoro::waitFor(auth->authenticate()), Outcome::unavailable);
}

TEST_F(DeviceOwnerAuthTest, CancellingEndsTheRequestAtOnceAndTakesThePromptDown)
{
    authority->answer = FakePolkitAuthority::Answer::hold;
    ASSERT_TRUE(authority->publish());
    auto request = auth->authenticate();
    // Waiting handles events, which lets the request reach the fake and be held there; only then
    // is there an open prompt to cancel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return authority->isHolding(); }, 20000));
    EXPECT_TRUE(auth->isAuthenticating());

    auth->cancel();
    // No events are handled between the two calls, so cancel() itself must clear this state rather
    // than leave it to a later reply.
    EXPECT_FALSE(auth->isAuthenticating());
    EXPECT_EQ(QCoro::waitFor(std::move(request)), Outcome::cancelled);
    // The cancellation is a message of its own and may arrive after the request has ended, hence
    // another wait. Its id must match the one sent with the check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !authority->cancellations.isEmpty(); }, 20000));
    EXPECT_EQ(authority->cancellations.first(), authority->checks.first().cancellationId);
    EXPECT_FALSE(authority->isHolding());
}

TEST_F(DeviceOwnerAuthTest, ASecondRequestWhileOneIsOpenIsRefusedAndLeavesTheFirstAlone)
{
    authority->answer = FakePolkitAuthority::Answer::hold;
    ASSERT_TRUE(authority->publish());
    auto first = auth->authenticate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return authority->isHolding(); }, 20000));
    // The single recorded check shows that this refusal was given without asking the authority.
    EXPECT_EQ(QCoro::waitFor(auth->authenticate()), Outcome::refused);
    EXPECT_EQ(authority->checks.size(), 1);

    authority->release(true);
    EXPECT_EQ(QCoro::waitFor(std::move(first)), Outcome::authorized);
}

// The action the authenticator asks about is the one the installed policy defines, and it asks the
// owner every time without granting anything beyond the answer.
TEST(DeviceOwnerAuthPolicy, DefinesOurActionAsAuthSelfEverywhere)
{
    QFile file(testsupport::testsDir() + QStringLiteral("/../resources/polkit/org.pennrook.Pennrook.policy"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString action;
    QMap<QString, QString> defaults;
    bool inDefaults = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"action") action = xml.attributes().value(QStringLiteral("id")).toString();
        else if (xml.isStartElement() && xml.name() == u"defaults") inDefaults = true;
        else if (xml.isEndElement() && xml.name() == u"defaults") inDefaults = false;
        else if (xml.isStartElement() && inDefaults) {
            const QString key = xml.name().toString();
            // This reads through the matching end tag, so the loop resumes after the whole
            // element. A child element inside would raise a parse error.
            defaults.insert(key, xml.readElementText());
        }
    }
    // atEnd() is also true after an error, so a broken file would otherwise look fully read.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(action, QString::fromLatin1(DeviceOwnerAuth::kUnlockAction));
    // Comparing whole maps catches a missing or extra key as well as a changed value.
    EXPECT_EQ(defaults, (QMap<QString, QString>{{QStringLiteral("allow_any"), QStringLiteral("auth_self")},
                                                {QStringLiteral("allow_inactive"), QStringLiteral("auth_self")},
                                                {QStringLiteral("allow_active"), QStringLiteral("auth_self")}}));
}

}  // namespace deviceOwnerAuthTest
