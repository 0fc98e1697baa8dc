#pragma once
// Where a file's bytes come from: a path, bytes in memory, or a reader of the
// caller's own (a mapped file, an object store's cache). A source is read on
// demand, never copied whole, and shared by every object made from it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brellix/Export.h"

namespace brellix::api {

namespace detail {
struct SourceData;
struct Access;
}  // namespace detail

// Bytes the caller keeps its own way. The library calls it from one thread
// at a time for each source.
class BRELLIX_API Reader {
public:
    virtual ~Reader();

    // The size in bytes, as it was when the reader was made.
    virtual uint64_t size() const = 0;
    // Copies up to n bytes from position pos into out and returns how many it
    // copied: fewer only at the end of the bytes or on a read error.
    virtual std::size_t readAt(uint64_t pos, void* out, std::size_t n) = 0;
    // The n bytes at pos where the reader holds them in memory, valid until
    // its next call; null (the default) when readAt must copy them.
    virtual const uint8_t* peek(uint64_t pos, std::size_t n);
    // True once the bytes turned out fewer than size() said (another program
    // cut the file while it was read); false by default.
    virtual bool shrank() const;
};

class BRELLIX_API Source {
public:
    // A regular file, opened for reading at once and read as it is asked for.
    // Throws Error: not-found for a path that names nothing, unreadable for
    // one the system refuses, folder for a folder, not-regular for a FIFO, a
    // device or a socket (never opened for reading).
    static Source fromPath(const std::string& path);
    // Bytes held in memory: moved in, or copied from data.
    static Source fromBytes(std::vector<uint8_t> bytes);
    static Source fromBytes(const void* data, std::size_t size);
    // The caller's reader, under a name its facts are given with ("file").
    static Source fromReader(std::shared_ptr<Reader> reader, std::string name = {});

    // The path, or the name given; empty for bytes.
    const std::string& name() const;
    // The size in bytes when the source was made.
    uint64_t size() const;
    // True once the file gave fewer bytes than it held when it was opened.
    bool shrank() const;

private:
    explicit Source(std::shared_ptr<detail::SourceData> data);
    std::shared_ptr<detail::SourceData> data_;
    friend struct detail::Access;
};

}  // namespace brellix::api
