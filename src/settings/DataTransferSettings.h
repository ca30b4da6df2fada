#pragma once

#include "model/document/BackupArchive.h"
#include "settings/SettingsKit.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <optional>

class QMessageBox;
class QTimer;

namespace pennrook::app {
class AppEvents;
class AreaContext;
class DataTransferActions;
}  // namespace pennrook::app
namespace pennrook::platform {
class UserDefaults;
}
namespace pennrook::model::importing {
struct CSVTable;
}  // namespace pennrook::model::importing

namespace pennrook::settings {

class CSVImportSheet;

// The data-transfer section: when the account was last backed up, exporting everything into one
// backup file, importing a backup (or handing a CSV file to the CSV import sheet), and what an
// export of the current document would hold. Every step re-checks that the account it was opened
// for is still signed in and unlocked, and stops silently when it is not.
class DataTransferSettings : public SettingsPage {
    Q_OBJECT
public:
    static constexpr int kLocalPreferenceCount = 31;

    // `transfers` is the application's data-transfer side (the context's; none: the actions stay
    // disabled).
    DataTransferSettings(app::AreaContext& app, app::DataTransferActions* transfers, platform::UserDefaults& defaults,
                         QWidget* parent = nullptr);
    ~DataTransferSettings() override;

    // Signed in (or demonstration data), unlocked outside demonstration mode, and the same account as
    // when the page was made.
    bool canChangeData() const;
    bool isWorking() const { return m_working; }
    const std::optional<QString>& message() const { return m_message; }
    bool failed() const { return m_failed; }
    double lastExported() const { return m_lastExported; }
    // "dataTransfer.lastExportedAt." and the active local account ("signed-out" without one).
    QString lastExportedKey() const;
    const std::optional<model::BackupArchive>& pending() const { return m_pending; }
    // The tiles' numbers in their order (empty while no document is loaded).
    QList<qint64> contentCounts() const;

    SettingsRow* exportRow() const { return m_exportRow; }
    SettingsRow* importRow() const { return m_importRow; }
    CSVImportSheet* csvSheet() const;
    QMessageBox* confirmation() const;
    QWidget* fileChooser() const { return m_chooser; }

    // The two actions: each opens its file chooser once its work allows.
    void startExport();
    void startImport();
    // What the choosers hand over (tests call them with a path of their own).
    QCoro::Task<> saveExport(QString path);
    QCoro::Task<> importFile(QString path);
    void cancelReplace();
    void confirmReplace();

Q_SIGNALS:
    // The running step ended (tests wait for it).
    void workFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void refreshStatus();
    void loadLastExported();
    // Writes "Exported 22 seconds ago" again when its words would change, while the page shows.
    void scheduleBackupLine();
    void setMessage(std::optional<QString> message, bool failed);
    void finishWork();
    QCoro::Task<> runExport();
    QCoro::Task<> applyPending();
    void presentConfirmation();
    void presentCSVSheet(model::importing::CSVTable table);
    void openChooser(bool saving);
    QString summaryOf(const model::AppData& document) const;
    QString backupLine() const;

    app::AreaContext& m_app;
    QPointer<app::AppEvents> m_alive;  // the application that lends the context is still there
    app::DataTransferActions* m_backups = nullptr;
    platform::UserDefaults& m_defaults;
    quint64 m_accountGeneration = 0;
    bool m_working = false;
    std::optional<QString> m_message;
    bool m_failed = false;
    double m_lastExported = 0;
    QByteArray m_exportBytes;
    std::optional<model::BackupArchive> m_pending;

    QWidget* m_content = nullptr;
    SettingsRow* m_statusRow = nullptr;
    SettingsRow* m_exportRow = nullptr;
    SettingsRow* m_importRow = nullptr;
    QWidget* m_statusLine = nullptr;
    ui::ThemedLabel* m_statusText = nullptr;
    ui::ThemedLabel* m_progress = nullptr;
    QList<qint64> m_counts;
    QTimer* m_backupLineTimer = nullptr;
    QPointer<CSVImportSheet> m_csvSheet;
    QPointer<QMessageBox> m_confirmation;
    QPointer<QWidget> m_chooser;
};

}  // namespace pennrook::settings
