// libFuzzer entry point: any bytes as a top-list file, a total text and code-page input.

#include "TopListInvariants.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString failure = vurmalo::checkTopListInvariants(bytes);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "broken rule: %s\n", failure.toUtf8().constData());
        std::abort();
    }
    return 0;
}
