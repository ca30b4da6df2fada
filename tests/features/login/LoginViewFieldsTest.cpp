#include "features/login/LoginView.h"
#include "interface/SignIn.h"
#include "locale/Localize.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace loginViewFieldsTest {

using namespace pennrook;
using Field = features::LoginView::Field;
using Mode = features::LoginView::Mode;

namespace {

// Nobody signs in here: the screen's fields are what is looked at.
class IdleSignIn : public app::SignIn {
public:
    QCoro::Task<std::expected<void, app::SignInFailure>> login(QString, QString) override { co_return {}; }
    QCoro::Task<std::expected<void, app::SignInFailure>> registerAccount(QString, QString, QString) override
    {
        co_return {};
    }
    bool justSignedUp() const override { return false; }
    void reportLastFailure(const QString&, double) override {}
    void sendWaitingReports() override {}
    void signOut() override {}
};

// Counts what the screen sends; every attempt succeeds at once.
class CountingSignIn : public IdleSignIn {
public:
    QCoro::Task<std::expected<void, app::SignInFailure>> login(QString, QString) override
    {
        ++logins;
        co_return {};
    }
    QCoro::Task<std::expected<void, app::SignInFailure>> registerAccount(QString, QString, QString) override
    {
        ++registrations;
        co_return {};
    }
    int logins = 0;
    int registrations = 0;
};

// The screen shown in an active window, in `mode`, with the keys in its first field.
struct ShownView {
    ShownView(app::SignIn& signIn, Mode mode) : view(signIn, Mode::login)
    {
        view.resize(800, 760);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        if (mode != view.mode()) view.toggleMode();
        view.field(Field::email)->setFocus();
    }
    features::LoginView view;
};

bool onlyBullets(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c == QChar(0x2022) || c == QChar(0x25CF) || c == QChar(0x2219) || c.isSpace();
           });
}

}  // namespace

