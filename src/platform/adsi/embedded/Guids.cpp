#include "platform/adsi/embedded/Guids.h"

#include <QRandomGenerator>
#include <array>

namespace platform::embedded {

QUuid newRandomUuid() {
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), 16);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
    return QUuid::fromRfc4122(bytes);
}

}  // namespace platform::embedded
