#pragma once

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>

namespace pennrook::platform {

// The running application's own service on the session bus ("org.pennrook.Pennrook"), through
// which the widget extension, another process, asks for the add-expense form. The call carries
// nothing: the request itself waits in the group preferences (the extension writes it there
// first), so a call that finds no application loses nothing, and the application reads the request
// from there when it is ready. Only opening a form can come this way; nothing that changes data.
class IntentsBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Pennrook")
public:
    static constexpr const char* kService = "org.pennrook.Pennrook";
    static constexpr const char* kPath = "/org/pennrook/Pennrook";
    static constexpr const char* kInterface = "org.pennrook.Pennrook";

    explicit IntentsBus(const QDBusConnection& bus, QObject* parent = nullptr);
    ~IntentsBus() override;

    // Publishes the service; false when the bus refused or another process holds the name.
    bool publish();

    // From the extension's side: tells a running application that an add-expense request waits.
    // Never starts the application and never waits for it.
    static void requestAddExpense(const QDBusConnection& bus);

public Q_SLOTS:
    Q_SCRIPTABLE void AddExpense();

Q_SIGNALS:
    void addExpenseRequested();

private:
    QDBusConnection m_bus;
    bool m_published = false;
};

}  // namespace pennrook::platform
