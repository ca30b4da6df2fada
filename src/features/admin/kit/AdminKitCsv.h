#pragma once

#include "features/admin/kit/AdminKitButtons.h"

#include <QCoro/QCoroTask>

#include <expected>
#include <functional>

namespace pennrook::features::admin {

// The console's CSV export: a small chip that asks where to save `fileName` (the file dialog opens
// without blocking) and writes what `document` makes there, atomically and readable by this user
// only, on a worker. A failure goes to `failed` with its text.
class AdminCsvExportButton : public AdminChipButton {
    Q_OBJECT
public:
    AdminCsvExportButton(QString fileName, std::function<QString()> document,
                         std::function<void(QString)> failed, QWidget* parent = nullptr);

    const QString& fileName() const { return m_fileName; }
    // The dialog the click opens (deletes itself when closed).
    QWidget* openDialog();
    // Writes the document to `path` (what the dialog's choice does).
    QCoro::Task<std::expected<void, QString>> exportTo(QString path);

Q_SIGNALS:
    void exported(const QString& path);

private:
    QString m_fileName;
    std::function<QString()> m_document;
    std::function<void(QString)> m_failed;
};

}  // namespace pennrook::features::admin
