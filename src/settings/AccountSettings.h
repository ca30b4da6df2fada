#pragma once

#include "interface/AppActions.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::settings {

// The account section: who is signed in, the rows that open the account sheets, sign-out and
// deletion. Signed out it shows a card that says so (or, in demonstration mode, that demonstration
// data are shown).
class AccountSettings : public QWidget {
    Q_OBJECT
public:
    enum class Sheet { editProfile, changePassword, sessions, deleteAccount };

    explicit AccountSettings(app::AppActions& model, QWidget* parent = nullptr);

    std::optional<Sheet> sheet() const { return m_sheetKind; }
    QDialog* sheetDialog() const { return m_sheet; }
    void openSheet(Sheet sheet);
    void signOut();

private:
    void build();

    app::AppActions& m_model;
    QWidget* m_body = nullptr;
    QPointer<QDialog> m_sheet;
    std::optional<Sheet> m_sheetKind;
};

}  // namespace pennrook::settings
