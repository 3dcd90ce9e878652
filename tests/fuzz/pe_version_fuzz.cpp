// libFuzzer target: the PE version reader takes any bytes without crashing,
// hanging or reading out of bounds.
#include "facts/pe_version.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)zarnex::ParsePeVersion(QByteArrayView(data, qsizetype(size)));
    return 0;
}
