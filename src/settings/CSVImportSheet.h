#pragma once

#include "model/importing/CSVMapping.h"
#include "model/document/SpendingEntry.h"
#include "platform/Cancellation.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace pennrook::ui {
class BareLineEdit;
class EntryIssueLine;
class PNCapsuleButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::settings {

class SettingsBlock;
class SettingsMenuButton;

// Turns a read CSV file into spending entries: the user maps its columns and formats, sees what
// would be added, skipped as already imported or skipped as transfers, reviews the first rows and
// imports. The conversion of the whole table runs off the GUI thread after every change of the
// options; only the result of the newest options is ever shown.
class CSVImportSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    using Table = model::importing::CSVTable;
    using Options = model::importing::CSVOptions;
    using Preview = model::importing::CSVPreview;
    // Stores the previewed entries; true once they are stored.
    using Importer = std::function<QCoro::Task<bool>(Preview)>;
    // Converts the table; the default runs `pennrook::model::importing::preview` on one copy of the shared rates.
    // Runs off the GUI thread, so it must only use what it is handed.
    using Converter = std::function<std::expected<Preview, model::importing::CSVFailure>(
        const Table&, const Options&, const QList<model::SpendingEntry>&)>;

    static constexpr int kReviewRows = 20;

    CSVImportSheet(Table table, QList<model::SpendingEntry> existing, Options options, Importer importer,
                   QWidget* parent = nullptr);
    ~CSVImportSheet() override;

    // Tests slow the conversion down or count its runs.
    void setConverterForTesting(Converter converter);

    const Options& options() const { return m_options; }
    void setOptions(Options options);
    // A column for a field key; -1 removes the key from the mapping.
    void mapColumn(const QString& key, int column);
    // Upper-cases the code; the rate becomes 1 for rupiah and 0 (asked for) otherwise.
    void setCurrencyText(const QString& text);
    void setRate(double rate);

    const std::optional<Preview>& preview() const { return m_preview; }
    const std::optional<QString>& error() const { return m_error; }
    bool isReviewing() const { return m_reviewing; }
    bool isWorking() const { return m_working; }
    bool showsRateField() const;
    // The summary line and the review rows' first lines as shown now (empty while hidden).
    QString summaryText() const;
    QStringList reviewLines() const;
    SettingsMenuButton* columnMenu(const QString& key) const { return m_columnMenus.value(key); }

    // The confirmation: Preview while mapping, the import while reviewing.
    void confirm();
    // Back to the mapping while reviewing, else closes the sheet (not while working).
    void reject() override;

Q_SIGNALS:
    // A conversion's result was applied (tests wait for it).
    void previewSettled();

private:
    void build();
    void refresh();
    void rebuildReview();
    // The format choices, each with what it makes of a cell of the file.
    void refreshFormatChoices();
    QCoro::Task<> convert();
    QCoro::Task<> runImport();

    Table m_table;
    QList<model::SpendingEntry> m_existing;
    Options m_options;
    Importer m_importer;
    Converter m_converter;
    std::optional<Preview> m_preview;
    std::optional<QString> m_error;
    bool m_reviewing = false;
    bool m_working = false;
    bool m_importing = false;
    // Counts the conversions started; a result is applied only while its number is the newest.
    quint64 m_generation = 0;
    // Cancelled when the sheet goes: its conversions that have not started yet are skipped.
    platform::CancellationSource m_closed;

    ui::ThemedLabel* m_hint = nullptr;
    SettingsBlock* m_columnsBlock = nullptr;
    SettingsBlock* m_formatBlock = nullptr;
    QHash<QString, SettingsMenuButton*> m_columnMenus;
    SettingsMenuButton* m_dateOrder = nullptr;
    SettingsMenuButton* m_decimal = nullptr;
    ui::BareLineEdit* m_currency = nullptr;
    QWidget* m_rateRow = nullptr;
    ui::ThemedLabel* m_rateHint = nullptr;
    ui::BareLineEdit* m_rate = nullptr;
    ui::EntryIssueLine* m_rateIssue = nullptr;
    ui::ThemedLabel* m_progress = nullptr;
    ui::ThemedLabel* m_errorText = nullptr;
    QWidget* m_summaryBlock = nullptr;
    ui::ThemedLabel* m_summary = nullptr;
    ui::ThemedLabel* m_empty = nullptr;
    QWidget* m_reviewHost = nullptr;
    SettingsBlock* m_reviewBlock = nullptr;
    ui::PNCapsuleButton* m_back = nullptr;
    QStringList m_reviewLines;
    std::optional<QMap<QString, int>> m_sampledColumns;  // the mapping the format choices were made for
};

}  // namespace pennrook::settings
