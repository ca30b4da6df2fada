#include "ui/page/FormServices.h"

#include "platform/SoftAssert.h"
#include "ui/page/Registry.h"
#include "platform/SerialWorker.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QShortcut>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace pennrook::features::transactions {

const FormServices& formServices() { return Registry::active().services(); }

QWidget* attachCurrencyPicker(QAbstractButton* anchor, QWidget* parent, const QString& selected,
                              CurrencyViewContext context, bool loadsRates, QObject* receiver,
                              std::function<void(const QString&)> onPick)
{
    const auto& attach = formServices().attachCurrencyPicker;
    PENNROOK_ASSERT(attach, return nullptr);
    return attach(anchor, parent, selected, std::move(context), loadsRates, receiver, std::move(onPick));
}

bool usesMultipleCurrencies(const std::optional<model::AppData>& document)
{
    const auto& rule = formServices().usesMultipleCurrencies;
    PENNROOK_ASSERT(rule, return false);
    return rule(document);
}

std::optional<CaptureRecordView> captureRecordFor(const QString& recordId)
{
    if (!formServices().captureRecord) return std::nullopt;
    return formServices().captureRecord(recordId);
}

bool isBareFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

std::optional<QImage> readReceiptImage(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || !isBareFileName(fileName)) return std::nullopt;
    const QFileInfo file(QDir(folder).filePath(fileName));
    // The size is checked before anything is read, so a huge file never reaches the decoder.
    if (!file.isFile() || file.size() > kMaxReceiptBytes) return std::nullopt;
    QImageReader reader(file.filePath());
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

namespace {

// One reader thread for every receipt: pictures load one after another, never on the GUI thread.
// It is stopped with the application object: left to the exit handlers, it would wait for a thread
// whose quit can no longer be delivered, and the program would never end.
platform::SerialWorker& receiptWorker()
{
    static platform::SerialWorker* worker = nullptr;
    if (!worker) {
        worker = new platform::SerialWorker(QStringLiteral("receipt pictures"));
        qAddPostRoutine([] { delete std::exchange(worker, nullptr); });
    }
    return *worker;
}

}  // namespace

QCoro::Task<std::optional<QImage>> loadReceiptImage(QString folder, QString fileName)
{
    auto read = [folder = std::move(folder), fileName = std::move(fileName)] { return readReceiptImage(folder, fileName); };
    co_return co_await receiptWorker().run(std::move(read));
}

void applyLanguageDirection(QWidget* sheet)
{
    sheet->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                         : Qt::LeftToRight);
}

}  // namespace pennrook::features::transactions
