#include "features/login/LoginView.h"
#include "interface/SignIn.h"
#include "locale/Localize.h"

#include <QtTest/QTest>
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
    QTest::mouseClick(view.modeButton(), Qt::LeftButton);
    ASSERT_EQ(view.mode(), Mode::login);
    expectWords("back to log in");

    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("secret99"));
    EXPECT_EQ(password->text(), QStringLiteral("secret99"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_NE(password->displayText(), password->text());
}

}  // namespace loginViewFieldsTest
