#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtGui/QImage>

#include <optional>

namespace pennrook::ui::charts {

// Drawn base layers of charts, kept by the fingerprint of what they were drawn from and shared by
// every chart view: a page made again after a change it does not show draws the same charts as the
// page it replaces, and takes their pixels instead of rasterising them again. The store holds at
// most `capacity` layers and `byteBudget` bytes of pixels; past either it lets the layer used
// longest ago go. The shared store is the painting thread's own.
class ChartLayerStore {
public:
    ChartLayerStore(qsizetype byteBudget, int capacity);

    static ChartLayerStore& shared();

    // The layer kept for `fingerprint`, now the one used last; none when there is none.
    std::optional<QImage> find(const QByteArray& fingerprint);
    // Keeps `layer` for `fingerprint` (in place of one kept before for it). A layer larger than the
    // whole budget is not kept.
    void keep(const QByteArray& fingerprint, const QImage& layer);
    // Lets go of the layer holding the pixels of `layer`, if any: a view about to draw its next
    // base then draws over its own pixels instead of new ones.
    void release(const QImage& layer);
    void clear();

    int count() const { return int(m_entries.size()); }
    qsizetype bytes() const { return m_bytes; }
    qsizetype byteBudget() const { return m_byteBudget; }
    int capacity() const { return m_capacity; }

private:
    struct Entry {
        size_t hash = 0;
        QByteArray fingerprint;
        QImage layer;
    };
    qsizetype indexOf(const QByteArray& fingerprint, size_t hash) const;
    void dropAt(qsizetype index);

    qsizetype m_byteBudget;
    int m_capacity;
    qsizetype m_bytes = 0;
    QList<Entry> m_entries;  // the one used last at the end
};

}  // namespace pennrook::ui::charts
