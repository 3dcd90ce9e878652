// libFuzzer target: the update information file comes from a server; its
// reader, the verdict and the signature check of what it names must take any
// bytes without crashing, hanging or reading out of bounds.
#include "update/installer_signature.h"
#include "update/update_info.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A fixed key: any signature the input carries is checked against it
    // (and against a key of the wrong size) over the input itself.
    static const QList<QByteArray> keys{QByteArray(32, '\x11'), QByteArray(31, '\x22')};
    // Behind a marker line, and behind the version and size lines too, so
    // that the digest and signature lines are reached.
    for (const QByteArray& input :
         {bytes, QByteArray("[ZarnexUpdate]\n") + bytes,
          QByteArray("[ZarnexUpdate]\nVersion=1.240\nSize=1\n") + bytes}) {
        const zarnex::UpdateInfo info = zarnex::ParseUpdateInfo(input);
        for (const char16_t* running : {u"1.234", u"", u"9.999"})
            (void)zarnex::EvaluateUpdate(info, QString::fromUtf16(running));
        (void)zarnex::VersionNumber(info.netVersion);
        (void)zarnex::SignedByAnyKey(input, info.signatures, keys);
    }
    return 0;
}
