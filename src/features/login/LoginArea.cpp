#include "features/login/LoginArea.h"

#include "features/login/LoginView.h"
#include "ui/page/Registry.h"
#include "ui/page/services/LoginServices.h"

namespace pennrook::areas::login {

namespace {

class LoginArea final : public features::LoginServices {
public:
    QWidget* loginScreen(app::SignIn& signIn, QWidget* parent) const override
    {
        // Made afresh each time: nothing typed is kept between appearances.
        return new features::LoginView(signIn, features::LoginView::Mode::login, parent);
    }
};

}  // namespace

void registerArea(features::Registry& registry) { registry.provide<features::LoginServices>(std::make_shared<LoginArea>()); }

}  // namespace pennrook::areas::login
