#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace pennrook::platform {

// A file's bytes read in one go, for a large file read once and dropped soon after (a cache file at
// start-up). A large read goes into fresh memory of its own, advised for huge pages where the system
// offers them: a fresh process pays for every page it touches the first time, and one huge page
// costs about what one small page does. Move-only; its bytes are valid while it lives.
class WholeFile {
public:
    // Up to `limit` bytes of the file (a file that grew while it was read is read on to the limit);
    // none when it cannot be opened or read.
    static std::optional<WholeFile> read(const QString& path, qsizetype limit);

    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&& other) noexcept;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    // A view of the bytes without a copy: it must not outlive this object. `owned` copies them.
    QByteArray bytes() const;
    QByteArray owned() const { return QByteArray(bytes().constData(), size()); }
    qsizetype size() const { return m_size; }

private:
    WholeFile() = default;
    void release();

    QByteArray m_small;  // a small file, in ordinary storage
    char* m_mapped = nullptr;
    qsizetype m_mappedCapacity = 0;
    qsizetype m_size = 0;
};

}  // namespace pennrook::platform
