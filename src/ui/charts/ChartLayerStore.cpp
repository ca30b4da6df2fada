/*
 * Keeps images in a list ordered by use, oldest first, beside a running total of their bytes. A
 * lookup moves its entry to the end, and keeping a layer drops entries from the front until both
 * limits hold. Removing a single entry goes through one helper, so the total stays equal to the
 * sum of the sizes.
 */
#include "ui/charts/ChartLayerStore.h"

#include <QtCore/QHashFunctions>

namespace pennrook::ui::charts {

namespace {

// A few pages' charts at a large window's size on a high-density screen.
constexpr qsizetype kSharedByteBudget = 24 * 1024 * 1024;
constexpr int kSharedCapacity = 8;

}  // namespace

ChartLayerStore::ChartLayerStore(qsizetype byteBudget, int capacity) : m_byteBudget(byteBudget), m_capacity(capacity) {}

ChartLayerStore& ChartLayerStore::shared()
{
    // Views paint on the GUI thread; a thread drawing charts into images of its own keeps its own.
    thread_local ChartLayerStore store(kSharedByteBudget, kSharedCapacity);
    return store;
}

qsizetype ChartLayerStore::indexOf(const QByteArray& fingerprint, size_t hash) const
{
    // The hash is a cheap first test; the bytes still decide, since different fingerprints can
    // share a hash.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].hash == hash && m_entries[i].fingerprint == fingerprint) return i;
    return -1;
}

void ChartLayerStore::dropAt(qsizetype index)
{
    m_bytes -= m_entries[index].layer.sizeInBytes();
    m_entries.removeAt(index);
}

std::optional<QImage> ChartLayerStore::find(const QByteArray& fingerprint)
{
    const qsizetype at = indexOf(fingerprint, qHash(fingerprint));
    if (at < 0) return std::nullopt;
    if (at != m_entries.size() - 1) m_entries.move(at, m_entries.size() - 1);
    return m_entries.last().layer;
}

void ChartLayerStore::keep(const QByteArray& fingerprint, const QImage& layer)
{
    const size_t hash = qHash(fingerprint);
    // The old entry goes before the checks below, so a null or oversized layer leaves nothing
    // under this fingerprint.
    if (const qsizetype at = indexOf(fingerprint, hash); at >= 0) dropAt(at);
    const qsizetype size = layer.sizeInBytes();
    if (layer.isNull() || size > m_byteBudget || m_capacity <= 0) return;
    while (!m_entries.isEmpty() && (m_entries.size() >= m_capacity || m_bytes + size > m_byteBudget)) dropAt(0);
    m_entries.append({hash, fingerprint, layer});
    m_bytes += size;
}

void ChartLayerStore::release(const QImage& layer)
{
    if (layer.isNull()) return;
    // Copies of a QImage share a cache key until one is modified, so this finds shared pixels, not
    // merely equal ones.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].layer.cacheKey() == layer.cacheKey()) {
            dropAt(i);
            return;
        }
}

void ChartLayerStore::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

}  // namespace pennrook::ui::charts
