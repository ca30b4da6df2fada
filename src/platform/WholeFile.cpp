#include "platform/WholeFile.h"

#include <QtCore/QFile>

#include <sys/mman.h>

#include <utility>

namespace pennrook::platform {

namespace {

// From this size on a file is mapped rather than read: below it, the heap's own pages serve as well.
constexpr qsizetype kMapFrom = qsizetype(2) << 20;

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

    if (expected >= kMapFrom && file.handle() >= 0) {
        // The file as it is now, mapped read-only from the system's file cache: its pages are there
        // already (the file was written or read lately), so a fresh process touches no new memory for
        // them. Memory read into instead is new to the process, a page fault per page, and on a
        // virtual machine that made reading a 16 MB cache ten times slower than mapping it. The
        // mapping keeps the bytes it was made with when the file is replaced by a rename, which is
        // how every writer of these files replaces them.
        void* region = ::mmap(nullptr, size_t(expected), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.handle(), 0);
        if (region != MAP_FAILED) {
            whole.m_mapped = static_cast<char*>(region);
            whole.m_mappedCapacity = expected;
            whole.m_size = expected;
            return whole;
        }
    }

    whole.m_small = QByteArray(expected, Qt::Uninitialized);
    qsizetype filled = 0;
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
