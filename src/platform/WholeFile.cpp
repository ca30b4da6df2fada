#include "platform/WholeFile.h"

#include <QtCore/QFile>

#include <sys/mman.h>

#include <utility>

namespace pennrook::platform {

namespace {

// Below this a file is read into ordinary storage: the heap's own pages serve it as well.
constexpr qsizetype kHugePage = qsizetype(2) << 20;

// Reads into `buffer` from `filled` up to `capacity`; answers the new fill, or -1 on a read error.
qsizetype readInto(QFile& file, char* buffer, qsizetype filled, qsizetype capacity)
{
    while (filled < capacity) {
        const qint64 n = file.read(buffer + filled, capacity - filled);
        if (n < 0) return -1;
        if (n == 0) break;
        filled += qsizetype(n);
    }
    return filled;
}

}  // namespace

std::optional<WholeFile> WholeFile::read(const QString& path, qsizetype limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qsizetype expected = qsizetype(qBound<qint64>(0, file.size(), limit));
    WholeFile whole;

    if (expected >= kHugePage) {
        // Room for the file as it is now, rounded up to whole huge pages; a file that grew meanwhile
        // goes on in ordinary storage below.
        const qsizetype capacity = (expected + kHugePage - 1) / kHugePage * kHugePage;
        void* region = ::mmap(nullptr, size_t(capacity), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            ::madvise(region, size_t(capacity), MADV_HUGEPAGE);  // advice only: without it, small pages
#endif
            whole.m_mapped = static_cast<char*>(region);
            whole.m_mappedCapacity = capacity;
            const qsizetype filled = readInto(file, whole.m_mapped, 0, qMin(capacity, limit));
            if (filled < 0) return std::nullopt;
            whole.m_size = filled;
            if (filled < qMin(capacity, limit) || file.atEnd()) return whole;
            // It grew past the room made for it: on in ordinary storage.
            whole.m_small = whole.owned();
            whole.release();
            whole.m_size = whole.m_small.size();
        }
    }

    if (whole.m_small.isEmpty()) whole.m_small = QByteArray(expected, Qt::Uninitialized);
    qsizetype filled = whole.m_size;
    while (filled < limit) {
        if (filled == whole.m_small.size()) {
            if (file.atEnd()) break;
            whole.m_small.resize(qMin(limit, whole.m_small.size() + 65536));
        }
        filled = readInto(file, whole.m_small.data(), filled, whole.m_small.size());
        if (filled < 0) return std::nullopt;
        if (filled < whole.m_small.size()) break;
    }
    whole.m_small.truncate(filled);
    whole.m_size = filled;
    return whole;
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : m_small(std::move(other.m_small)),
      m_mapped(std::exchange(other.m_mapped, nullptr)),
      m_mappedCapacity(std::exchange(other.m_mappedCapacity, 0)),
      m_size(std::exchange(other.m_size, 0))
{
}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept
{
    if (this != &other) {
        release();
        m_small = std::move(other.m_small);
        m_mapped = std::exchange(other.m_mapped, nullptr);
        m_mappedCapacity = std::exchange(other.m_mappedCapacity, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

WholeFile::~WholeFile() { release(); }

void WholeFile::release()
{
    if (m_mapped) ::munmap(m_mapped, size_t(m_mappedCapacity));
    m_mapped = nullptr;
    m_mappedCapacity = 0;
}

QByteArray WholeFile::bytes() const
{
    if (m_mapped) return QByteArray::fromRawData(m_mapped, m_size);
    return m_small;
}

}  // namespace pennrook::platform
