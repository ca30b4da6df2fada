/*
 * Saves a CSV to a place the user picks, without blocking the interface. A click opens the save
 * dialog, and the path chosen there goes to exportTo. That coroutine builds the text first, has a
 * pool worker write the bytes, and ends in either the exported signal or the failure callback.
 */
#include "features/admin/kit/AdminKitCsv.h"

#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtWidgets/QFileDialog>

namespace pennrook::features::admin {

// `document` is called without a check, so it must hold a function; `failed` may be empty, and
// then a failure shows only in exportTo's result.
AdminCsvExportButton::AdminCsvExportButton(QString fileName, std::function<QString()> document,
                                           std::function<void(QString)> failed, QWidget* parent)
    : AdminChipButton(QStringLiteral("Export CSV"), QStringLiteral("square.and.arrow.up"), parent),
      m_fileName(std::move(fileName)), m_document(std::move(document)), m_failed(std::move(failed))
{
    setLabel(QStringLiteral("Export ") + m_fileName);
    connect(this, &QAbstractButton::clicked, this, [this] { openDialog(); });
}

QWidget* AdminCsvExportButton::openDialog()
{
    auto* dialog = new QFileDialog(window(), QStringLiteral("Export CSV"));
    dialog->setObjectName(QStringLiteral("admin.csvDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    dialog->selectFile(m_fileName);
    QPointer<AdminCsvExportButton> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        // Dropping the returned task doesn't stop the write: a QCoro task starts at once and runs
        // on by itself.
        if (self) (void)self->exportTo(path);
    });
    dialog->open();
    return dialog;
}

QCoro::Task<std::expected<void, QString>> AdminCsvExportButton::exportTo(QString path)
{
    QPointer<AdminCsvExportButton> self(this);
    // The document is made here (it reads the page's figures); the file is written on a worker.
    auto write = [path, bytes = m_document().toUtf8()] { return platform::writeOwnerOnlyFile(path, bytes, platform::SaveFolder::asChosen); };
    auto written = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(write));
    // The button may have been destroyed during the write. Whoever awaits the task still gets the
    // result, but no member may be touched.
    if (!self) co_return written;
    if (!written) {
        if (m_failed) m_failed(QStringLiteral("Couldn't save ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                               written.error());
    } else {
        Q_EMIT exported(path);
    }
    co_return written;
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitCsv.cpp"
