#include "features/cards/StatementImportSheet.h"

#include "ui/page/WalletRows.h"
#include "model/cards/CreditLineOperations.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryHints.h"
#include "locale/Localize.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;

namespace {

// The drop zone's rounded panel: the surface at rest, an accent wash and dashed edge under a drag.
// While a statement can be chosen the whole panel is a button for the file chooser: a click, or
// Return or Space once it has the keyboard focus (Tab reaches it, a click does not take it).
class DropZone : public QWidget {
public:
    DropZone(std::function<void()> choose, QWidget* parent) : QWidget(parent), m_choose(std::move(choose))
    {
        setMinimumHeight(230);
        setAccessibleName(localize(u"cards.importChooseFile"));
    }
    void setTargeted(bool targeted)
    {
        m_targeted = targeted;
        update();
    }
    void setChoosable(bool choosable)
    {
        m_choosable = choosable;
        setFocusPolicy(choosable ? Qt::TabFocus : Qt::NoFocus);
        if (choosable) setCursor(Qt::PointingHandCursor);
        else unsetCursor();
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_choosable && event->button() == Qt::LeftButton) {
            m_pressed = true;
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (click && m_choosable) {
            event->accept();
            m_choose();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (m_choosable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            event->accept();
            m_choose();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const PaintContext ctx = PaintContext::current(this);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = ctx.color(m_targeted ? accentColor(AccentStore::shared().choice()) : DesignTokens::surface());
        if (m_targeted) fill.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 22, 22);
        if (m_targeted) {
            QPen pen(ctx.color(accentColor(AccentStore::shared().choice())), 2);
            pen.setDashPattern({3, 2.5});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 22, 22);
        }
        if (hasFocus() && m_choosable) paint::drawFocusRing(painter, QRectF(rect()), 22, ctx);
    }

private:
    std::function<void()> m_choose;
    bool m_targeted = false;
    bool m_choosable = false;
    bool m_pressed = false;
};

bool isPdf(const QString& path) { return QFileInfo(path).suffix().toLower() == QLatin1String("pdf"); }

}  // namespace

StatementImportSheet::Readers& StatementImportSheet::readers()
{
    static Readers installed;
    return installed;
}

