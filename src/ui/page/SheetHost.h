#pragma once

#include "interface/AddForm.h"
#include "interface/SheetRoute.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>

namespace pennrook::features {

// The title key of a sheet, for sheets shown by their frame only.
QString sheetTitleKey(const app::SheetRoute& sheet);
QString addFormTitleKey(app::AddForm form);

// The sheet shown where a form is not available here: its title, a short note when there is one
// (`comingNote` for a form this version does not have) and a Done button; Return, Escape and Done
// close it.
QDialog* makePlaceholderSheet(const QString& title, QWidget* parent, const QString& note = {});
QString comingNote();

// Presents a sheet window-modally (an entry sheet or detail sheet with its own presentation).
void presentSheet(QDialog* sheet);

// The sheet's direction follows the app language at the moment it opens.
void applyLanguageDirection(QWidget* sheet);

// Announces that a sheet gave way to another one while its request stands (a form the user moved
// over to another form). It is a child of the sheet shown now, so that whoever presents the sheet
// finds it and keeps the next sheet in its place instead of ending the request.
class SheetSuccession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The succession among the sheet's own children, if it has one.
    static SheetSuccession* of(const QDialog* sheet);

Q_SIGNALS:
    // Emitted before the sheet given way closes; `next` is not yet shown.
    void replaced(QDialog* next);
};

// Presents one optional request of the model as a window-modal sheet: opens it when the request
// appears, closes it when the request goes, and resets the request when the user closes the sheet.
// A sheet that hands over to another (`SheetSuccession`) keeps the request for the next one.
class SheetPresenter : public QObject {
    Q_OBJECT
public:
    using Wanted = std::function<bool()>;
    using Build = std::function<QDialog*(QWidget* parent)>;
    using Reset = std::function<void()>;

    SheetPresenter(QWidget* window, Wanted wanted, Build build, Reset reset, QObject* parent = nullptr);
    // Call when the request may have changed; `replace` closes a shown sheet and opens it anew.
    void sync(bool replace = false);
    QDialog* dialog() const { return m_dialog; }

private:
    void track(QDialog* dialog);
    void adopt(QDialog* next);

    QPointer<QWidget> m_window;
    Wanted m_wanted;
    Build m_build;
    Reset m_reset;
    QPointer<QDialog> m_dialog;
    bool m_closing = false;
};

}  // namespace pennrook::features
