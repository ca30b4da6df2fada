#include "widgetexport/WidgetSnapshotBuilder.h"

#include "interface/AppLockControl.h"
#include "currency/FxContext.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "platform/AccountGeneration.h"
#include "platform/PoolWork.h"
#include "platform/Timers.h"
#include "shared/WidgetContainer.h"
#include "ui/Accent.h"
#include "widgetexport/WidgetDiskWriter.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>

namespace pennrook::widgetexport {

QString WidgetFileLocations::snapshotPath() const { return QDir(container).filePath(QStringLiteral("widget-snapshot.json")); }
QString WidgetFileLocations::cardsFolder() const { return QDir(container).filePath(QStringLiteral("widget-cards")); }
QString WidgetFileLocations::brandsFolder() const { return QDir(container).filePath(QStringLiteral("widget-brands")); }

QString WidgetFileLocations::cardPicturePath(const QString& cardId) const
{
    return QDir(cardsFolder()).filePath(cardPictureName(cardId));
}

std::optional<WidgetFileLocations> WidgetFileLocations::product()
{
    const std::optional<QString> container = shared::widgetContainerPath();
    if (!container) return std::nullopt;
    // Spelled out as a QString: a string-builder expression would outlive the texts it refers to.
    return WidgetFileLocations{*container, [](const QString& cardId) -> QString {
                                   return shared::widgetPictureName(cardId) + QStringLiteral(".jpg");
                               }};
}

WidgetSnapshotBuilder::WidgetSnapshotBuilder(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment))
{
    if (!m_env.timers) m_env.timers = &platform::Timers::system();
    if (!m_env.writer) m_env.writer = &WidgetDiskWriter::shared();
}

WidgetSnapshotBuilder::~WidgetSnapshotBuilder() = default;

void WidgetSnapshotBuilder::setInput(std::optional<model::AppData> document) { m_input = std::move(document); }

void WidgetSnapshotBuilder::schedule()
{
    // Whatever was waiting or being built is dropped; this one waits the whole delay again.
    ++m_rebuild;
    m_waiting = true;
    m_pending = m_env.timers->start(kDelay, [this] { startRebuild(); });
}

void WidgetSnapshotBuilder::startRebuild()
{
    m_waiting = false;
    // Not kept: it ends by itself, and drops its result when a newer rebuild or a clearing came.
    publish(m_rebuild);
}

void WidgetSnapshotBuilder::clear()
{
    m_input.reset();
    ++m_rebuild;
    m_waiting = false;
    m_pending.reset();
    removeFiles(m_env.locations ? m_env.locations() : std::nullopt);
}

void WidgetSnapshotBuilder::followSettings(app::AppLockControl* appLock)
{
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::widgetSnapshotDue, this,
            &WidgetSnapshotBuilder::schedule);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::widgetSnapshotDue, this,
            &WidgetSnapshotBuilder::schedule);
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, &WidgetSnapshotBuilder::schedule);
    // Switching the lock on or off changes what the snapshot may carry; locking does not.
    if (appLock) connect(appLock, &app::AppLockControl::enabledChanged, this, &WidgetSnapshotBuilder::schedule);
}

QCoro::Task<> WidgetSnapshotBuilder::publish(quint64 rebuild)
{
    if (!m_input) {
        clear();
        co_return;
    }
    const std::optional<WidgetFileLocations> locations = m_env.locations ? m_env.locations() : std::nullopt;
    if (!locations) {
        Q_EMIT published(false);
        co_return;
    }
    const quint64 generation = platform::currentAccountGeneration();
    const model::AppData document = *m_input;
    const model::calendar::Clock clock = m_env.clock();
    std::shared_ptr<const currency::FxRates> rates = currency::FxContext::shared().snapshot();
    // The application's own copy of the merged list when it has one for this document and these
    // rates: shared, never changed, so the pool reads it as it is.
    std::optional<QList<model::spending::SpendingDisplayEntry>> kept =
        m_env.keptSpending ? m_env.keptSpending(document, rates) : std::nullopt;
    QPointer<WidgetSnapshotBuilder> self(this);
    auto figures = [document, kept = std::move(kept), rates, clock] {
        return draftWidgetSnapshotOffTheGuiThread(document, kept, *rates, clock);
    };
    WidgetSnapshotDraft draft = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(figures));
    if (!self) co_return;
    if (rebuild != m_rebuild || generation != platform::currentAccountGeneration()) {
        Q_EMIT published(false);
        co_return;
    }

    const shared::WidgetSnapshot snapshot =
        finishWidgetSnapshot(std::move(draft), document, m_env.settings(), [this](const model::CreditLine& line) {
            return m_env.cardPicture && m_env.cardPicture(line).has_value();
        });
    QByteArray json = snapshot.toJson();
    // A figure that is not finite cannot be written: the widgets keep the file they have, and the
    // rebuild reports that nothing was stored.
    if (json.isEmpty()) {
        Q_EMIT published(false);
        co_return;
    }

    // The pictures of the cards that have one in memory now; the other cards keep the file they
    // have, and the files of cards no longer listed go.
    QSet<QString> withPicture;
    QSet<QString> keptPictures;
    for (const shared::WidgetSnapshot::Card& card : snapshot.cards) {
        keptPictures.insert(locations->cardPictureName(card.id));
        if (card.hasImage) withPicture.insert(card.id);
    }
    QList<WidgetCardImage> pictures;
    for (const model::CreditLine& line : document.creditLines) {
        if (!withPicture.contains(line.id) || !line.imageUrl || !m_env.cardPicture) continue;
        if (std::optional<QImage> image = m_env.cardPicture(line))
            pictures.append({line.id, *line.imageUrl, std::move(*image), locations->cardPicturePath(line.id)});
    }

    // From here the write goes on whatever comes next; only the reload waits on the account.
    WidgetDiskWriter* writer = m_env.writer;
    const std::function<void()> reload = m_env.reload;
    const bool stored = co_await writer->write(std::move(json), locations->snapshotPath(), std::move(pictures),
                                               locations->cardsFolder(), std::move(keptPictures));
    if (stored && generation == platform::currentAccountGeneration() && reload) reload();
    if (self) Q_EMIT self->published(stored);
}

QCoro::Task<> WidgetSnapshotBuilder::removeFiles(std::optional<WidgetFileLocations> locations)
{
    std::optional<QString> snapshot;
    QList<std::optional<QString>> folders{std::nullopt, std::nullopt};
    if (locations) {
        snapshot = locations->snapshotPath();
        folders = {locations->cardsFolder(), locations->brandsFolder()};
    }
    WidgetDiskWriter* writer = m_env.writer;
    const std::function<void()> reload = m_env.reload;
    co_await writer->clear(std::move(snapshot), std::move(folders));
    // The widgets drop what they show at once, whatever happened to the account meanwhile.
    if (reload) reload();
}

}  // namespace pennrook::widgetexport

#include "moc_WidgetSnapshotBuilder.cpp"
