/*
 * Configures a file dialog and returns it still hidden, so showing it is left to the caller.
 */
#include "ui/entry/FileChooser.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>

namespace pennrook::ui {

QFileDialog* makeFileChooser(QWidget* parent, const QString& title, const QString& filter)
{
    auto* chooser = new QFileDialog(parent, title, QDir::homePath(), filter);
    // A raw pointer kept past closing dangles; a QPointer turns null instead.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setWindowModality(Qt::WindowModal);
    return chooser;
}

}  // namespace pennrook::ui
