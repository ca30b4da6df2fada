#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QLineEdit;

namespace pennrook::app {
class SignIn;
struct SignInFailure;
}  // namespace pennrook::app

namespace pennrook::ui {
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {

// The sign-in screen: log in with an e-mail address or user name and a password, or create an
// account. Everything typed lives in the view only; nothing is remembered between appearances. It
// comes up with the keys in its first field; Return sends the form once it can be sent (before that
// it moves on to the next field), and Escape goes back from signing up to logging in.
class LoginView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { login, signUp };
    Q_ENUM(Mode)
    enum class Field { email, username, password, confirm };

    LoginView(app::SignIn& signIn, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    bool isWorking() const { return m_working; }
    std::optional<QString> error() const { return m_error; }
    QLineEdit* field(Field field) const;
    QWidget* submitButton() const { return m_submit; }
    QWidget* modeButton() const { return m_toggle; }

    // Log in: both texts present. Sign up: e-mail and user name present, a password of at least 8
    // characters as the user sees them, and a confirmation present. Texts count as typed.
    bool canSubmit() const;
    void submit();
    void toggleMode();

    // The failure line for a failed submit: the server's or the keyring's own message as it came,
    // else a fixed text of the action.
    static QString failureText(const app::SignInFailure& failure);
    // The address the help text's link opens.
    static QUrl storePageUrl();

Q_SIGNALS:
    void workingChanged(bool working);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void returnPressedIn(QLineEdit* field);
    void applyMode();
    void refresh();
    void setError(std::optional<QString> error);
    void setWorking(bool working);
    void offerFirstStep();
    void finishSuccess(bool signedUp);
    static QCoro::Task<> run(QPointer<LoginView> view, QPointer<app::SignIn> signIn, Mode mode, QString email,
                             QString username, QString password, QString method, QDateTime start);

    app::SignIn& m_signIn;
    Mode m_mode;
    bool m_working = false;
    std::optional<QString> m_error;

    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_subtitle;
    ui::ThemedLabel* m_emailCaption;
    QLineEdit* m_email;
    QWidget* m_usernameRow;
    QLineEdit* m_username;
    ui::ThemedLabel* m_passwordCaption;
    QLineEdit* m_password;
    QWidget* m_confirmRow;
    QLineEdit* m_confirm;
    QWidget* m_dividerUsername;
    QWidget* m_dividerConfirm;
    ui::ThemedLabel* m_usernameHint;
    ui::ThemedLabel* m_mismatch;
    ui::ThemedLabel* m_errorLine;
    QWidget* m_submit;
    ui::ThemedLabel* m_help;
    QWidget* m_link;
    QWidget* m_toggle;
};

}  // namespace pennrook::features
