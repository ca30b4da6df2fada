#pragma once

#include "model/document/Asset.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtGui/QImage>

#include <optional>

class QLabel;
class QMimeData;

namespace pennrook::platform {
enum class RecognitionError;
}  // namespace pennrook::platform

namespace pennrook::app {
class AreaContext;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class BareLineEdit;
class EntryDateToken;
class EntryHint;
class EntryIssueLine;
class PNCapsuleButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::assets {

class NavPictureBox;

// The price per unit (NAV) of a hand-priced fund and the day it is for: typed in the display
// currency, or read from a picture of the fund's price page (a chosen file, the clipboard's image or
// a local file dropped on the picture box). The picture's text is recognised on this computer, off
// the GUI thread; a price found in it is offered on a button and goes into the field only when the
// user takes it. Save hands the price to the app, which revalues the holding.
class NavEntrySheet : public ui::EntrySheet {
    Q_OBJECT
public:
    // The decoded size a picture may have: a large screen's screenshot fits many times over.
    static constexpr qint64 kMaxPicturePixels = 40'000'000;
    // The file size a chosen or dropped picture may have before it is read at all.
    static constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;

    NavEntrySheet(app::AreaContext& app, app::DocumentView& store, QString assetID, QWidget* parent = nullptr);

    std::optional<model::Asset> asset() const;
    // The price the Save button stores, in IDR: the typed text read in the display currency, or the
    // price read from the picture while the field still shows it unchanged.
    std::optional<double> validNav() const;

    // ---- State
    QString navText() const;
    QDate navDate() const { return m_navDate; }
    bool isReading() const { return m_reading; }
    std::optional<double> readNav() const { return m_readNav; }
    std::optional<QString> problem() const { return m_problem; }
    QString previewText() const { return m_previewText; }
    QString lastSetText() const { return m_lastSetText; }

    // ---- Parts
    ui::BareLineEdit* navField() const { return m_field; }
    ui::PNCapsuleButton* useReadButton() const { return m_useRead; }
    NavPictureBox* pictureBox() const { return m_box; }

    // ---- Actions
    void setNavText(const QString& text);
    void setNavDate(const QDate& date);
    void chooseImage();
    // Reads a picture file of this computer (the file chooser's, a dropped one).
    void readFile(const QString& path);
    void pasteImage();
    // A drop on the picture box: a local picture file or picture data; false when refused.
    bool handleDrop(const QMimeData* data);
    // Reads picture bytes as a file or the clipboard holds them: decoded within the size cap, then
    // recognised.
    void readBytes(const QByteArray& bytes);
    // The lines read from a picture, top to bottom: the price found in them is offered.
    void takeReadText(const QStringList& lines);
    void useReadNav();
    void save();

private:
    void refresh();
    void showProblem(QStringView key);
    QCoro::Task<> runReadFile(QString path, quint64 generation);
    QCoro::Task<> runReadBytes(QByteArray bytes, quint64 generation);
    QCoro::Task<> runReadImage(QImage image, quint64 generation);
    QCoro::Task<> runSave(double nav, QDate date);
    void startReading(quint64 generation);
    void readFailed(platform::RecognitionError error);


    app::AreaContext& m_app;
    app::DocumentView& m_store;
    QString m_assetID;
    QDate m_navDate;
    bool m_reading = false;
    std::optional<double> m_readNav;
    std::optional<QString> m_problem;
    bool m_saving = false;
    quint64 m_readGeneration = 0;

    ui::ThemedLabel* m_symbol;
    ui::BareLineEdit* m_field;
    ui::EntryDateToken* m_date;
    ui::EntryHint* m_lastSet;
    ui::ThemedLabel* m_preview;
    ui::EntryIssueLine* m_issue = nullptr;
    NavPictureBox* m_box;
    QWidget* m_readingRow;
    ui::PNCapsuleButton* m_useRead;
    ui::ThemedLabel* m_problemLabel;
    ui::EntrySheetTitle* m_title;
    QString m_previewText;
    QString m_lastSetText;
};

// The dashed box a picture is read from; it takes drops and hands them to its sheet, outlined in
// the accent colour while a drag is over it.
class NavPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit NavPictureBox(NavEntrySheet* sheet, QWidget* parent = nullptr);
    bool isDropTargeted() const { return m_targeted; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    NavEntrySheet* m_sheet;
    bool m_targeted = false;
};

}  // namespace pennrook::features::assets
