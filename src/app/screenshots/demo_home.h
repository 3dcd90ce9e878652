#pragma once

#include <QString>

namespace zarnex {

// The tidy home folder the pictures of the manual are taken in: holiday
// photos that carry the time they were taken, an album of tagged MP3 files
// and a few documents, under fixed names in the language of the pictures, so
// that a picture taken again of an unchanged page is the same file.
struct DemoHome {
    QString home;    // the home folder itself
    QString holiday; // photos with EXIF capture times (one scan without)
    QString album;   // MP3 files with ID3 tags
    QString documents;
};

// The names of the folders for a language ("de" or anything else: English).
DemoHome DemoHomeFor(const QString& language);

// Makes the demo home anew: whatever an earlier picture renamed is gone.
// False when it could not be written.
bool MakeDemoHome(const DemoHome& demo);

} // namespace zarnex
