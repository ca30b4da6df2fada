#pragma once

// The members of a JSON object that the record read from it does not know: what a newer version of
// the app wrote. They are kept as their text, in the order read, and written back after the
// record's own members, so that opening, editing and saving a document never strips what this
// version cannot read.
//
// A record that keeps them names a member `unknownMembers` of this type; its table reads and writes
// it (platform/JsonFields.h). The value is one pointer, null while there is nothing to keep (every
// document this version wrote), so records pay a word and a null test for it.
//
// A document of a newer version has such members in nearly every record, tens of thousands read at
// once on several threads: each text is placed in a block of storage its thread fills one text after
// the other, so that reading a record allocates nothing of its own and releasing one frees nothing
// until its whole block is unused. Texts are never changed once placed, so values share them freely.

#include <QtCore/QAtomicInt>
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pennrook::platform {

class JsonReader;
class JsonWriter;

class UnknownMembers {
    // One block of texts, freed once no value holds a text in it and its thread fills it no more.
    struct Block {
        QAtomicInt ref;
        qsizetype capacity = 0;
        qsizetype used = 0;
    };
    // The members as a writer puts them in an object, keys escaped, commas between them: one
    // piece to keep, compare and write for a record, whatever it holds. Its bytes follow it in its
    // block.
    struct Data {
        Block* block;
        qsizetype size;
        QByteArrayView written() const { return {reinterpret_cast<const char*>(this + 1), size}; }
    };

public:
    struct Member {
        QByteArray key;   // UTF-8, as read
        QByteArray json;  // the value's compact JSON text
        bool operator==(const Member&) const = default;
    };

    UnknownMembers() = default;
    UnknownMembers(const UnknownMembers& other) : m_d(other.m_d)
    {
        if (m_d) m_d->block->ref.ref();
    }
    UnknownMembers(UnknownMembers&& other) noexcept : m_d(std::exchange(other.m_d, nullptr)) {}
    UnknownMembers& operator=(const UnknownMembers& other)
    {
        UnknownMembers copy(other);
        std::swap(m_d, copy.m_d);
        return *this;
    }
    UnknownMembers& operator=(UnknownMembers&& other) noexcept
    {
        std::swap(m_d, other.m_d);
        return *this;
    }
    ~UnknownMembers()
    {
        if (m_d) release(m_d);
    }

    bool isEmpty() const { return !m_d; }
    // The kept members, read from their text (what merges and the document's check need; a record's
    // reading and writing never do).
    std::vector<Member> members() const;
    // The value of `key`, or none.
    std::optional<QByteArray> find(std::string_view key) const;

    // Builds the kept members one at a time (each key once, as read).
    void append(QByteArray key, QByteArray json);
    // The same for many, placed once they are all there.
    class Builder {
    public:
        void append(QByteArrayView key, QByteArrayView json) { appendMember(m_written, key, json); }
        UnknownMembers done() const { return fromWritten(m_written); }

    private:
        QByteArray m_written;
    };
    // The members as `JsonWriter::writtenMembers` takes them ("k":v,... as a writer wrote them, each
    // key once), as a reader of a record makes them in one piece; empty for none. The text is copied.
    static UnknownMembers fromWritten(QByteArrayView written);
    // The member `key` set to `json`, or left out when `json` is null; its place kept, a new one last.
    UnknownMembers with(std::string_view key, const QByteArray* json) const;

    // Writes each kept member as a member of the object `writer` is in (inline: nearly every
    // record has none, and tens of thousands are written at a time).
    void write(JsonWriter& writer) const
    {
        if (m_d) writeMembers(writer);
    }
    // The kept members as one JSON object, and back (a delta of the document carries them so).
    QByteArray toObjectText() const;
    static UnknownMembers fromObject(const JsonReader& object);

    // Three sides' members merged key by key: a member one side changed, added or removed takes that
    // side's; both changing one takes `theirs`, since these are a newer version's figures that no
    // user of this version edits.
    static UnknownMembers merged(const UnknownMembers& base, const UnknownMembers& mine, const UnknownMembers& theirs);

    friend bool operator==(const UnknownMembers& a, const UnknownMembers& b)
    {
        return a.m_d == b.m_d || (a.m_d && b.m_d && a.m_d->written() == b.m_d->written());
    }

private:
    struct Blocks;  // the block each thread fills

    void writeMembers(JsonWriter& writer) const;
    static void release(const Data* d);
    // `written` with the member `key` (UTF-8 as read) of the value `json` after it.
    static void appendMember(QByteArray& written, QByteArrayView key, QByteArrayView json);

    const Data* m_d = nullptr;
};

}  // namespace pennrook::platform
