#pragma once

#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::shared {

// The add-expense request of the widget extension's control, built into both deliverables. It
// leaves a flag in the preferences shared with the extension and tells a running application so;
// the application takes the flag when it can open the form (at once when it is running, otherwise
// when its main window appears).
struct AddExpenseIntent {
    static constexpr const char* kTitle = "Add Expense";  // fixed, not a text key
    static constexpr bool kOpensApplication = true;
    static constexpr const char* kPendingKey = "widget.pendingAddExpense";

    // Sets the flag (a Boolean: two requests before the application looks are one) and tells the
    // application on `bus`.
    static void perform(platform::UserDefaults& group, const QDBusConnection& bus);
    static void perform();

    // The application's side: whether a request waits, read after taking in what another process
    // wrote; a waiting request is removed here, whether or not the form can open now.
    static bool takePending(platform::UserDefaults& group);
};

}  // namespace pennrook::shared
