#include "features/login/LoginArea.h"

#include "features/login/LoginView.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::login {

void registerArea(features::Registry& registry)
{
    registry.provide(&features::transactions::FormServices::loginScreen, "loginScreen",
                     [](app::SignIn& signIn, QWidget* parent) -> QWidget* {
                         // Made afresh each time: nothing typed is kept between appearances.
                         return new features::LoginView(signIn, features::LoginView::Mode::login, parent);
                     });
}

}  // namespace pennrook::areas::login
