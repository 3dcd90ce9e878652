#pragma once

#include <QString>

namespace zarnex {

// The program's version as major.minor.release.build.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

// The version this program was built as (the one version number in CMake).
ProgramVersion ThisProgramVersion();

// Major, a point, then minor, release and build with nothing between them:
// 3.0.0.1 gives "3.001".
QString VersionText(const ProgramVersion& v);

// Rich text of the version label on the main menu page.
QString VersionLabelHtml(const ProgramVersion& v);

} // namespace zarnex
