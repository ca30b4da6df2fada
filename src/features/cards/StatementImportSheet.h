#pragma once

#include "model/document/CreditLine.h"
#include "model/importing/StatementExtraction.h"
#include "model/importing/StatementReview.h"
#include "platform/Cancellation.h"
#include "ui/entry/EntrySheet.h"
#include "ui/page/CurrencyViewContext.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace pennrook::ui {
class KitLabel;
class PNCapsuleButton;
class ThemedLabel;
}

namespace pennrook::features {

class StatementReviewList;
class StatementReviewModel;

// Imports a card statement into one card: the user chooses or drops a PDF, or pastes the
// statement's text; it is read on this computer and the rows it finds are reviewed before they are
// imported. Reading statements is plugged in by the import area through `readers()`; until it is,
// the sheet says so and offers nothing that could not work.
class StatementImportSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    enum class Step { upload, review };
    using Rows = QList<model::importing::StatementReviewRow>;
    using PDFIssue = model::importing::PDFIssue;
    // What one reading found: the statement's rows, and for a PDF what went wrong and whether the
    // text came from page pictures.
    struct Reading {
        QList<model::importing::ParsedStatementRow> rows;
        std::optional<PDFIssue> issue;
        bool usedTextRecognition = false;
    };
    // Each reads a statement (a PDF's path with its password, if any, or pasted text) off the GUI
    // thread. A PDF reading stops between pages once its token is cancelled.
    struct Readers {
        std::function<QCoro::Task<Reading>(QString path, std::optional<QByteArray> password, platform::CancellationToken cancel)> readPdf;
        std::function<QCoro::Task<Reading>(QString text)> readText;
    };
    static Readers& readers();

    StatementImportSheet(model::CreditLine line, QWidget* parent = nullptr);
    StatementImportSheet(CurrencyViewContext context, model::CreditLine line, QWidget* parent = nullptr);
    ~StatementImportSheet() override;

    const model::CreditLine& line() const { return m_line; }
    Step step() const { return m_step; }
    bool isLoading() const { return m_loading; }
    bool isImporting() const { return m_importing; }
    std::optional<QString> error() const { return m_error; }
    bool canRead() const;
    bool showsPaste() const { return m_showPaste; }
    void setShowPaste(bool shown);
    void setPasted(const QString& text);
    const Rows& rows() const;
    // A locked PDF waits for its password; Unlock reads it again with the password typed.
    bool needsPassword() const { return m_lockedPath.has_value(); }
    void unlockWithPassword(const QString& password);

    // Opens the file chooser (the button and the drop zone both do), unless nothing can be read now.
    void chooseFile();
    QWidget* dropZone() const { return m_zone; }
    QWidget* fileChooser() const { return m_chooser; }
    // A chosen or dropped statement; false when it is refused (a reading running, no reader, or no
    // PDF, which the upload step then says).
    bool loadPdf(const QString& path);
    void parsePastedText();
    // Ends a reading: its review is built on the reading worker (the duplicate search is the long
    // part) while the drop zone goes on showing the reading, then the review step shows it.
    QCoro::Task<> applyReading(Reading reading);

    // The review step.
    StatementReviewModel* reviewModel() const { return m_reviewModel; }
    StatementReviewList* reviewList() const { return m_reviewList; }
    void setAllSelected(bool selected);
    void backToUpload();
    // Imports the ticked rows through the app; the sheet closes once they are in.
    void importSelected();
    // The row conversion used by the import, for the current rows.
    QList<model::wallet::StatementRow> rowsToImport() const;
    // How many more transactions the card can take, as weighed when the review was built (none
    // without a document to weigh). More ticked rows than this are not imported.
    std::optional<qsizetype> room() const { return m_room; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildReview();
    void refresh();
    void refreshReview();
    QCoro::Task<> read(bool pdf, QString input, std::optional<QByteArray> password);
    QCoro::Task<> runImport(QList<model::wallet::StatementRow> rows);
    model::importing::AmountContext amountContext() const;

    CurrencyViewContext m_context;
    model::CreditLine m_line;
    Step m_step = Step::upload;
    bool m_loading = false;
    bool m_importing = false;
    bool m_dropTargeted = false;
    bool m_showPaste = false;
    bool m_usedTextRecognition = false;
    std::optional<QString> m_error;
    std::optional<QString> m_lockedPath;
    QString m_pasted;
    platform::CancellationSource m_cancel;
    quint64 m_reviewGeneration = 0;  // the review being built; a later reading's replaces it
    std::optional<qsizetype> m_room;

    QWidget* m_zone = nullptr;
    QPointer<QWidget> m_chooser;
    QWidget* m_spinner = nullptr;
    ui::KitLabel* m_reading = nullptr;
    QWidget* m_idle = nullptr;
    ui::KitLabel* m_prompt = nullptr;
    ui::PNCapsuleButton* m_choose = nullptr;
    ui::KitLabel* m_drop = nullptr;
    ui::PNCapsuleButton* m_pasteToggle = nullptr;
    ui::ThemedLabel* m_errorText = nullptr;
    ui::KitLabel* m_unavailable = nullptr;
    QWidget* m_passwordBlock = nullptr;
    QLineEdit* m_password = nullptr;
    QWidget* m_pasteBlock = nullptr;
    QPlainTextEdit* m_pasteField = nullptr;
    ui::PNCapsuleButton* m_parse = nullptr;
    QWidget* m_upload = nullptr;
    QWidget* m_review = nullptr;
    ui::ThemedLabel* m_banner = nullptr;
    ui::ThemedLabel* m_summary = nullptr;
    ui::ThemedLabel* m_recognitionHint = nullptr;
    ui::ThemedLabel* m_roomNote = nullptr;
    ui::PNCapsuleButton* m_selectAll = nullptr;
    StatementReviewModel* m_reviewModel = nullptr;
    StatementReviewList* m_reviewList = nullptr;
    ui::PNCapsuleButton* m_import = nullptr;
};

}  // namespace pennrook::features