StatementImportSheet::StatementImportSheet(model::CreditLine line, QWidget* parent)
    : DetailSheet(localize(u"cards.importStatementTitle"), model::displayName(line), parent, 600, 620),
      m_line(std::move(line))
{
    setObjectName(QStringLiteral("statementImportSheet"));
    closeButton()->setLabel(localize(u"common.cancel"));
    setAcceptDrops(true);

    auto* upload = new QWidget(this);
    auto* column = new QVBoxLayout(upload);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    auto* zone = new DropZone([this] { chooseFile(); }, upload);
    m_zone = zone;
    m_zone->setObjectName(QStringLiteral("dropZone"));
    auto* z = new QVBoxLayout(m_zone);
    z->setContentsMargins(T::spacing::xxl, T::spacing::xxl, T::spacing::xxl, T::spacing::xxl);
    z->setSpacing(T::spacing::ml);
    z->addStretch();
    m_reading = new ui::KitLabel(localize(u"cards.importParsing"), 14.5, FontWeight::regular, DesignTokens::inkTertiary(), m_zone);
    m_reading->setAlignment(Qt::AlignCenter);
    z->addWidget(m_reading);
    m_idle = new QWidget(m_zone);
    auto* idle = new QVBoxLayout(m_idle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(T::spacing::ml);
    idle->addWidget(new IconTile(QStringLiteral("doc.text"), DesignTokens::inkSecondary(), 56, 28, m_idle), 0, Qt::AlignHCenter);
    m_prompt = new ui::KitLabel(localize(u"cards.importUploadPrompt"), 14.5, FontWeight::semibold, DesignTokens::inkPrimary(), m_idle);
    m_prompt->setObjectName(QStringLiteral("uploadPrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    idle->addWidget(m_prompt);
    m_drop = new ui::KitLabel(localize(u"mac.walletDropPDF"), 13, FontWeight::regular, DesignTokens::inkTertiary(), m_idle);
    m_drop->setAlignment(Qt::AlignCenter);
    idle->addWidget(m_drop);
    idle->addSpacing(T::spacing::s);
    m_choose = new PNCapsuleButton(localize(u"cards.importChooseFile"), {}, m_idle);
    m_choose->setObjectName(QStringLiteral("chooseFileButton"));
    m_choose->setSystemImage(QStringLiteral("folder"));
    idle->addWidget(m_choose, 0, Qt::AlignHCenter);
    z->addWidget(m_idle);
    z->addStretch();
    column->addWidget(m_zone);
    connect(m_choose, &QAbstractButton::clicked, this, &StatementImportSheet::chooseFile);

    m_errorText = new ui::KitLabel(QString(), 13, FontWeight::regular, DesignTokens::negative(), upload);
    m_errorText->setObjectName(QStringLiteral("importError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_errorText);
    m_unavailable = new ui::KitLabel(localize(u"mac.sheetComingBody"), 13, FontWeight::regular, DesignTokens::inkTertiary(), upload);
    m_unavailable->setObjectName(QStringLiteral("readingUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    column->addWidget(m_unavailable);
    column->addWidget(new EntryHint(localize(u"cards.importUploadHint"), Qt::AlignHCenter, upload));

    m_pasteToggle = new PNCapsuleButton(localize(u"cards.importOrPasteText"), {PNCapsuleButtonStyle::Kind::accent, true, false}, upload);
    m_pasteToggle->setObjectName(QStringLiteral("pasteToggle"));
    connect(m_pasteToggle, &QAbstractButton::clicked, this, [this] { setShowPaste(!m_showPaste); });
    column->addWidget(m_pasteToggle, 0, Qt::AlignHCenter);

    m_pasteBlock = new QWidget(upload);
    auto* paste = new QVBoxLayout(m_pasteBlock);
    paste->setContentsMargins(0, 0, 0, 0);
    paste->setSpacing(T::spacing::l);
    m_pasteField = new QPlainTextEdit(m_pasteBlock);
    m_pasteField->setObjectName(QStringLiteral("pasteField"));
    m_pasteField->setPlaceholderText(localize(u"cards.importPasteTextPlaceholder"));
    m_pasteField->setFixedHeight(170);
    m_pasteField->setFont(kitFont(T::typeSize::callout, FontWeight::regular));
    connect(m_pasteField, &QPlainTextEdit::textChanged, this, [this] { setPasted(m_pasteField->toPlainText()); });
    paste->addWidget(m_pasteField);
    m_parse = new PNCapsuleButton(localize(u"cards.importParseText"), {PNCapsuleButtonStyle::Kind::secondary, false, false}, m_pasteBlock);
    m_parse->setObjectName(QStringLiteral("parseTextButton"));
    connect(m_parse, &QAbstractButton::clicked, this, &StatementImportSheet::parsePastedText);
    paste->addWidget(m_parse, 0, Qt::AlignHCenter);
    column->addWidget(m_pasteBlock);
    addContent(upload);

    // The review of the rows read belongs to the import area; until it arrives the sheet keeps
    // what was read and says the step is on its way.
    m_review = new ui::KitLabel(localize(u"mac.sheetComingBody"), 14.5, FontWeight::regular, DesignTokens::inkSecondary(), this);
    m_review->setObjectName(QStringLiteral("reviewStep"));
    addContent(m_review);
    refresh();
}

bool StatementImportSheet::canRead() const { return readers().readPdf && readers().readText; }

void StatementImportSheet::setShowPaste(bool shown)
{
    m_showPaste = shown;
    refresh();
}

void StatementImportSheet::setPasted(const QString& text)
{
    m_pasted = text;
    if (m_pasteField->toPlainText() != text) {
        const QSignalBlocker block(m_pasteField);
        m_pasteField->setPlainText(text);
    }
    refresh();
}

bool StatementImportSheet::loadPdf(const QString& path)
{
    if (m_loading || !readers().readPdf || !isPdf(path)) return false;
    read(true, path);
    return true;
}

void StatementImportSheet::parsePastedText()
{
    m_error.reset();
    if (m_pasted.trimmed().isEmpty() || m_loading || !readers().readText) {
        refresh();
        return;
    }
    read(false, m_pasted);
}

QCoro::Task<> StatementImportSheet::read(bool pdf, QString input)
{
    m_error.reset();
    m_loading = true;
    refresh();
    QPointer<StatementImportSheet> self(this);
    auto reading = pdf ? readers().readPdf(std::move(input)) : readers().readText(std::move(input));
    const Rows rows = co_await std::move(reading);
    // A sheet closed meanwhile keeps nothing of it.
    if (!self) co_return;
    applyParsedRows(rows);
}

void StatementImportSheet::applyParsedRows(const Rows& rows)
{
    m_loading = false;
    if (rows.isEmpty()) {
        m_error = localize(u"cards.importNoRowsFound");
    } else {
        m_rows = rows;
        m_step = Step::review;
    }
    refresh();
}

void StatementImportSheet::chooseFile()
{
    if (m_loading || !canRead()) return;
    // One chooser at a time: a second click while it is open brings that one forward.
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    auto* chooser = new QFileDialog(this, localize(u"cards.importChooseFile"), QString(), QStringLiteral("PDF (*.pdf)"));
    chooser->setObjectName(QStringLiteral("statementChooser"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFile);
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) { loadPdf(path); });
    m_chooser = chooser;
    chooser->open();
}

void StatementImportSheet::refresh()
{
    const bool upload = m_step == Step::upload;
    m_zone->parentWidget()->setVisible(upload);
    m_review->setVisible(!upload);
    m_reading->setVisible(m_loading);
    m_idle->setVisible(!m_loading);
    static_cast<DropZone*>(m_zone)->setChoosable(canRead() && !m_loading);
    // Without a reader the prompt stays as a description, not a call to click.
    m_prompt->setColor(canRead() ? DesignTokens::inkPrimary() : DesignTokens::inkTertiary());
    // Without a reader there is nothing to choose, drop or paste: the sheet only says so.
    m_choose->setVisible(canRead());
    m_drop->setVisible(canRead());
    m_pasteToggle->setVisible(canRead());
    m_unavailable->setVisible(!canRead());
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
    m_pasteBlock->setVisible(m_showPaste && canRead());
    m_parse->setEnabled(canRead() && !m_loading && !m_pasted.trimmed().isEmpty());
}

void StatementImportSheet::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_loading && canRead() && event->mimeData()->hasUrls()) {
        m_dropTargeted = true;
        static_cast<DropZone*>(m_zone)->setTargeted(true);
        event->acceptProposedAction();
    }
}

void StatementImportSheet::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropTargeted = false;
    static_cast<DropZone*>(m_zone)->setTargeted(false);
}

void StatementImportSheet::dropEvent(QDropEvent* event)
{
    m_dropTargeted = false;
    static_cast<DropZone*>(m_zone)->setTargeted(false);
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && isPdf(url.toLocalFile())) {
            if (loadPdf(url.toLocalFile())) event->acceptProposedAction();
            return;
        }
    }
}

}  // namespace pennrook::features