// An empty password field asks for the password in words in either mode, also after switching
// modes: a row of dots would read as a password the app remembered. What the user types is still
// hidden.
TEST(LoginViewFields, AnEmptyPasswordAsksInWordsAndTypedOneStaysHidden)
{
    IdleSignIn signIn;
    features::LoginView view(signIn, Mode::login);
    view.resize(800, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLineEdit* password = view.field(Field::password);
    ASSERT_NE(password, nullptr);

    const auto expectWords = [&](const char* when) {
        EXPECT_TRUE(password->text().isEmpty()) << when;
        EXPECT_FALSE(password->placeholderText().isEmpty()) << when;
        EXPECT_FALSE(onlyBullets(password->placeholderText())) << when << ": " << password->placeholderText().toStdString();
    };
    expectWords("log in");
    EXPECT_EQ(password->placeholderText(), locale::localize(u"auth.passwordPlaceholderLogIn"));

    QTest::mouseClick(view.modeButton(), Qt::LeftButton);
    ASSERT_EQ(view.mode(), Mode::signUp);
    expectWords("sign up");
    // The repeated password asks in words too.
    QLineEdit* confirm = view.field(Field::confirm);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isVisibleTo(&view));
    EXPECT_FALSE(onlyBullets(confirm->placeholderText())) << confirm->placeholderText().toStdString();
    EXPECT_EQ(confirm->placeholderText(), locale::localize(u"auth.confirmPasswordPlaceholder"));
    QTest::mouseClick(view.modeButton(), Qt::LeftButton);
    ASSERT_EQ(view.mode(), Mode::login);
    expectWords("back to log in");

    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("secret99"));
    EXPECT_EQ(password->text(), QStringLiteral("secret99"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_NE(password->displayText(), password->text());
}

// Return in any field sends the form once its button could; until then it moves on to the next
// field of the mode, and from the last one it sends nothing.
TEST(LoginViewFields, ReturnSendsTheFormOnceItCanAndMovesOnBefore)
{
    const QString password = QStringLiteral("longpassword1");
    const struct {
        const char* what;
        Mode mode;
        std::vector<std::pair<Field, QString>> typed;
        Field returnIn;
        int sent;                  // what reached the server
        std::optional<Field> keys; // where the keys went, when nothing was sent
        bool mismatch = false;     // the form says the passwords differ
    } cases[] = {
        {"log in: only the name", Mode::login, {{Field::email, QStringLiteral("ann")}}, Field::email, 0, Field::password},
        {"log in: both, from the name", Mode::login, {{Field::email, QStringLiteral("ann")}, {Field::password, password}}, Field::email, 1, {}},
        {"log in: both, from the password", Mode::login, {{Field::email, QStringLiteral("ann")}, {Field::password, password}}, Field::password, 1, {}},
        {"log in: only the password", Mode::login, {{Field::password, password}}, Field::password, 0, Field::password},
        {"sign up: only the e-mail", Mode::signUp, {{Field::email, QStringLiteral("a@b.c")}}, Field::email, 0, Field::username},
        {"sign up: up to the password", Mode::signUp,
         {{Field::email, QStringLiteral("a@b.c")}, {Field::username, QStringLiteral("ann")}, {Field::password, password}}, Field::password, 0,
         Field::confirm},
        {"sign up: all, from the user name", Mode::signUp,
         {{Field::email, QStringLiteral("a@b.c")}, {Field::username, QStringLiteral("ann")}, {Field::password, password},
          {Field::confirm, password}},
         Field::username, 1, {}},
        {"sign up: a password too short", Mode::signUp,
         {{Field::email, QStringLiteral("a@b.c")}, {Field::username, QStringLiteral("ann")}, {Field::password, QStringLiteral("seven77")},
          {Field::confirm, QStringLiteral("seven77")}},
         Field::confirm, 0, Field::confirm},
        {"sign up: passwords that differ", Mode::signUp,
         {{Field::email, QStringLiteral("a@b.c")}, {Field::username, QStringLiteral("ann")}, {Field::password, password},
          {Field::confirm, password + u'!'}},
         Field::email, 0, Field::email, true},
    };
    for (const auto& c : cases) {
        CountingSignIn signIn;
        ShownView shown(signIn, c.mode);
        features::LoginView& view = shown.view;
        for (const auto& [field, text] : c.typed) QTest::keyClicks(view.field(field), text);
        view.field(c.returnIn)->setFocus();
        QTest::keyClick(view.field(c.returnIn), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(signIn.logins + signIn.registrations, c.sent) << c.what;
        EXPECT_EQ(signIn.registrations, c.mode == Mode::signUp ? c.sent : 0) << c.what;
        if (c.keys) {
            EXPECT_EQ(QApplication::focusWidget(), view.field(*c.keys)) << c.what;
        }
        EXPECT_EQ(view.error() == locale::localize(u"auth.passwordsDontMatch"), c.mismatch) << c.what;
    }
}

// Escape goes back from signing up to logging in with the keys in the first field and what was
// typed kept; on the log-in screen it changes nothing.
TEST(LoginViewFields, EscapeGoesBackFromSigningUpKeepingWhatWasTyped)
{
    IdleSignIn signIn;
    ShownView shown(signIn, Mode::signUp);
    features::LoginView& view = shown.view;
    QTest::keyClicks(view.field(Field::email), QStringLiteral("ann@example.com"));
    view.field(Field::password)->setFocus();
    QTest::keyClicks(view.field(Field::password), QStringLiteral("longpassword1"));
    QTest::keyClick(view.field(Field::password), Qt::Key_Escape);
    EXPECT_EQ(view.mode(), Mode::login);
    EXPECT_EQ(QApplication::focusWidget(), view.field(Field::email));
    EXPECT_EQ(view.field(Field::email)->text(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(view.field(Field::password)->text(), QStringLiteral("longpassword1"));

    QTest::keyClick(view.field(Field::email), Qt::Key_Escape);
    EXPECT_EQ(view.mode(), Mode::login);
    EXPECT_EQ(view.field(Field::email)->text(), QStringLiteral("ann@example.com"));
}

}  // namespace loginViewFieldsTest
