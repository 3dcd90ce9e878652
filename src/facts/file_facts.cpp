/*
 * Answers each FactsSource question by passing the path to one reader function. Nothing is kept
 * between calls, so every call reads the file again. Only the SHA-1 receives the cancel flag given
 * at construction.
 */
#include "facts/file_facts.h"

#include "facts/audio_tags.h"
#include "facts/file_times.h"
#include "facts/hashes.h"
#include "facts/image_facts.h"
#include "facts/media_info.h"
#include "facts/pe_version.h"

namespace zarnex {

Timestamp FileFacts::creationTime(const QString& path) {
    return ReadCreationTime(path);
}
Timestamp FileFacts::changeTime(const QString& path) {
    return ReadChangeTime(path);
}
std::optional<Timestamp> FileFacts::captureTime(const QString& path) {
    return ReadCaptureTime(path);
}
DateFields FileFacts::mediaDate(const QString& path) {
    return ReadMediaDate(path);
}
// ReadMediaDates gives both dates, and only the QuickTime creation date is kept here.
Timestamp FileFacts::recordedTime(const QString& path) {
    return ReadMediaDates(path).recorded;
}
AudioTagsResult FileFacts::audioTags(const QString& path, TagSource source, TagFields fields) {
    return ReadAudioTags(path, source, fields);
}
ImageFacts FileFacts::imageFacts(const QString& path, bool wantWidth, bool wantHeight) {
    return ReadImageFacts(path, wantWidth, wantHeight);
}
VideoFacts FileFacts::videoFacts(const QString& path) {
    return ReadVideoFacts(path);
}
// No cancel flag is passed, so a set flag never stops an MD5 taken through this source.
QString FileFacts::md5(const QString& path) {
    return FileMd5Hex(path);
}
QString FileFacts::sha1(const QString& path) {
    return FileSha1Hex(path, m_cancel);
}
FileVersion FileFacts::fileVersion(const QString& path) {
    return ReadFileVersion(path);
}
Timestamp FileFacts::now() {
    return Timestamp::now();
}

} // namespace zarnex
