#pragma once

#include "app/AppModel.h"

#include <QtWidgets/QWidget>

class QStackedLayout;

namespace pennrook::features {
class MacLockScreen;
}

namespace pennrook::settings {

class MacSecuritySettings;

// The settings window. Its sections arrive with the settings themselves; so far it shows the
// Security section and a note on the rest. While the app is locked (signed in, outside
// demonstration mode) the lock screen stands in for its content.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(app::AppModel& model, QWidget* parent = nullptr);

    // Shows the window on the model's section and brings it to the front.
    void open();

    MacSecuritySettings* security() const { return m_security; }
    bool showsLockScreen() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    app::AppModel& m_model;
    QStackedLayout* m_stack;
    QWidget* m_content;
    MacSecuritySettings* m_security;
    features::MacLockScreen* m_lockScreen;
};

}  // namespace pennrook::settings
