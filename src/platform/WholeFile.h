#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace pennrook::platform {

// A file's bytes in one go, for a large file read once and dropped soon after (a cache file at
// start-up). A large file is mapped read-only rather than copied: a fresh process pays for every
// page of its own memory it touches the first time, while the file's pages are already in the
// system's file cache. The file must be replaced by renaming a new one over it, never rewritten in
// place, while a reader holds it. Move-only; its bytes are valid while it lives.
class WholeFile {
public:
    // Up to `limit` bytes of the file (a small file that grew while it was read is read on to the
    // limit); none when it cannot be opened or read.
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
    char* m_mapped = nullptr;  // a large file, mapped
    qsizetype m_mappedCapacity = 0;
    qsizetype m_size = 0;
};

}  // namespace pennrook::platform
