// libFuzzer target: the update information file comes from a server; its
// reader and the verdict must take any bytes without crashing, hanging or
// reading out of bounds.
#include "update/update_info.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Behind a marker line too, so that the version, size and digest lines are reached.
    for (const QByteArray& input : {bytes, QByteArray("[ZarnexUpdate]\n") + bytes}) {
        const zarnex::UpdateInfo info = zarnex::ParseUpdateInfo(input);
        for (const char16_t* running : {u"1.234", u"", u"9.999"})
            (void)zarnex::EvaluateUpdate(info, QString::fromUtf16(running));
        (void)zarnex::VersionNumber(info.netVersion);
    }
    return 0;
}
