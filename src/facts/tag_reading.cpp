/*
 * Reading tags through TagLib goes through one function, handed out by the module's single entry
 * point. It wraps the open file and any bytes already read in a TagLibStream, passes that stream
 * to ReadTagLibTags, and reports whether any read on the stream failed.
 */
#include "facts/tag_reading.h"

#include "facts/taglib_stream.h"
#include "facts/taglib_tags.h"

#include <new>

namespace zarnex {
namespace {

std::optional<AudioTags> Read(const RegularFile& file, const QByteArray& name, qint64 start,
                              QByteArrayView front, QByteArrayView back, TagFields fields,
                              bool& readFailed) {
    TagLibStream stream(file, name, start, front, back);
    std::optional<AudioTags> tags;
    try {
        // A tag whose size fields ask for more memory than is available makes TagLib throw. That
        // case gives an empty AudioTags, not nullopt, so the file still counts as a known type
        // without tag values.
        tags = ReadTagLibTags(stream, fields);
    } catch (const std::bad_alloc&) {
        tags = AudioTags();
    }
    // This is read after the try block, so it is reported even when allocation failed part way.
    readFailed = stream.readFailed();
    return tags;
}

} // namespace
} // namespace zarnex

const zarnex::TagReading* zarnex_tag_reading() {
    // This function-local static is built once, so the returned pointer stays valid for the rest
    // of the program.
    static const zarnex::TagReading reading{&zarnex::Read};
    return &reading;
}
