#pragma once

#include <QtCore/QString>

class QFileDialog;
class QWidget;

namespace pennrook::ui {

// A file chooser of the app's: window-modal over `parent`, deleted once it closes, and open at the
// user's home folder. A program started from the desktop's launcher runs in "/", where the chooser
// would otherwise begin.
QFileDialog* makeFileChooser(QWidget* parent, const QString& title = {}, const QString& filter = {});

}  // namespace pennrook::ui
