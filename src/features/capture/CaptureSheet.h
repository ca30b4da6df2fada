#pragma once

#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "model/document/CreditLine.h"
#include "model/capture/CapturedTransaction.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QFileDialog>
#include <QtGui/QImage>

#include <optional>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QVBoxLayout;

namespace pennrook::app {
class CaptureInbox;
}

namespace pennrook::ui {
class EntryDateToken;
class EntryHeroAmount;
class EntryMenuToken;
class EntryNameField;
class EntrySheetSwitch;
class EntryToken;
class PNCapsuleButton;
}  // namespace pennrook::ui

namespace pennrook::features::transactions {
class TxCardToken;
class TxCategoryChips;
class TxWarningHint;
}  // namespace pennrook::features::transactions

namespace pennrook::features::capture {

class CaptureDropArea;
class CaptureSourceBadge;

// The sheet that turns outside material into a transaction: a pasted bank message or notification,
// or a picture of a receipt or a payment screen (dropped, pasted, chosen from a file, or handed over
// when it opens). It reads the material into a capture, shows it for review, and saves it at once
// through the app's operations or sends it to the capture inbox for later.
//
// Every step after a wait (reading a picture, keeping it, saving) checks that editing is still
// allowed and that the account the sheet was opened for is still the active one; otherwise the
// result is dropped without a word.
class CaptureSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    enum class Mode { message, receipt };

    // How the sheet starts: from a capture request of the menus, the clipboard or the automation
    // panel, or from one capture of the inbox.
    struct Start {
        Mode mode = Mode::message;
        QString text;
        QImage image;
        QString file;  // read as a file dropped on the sheet
        std::optional<model::capture::CapturedTransaction> initialCapture;
        quint64 generation = 0;
        static Start ofRequest(const app::CaptureRequest& request, quint64 generation);
        static Start ofCapture(const model::capture::CapturedTransaction& capture, quint64 generation);
    };

    // It follows whichever document the application holds and its category chips open the categories
    // area's editor, so it takes the application's parts.
    CaptureSheet(app::AreaContext& app, app::CaptureInbox& inbox, Start start, QWidget* parent = nullptr);
    ~CaptureSheet() override;

    Mode mode() const { return m_mode; }
    QString text() const { return m_text; }
    const std::optional<model::capture::CapturedTransaction>& item() const { return m_item; }
    QString amountText() const { return m_amountText; }
    QDate date() const { return m_date; }
    bool isReading() const { return m_readings > 0; }
    bool isSavingCapture() const { return m_saving; }
    std::optional<QString> problem() const { return m_problem; }
    bool canSaveNow() const;

    // What the controls do (and tests drive).
    void setMode(Mode mode);
    void setText(const QString& text);
    void readMessage();
    QCoro::Task<> readImage(QImage image, model::capture::CaptureSource source);
    QCoro::Task<> importFile(QString path);
    void pasteText();
    void pasteImage();
    void openFileChooser();
    void setAmountText(const QString& text);
    void setDescription(const QString& text);
    void chooseCard(const std::optional<QString>& lineId);
    void setDate(const QDate& date);
    void setKind(model::SpendingType kind);
    void chooseCategory(const QString& key);
    QCoro::Task<> saveNow();
    void sendToInbox();

    // The parts, for tests.
    QPlainTextEdit* messageEditor() const { return m_editor; }
    QWidget* messagePanel() const { return m_messagePanel; }
    QWidget* imagePanel() const { return m_imagePanel; }
    CaptureDropArea* dropArea() const { return m_drop; }
    QWidget* reviewForm() const { return m_review; }
    QWidget* problemLine() const;
    QWidget* categoryHint() const;
    QWidget* itemsSection() const { return m_items; }
    ui::PNCapsuleButton* checkLaterButton() const { return m_checkLater; }
    ui::EntryHeroAmount* amountField() const { return m_amount; }
    QFileDialog* fileChooser() const { return m_chooser; }

private:
    void build();
    QWidget* buildMessagePanel();
    QWidget* buildImagePanel();
    QWidget* buildReview();
    void refresh();
    void refreshReview();
    void showCapture(model::capture::CapturedTransaction capture);
    void clearReview();
    bool isCurrent() const;
    QList<model::CreditLine> documentCards() const;
    QStringList documentCategories(model::SpendingType kind) const;

    app::AreaContext& m_app;
    app::CaptureInbox& m_inbox;
    Mode m_mode;
    QString m_text;
    std::optional<model::capture::CapturedTransaction> m_item;
    QString m_amountText;
    QDate m_date;
    int m_readings = 0;
    bool m_saving = false;
    std::optional<QString> m_problem;
    QImage m_initialImage;
    QString m_initialFile;
    std::optional<model::capture::CapturedTransaction> m_initialCapture;
    quint64 m_generation;
    bool m_refreshing = false;

    ui::EntrySheetSwitch* m_switch = nullptr;
    QWidget* m_messagePanel = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QTimer* m_reread = nullptr;
    QWidget* m_imagePanel = nullptr;
    CaptureDropArea* m_drop = nullptr;
    transactions::TxWarningHint* m_problemLine = nullptr;
    QWidget* m_review = nullptr;
    CaptureSourceBadge* m_sourceBadge = nullptr;
    ui::EntryHeroAmount* m_amount = nullptr;
    ui::EntryNameField* m_description = nullptr;
    transactions::TxCardToken* m_cardToken = nullptr;
    ui::EntryDateToken* m_dateToken = nullptr;
    ui::EntryToken* m_currencyToken = nullptr;
    ui::EntryMenuToken* m_kindToken = nullptr;
    transactions::TxCategoryChips* m_chips = nullptr;
    transactions::TxWarningHint* m_categoryHint = nullptr;
    QWidget* m_items = nullptr;
    QVBoxLayout* m_itemRows = nullptr;
    ui::PNCapsuleButton* m_checkLater = nullptr;
    QPointer<QFileDialog> m_chooser;
};

}  // namespace pennrook::features::capture
