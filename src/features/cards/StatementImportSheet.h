#pragma once

#include "model/AppData.h"
#include "model/wallet/StatementImport.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

class QPlainTextEdit;

namespace pennrook::ui {
class KitLabel;
class PNCapsuleButton;
}

namespace pennrook::features {

// Imports a card statement into one card: the user chooses or drops a PDF, or pastes the
// statement's text; it is read on this computer and the rows it finds are reviewed before they are
// imported. Reading statements is plugged in by the import area through `readers()`; until it is,
// the sheet says so and offers nothing that could not work.
class StatementImportSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    enum class Step { upload, review };
    using Rows = QList<model::StatementImport::Row>;
    // Each reads a statement (a PDF's path, or pasted text) into its rows, off the GUI thread.
    struct Readers {
        std::function<QCoro::Task<Rows>(QString path)> readPdf;
        std::function<QCoro::Task<Rows>(QString text)> readText;
    };
    static Readers& readers();

    StatementImportSheet(model::CreditLine line, QWidget* parent = nullptr);

    const model::CreditLine& line() const { return m_line; }
    Step step() const { return m_step; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    bool canRead() const;
    bool showsPaste() const { return m_showPaste; }
    void setShowPaste(bool shown);
    void setPasted(const QString& text);
    const Rows& rows() const { return m_rows; }

    // Opens the file chooser (the button and the drop zone both do), unless nothing can be read now.
    void chooseFile();
    QWidget* dropZone() const { return m_zone; }
    QWidget* fileChooser() const { return m_chooser; }
    // A chosen or dropped statement; false when it is refused (no PDF, a reading running, no reader).
    bool loadPdf(const QString& path);
    void parsePastedText();
    void applyParsedRows(const Rows& rows);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    QCoro::Task<> read(bool pdf, QString input);

    model::CreditLine m_line;
    Step m_step = Step::upload;
    bool m_loading = false;
    bool m_dropTargeted = false;
    bool m_showPaste = false;
    std::optional<QString> m_error;
    QString m_pasted;
    Rows m_rows;

    QWidget* m_zone = nullptr;
    QPointer<QWidget> m_chooser;
    ui::KitLabel* m_reading = nullptr;
    QWidget* m_idle = nullptr;
    ui::KitLabel* m_prompt = nullptr;
    ui::PNCapsuleButton* m_choose = nullptr;
    ui::KitLabel* m_drop = nullptr;
    ui::PNCapsuleButton* m_pasteToggle = nullptr;
    ui::KitLabel* m_errorText = nullptr;
    ui::KitLabel* m_unavailable = nullptr;
    QWidget* m_pasteBlock = nullptr;
    QPlainTextEdit* m_pasteField = nullptr;
    ui::PNCapsuleButton* m_parse = nullptr;
    QWidget* m_review = nullptr;
};

}  // namespace pennrook::features
