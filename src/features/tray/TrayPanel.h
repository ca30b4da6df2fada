#pragma once

#include "interface/AreaContext.h"
#include "model/tray/TrayFigures.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QVBoxLayout;

namespace pennrook::ui {
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {

// One action row of the panel: its title, a key hint at the trailing edge, a hover highlight.
class TrayRow : public ui::KitButton {
    Q_OBJECT
public:
    TrayRow(const QString& title, const QString& shortcut, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& shortcut);
    const QString& shortcut() const { return m_shortcut; }
    QSize sizeHint() const override;

protected:
    double shapeRadius() const override;
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_title;
    QString m_shortcut;
};

// The tray panel: a glance at the money (credit remaining, safe to spend per day, spent today and
// the bills of this month) and four quick actions. No amount shows while the app is locked.
class TrayPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openMainWindow;
        std::function<void()> quit;
    };

    enum class Status { figures, signedOut, locked, loading };

    // It follows whichever document the application holds, so it takes the application's parts
    // rather than one document.
    TrayPanel(app::AreaContext& app, Actions actions, QWidget* parent = nullptr);

    Status status() const { return m_status; }
    // The message shown in place of the figures ("" while the figures show).
    QString statusMessage() const;
    const model::tray::TrayFigures& figures() const { return m_figures; }
    QSize sizeHint() const override;

    // Builds the content afresh from the model, its store and the current date.
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void bindStore();
    QWidget* buildFigures(const model::AppData& document);
    const QList<model::spending::SpendingDisplayEntry>& displayRows(const model::AppData& document);

    app::AreaContext& m_app;
    Actions m_actions;
    QPointer<app::DocumentView> m_store;
    QVBoxLayout* m_body;
    QPointer<QWidget> m_status_view;
    Status m_status = Status::signedOut;
    model::tray::TrayFigures m_figures;
    // The merged spending list of the document last drawn; built again when the document or the
    // rates change.
    QList<model::spending::SpendingDisplayEntry> m_rows;
    qint64 m_rowsRevision = -1;
    qint64 m_rowsFxRevision = -1;
    QPointer<app::DocumentView> m_rowsStore;
    QList<QMetaObject::Connection> m_storeConnections;
    ui::KitButton* m_addButton;
    TrayRow* m_rowAdd;
    TrayRow* m_rowClipboard;
    TrayRow* m_rowOpen;
    TrayRow* m_rowQuit;
    ui::ThemedLabel* m_title;
};

}  // namespace pennrook::features
