#pragma once

#include "app/AppModel.h"

#include <QtWidgets/QWidget>

namespace pennrook::settings {

// The settings window. Its sections arrive with the settings themselves; until then it is the
// window's frame with its title and a note.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(app::AppModel& model, QWidget* parent = nullptr);

    // Shows the window on the model's section and brings it to the front.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    app::AppModel& m_model;
};

}  // namespace pennrook::settings
