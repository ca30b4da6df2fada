#pragma once

#include "model/document/AppData.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>

#include <optional>

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features::spending {

// A token showing a currency code that lets the user pick another one.
class TxCurrencyToken : public ui::KitButton {
    Q_OBJECT
public:
    // Without the app (`app` none) the picker reads as a demonstration.
    TxCurrencyToken(app::AreaContext* app, QWidget* parent = nullptr);
    void setState(const QString& code, const std::optional<model::AppData>& document, bool loadsRates, bool isEnabled);
    QString code() const { return m_code; }
    // The picker of the moment (a popup), while it is open.
    QWidget* picker() const { return m_picker; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(const QString& code);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    void openPicker();

    app::AreaContext* m_app = nullptr;
    QString m_code;
    std::optional<model::AppData> m_document;
    bool m_loadsRates = true;
    QPointer<QWidget> m_picker;
};

}  // namespace pennrook::features::spending
