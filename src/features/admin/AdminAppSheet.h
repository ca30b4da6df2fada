#pragma once

#include "interface/AdminConsoleAccess.h"
#include "ui/entry/EntrySheet.h"

#include <functional>
#include <optional>

namespace pennrook::ui {
class EntryTextRow;
class EntryToggleRow;
}  // namespace pennrook::ui

namespace pennrook::features::admin {

class AdminSecureRow;
class AdminSheetHint;

// Connects another admin app, or gives a connected one a new key ("reconnect"). Nothing is kept
// until the server has said the typed key is an admin key (a store on sample data skips the
// question); a refused key, an unreachable server or a key the secret store could not keep is
// shown under the fields and the sheet stays open. After a save it runs `onDone` and closes.
class AdminAppSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    AdminAppSheet(app::AdminConsoleAccess& console, std::optional<app::AdminAppEntry> reconnect,
                  std::function<void()> onDone, QWidget* parent = nullptr);

    bool isReconnect() const { return m_reconnect.has_value(); }
    app::AdminAppForm form() const;
    bool formCanSave() const;
    bool isChecking() const { return m_checking; }
    std::optional<QString> problem() const { return m_problem; }
    bool showsAddressHint() const;

    ui::EntryTextRow* nameRow() const { return m_name; }
    ui::EntryTextRow* serverRow() const { return m_server; }
    AdminSecureRow* keyRow() const { return m_key; }
    ui::EntryToggleRow* usersRow() const { return m_users; }

    static QCoro::Task<> checkAndSave(QPointer<AdminAppSheet> sheet);

private:
    void refresh();
    void setProblem(std::optional<QString> problem);

    app::AdminConsoleAccess& m_console;
    std::optional<app::AdminAppEntry> m_reconnect;
    std::function<void()> m_onDone;
    ui::EntryTextRow* m_name = nullptr;
    ui::EntryTextRow* m_server = nullptr;
    AdminSecureRow* m_key;
    ui::EntryToggleRow* m_users = nullptr;
    AdminSheetHint* m_addressHint = nullptr;
    AdminSheetHint* m_problemHint;
    bool m_checking = false;
    std::optional<QString> m_problem;
};

}  // namespace pennrook::features::admin
