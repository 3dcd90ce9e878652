#pragma once

#include <QString>
#include <QStringView>

namespace zarnex {

// Umlauts and accents spelled out for systems that mangle them: ä ö ü as
// ae oe ue (Ä Ö Ü as Ae Oe Ue), ß as ss, the letters that have no accent to
// drop by their usual spelling (æ ae, ø o, ł l, þ th, ...), and every other
// Latin letter without its accents (é e, ñ n, ř r). Letters of other scripts
// keep theirs.
QString TransliterateLatin(QStringView text);

} // namespace zarnex
