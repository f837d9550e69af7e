/*
 * Draws 16 random bytes, sets the version and variant bits, and returns them as a QUuid or as 32
 * hex digits.
 */
#include "platform/adsi/embedded/Guids.h"

#include <QRandomGenerator>
#include <array>
#include <cstring>

namespace platform::embedded {

namespace {

std::array<unsigned char, 16> randomUuidBytes() {
    // The generator fills 32-bit words, so four are drawn and their 16 bytes copied out.
    std::array<quint32, 4> words;
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    std::array<unsigned char, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4: random
    bytes[8] = (bytes[8] & 0x3f) | 0x80;  // the RFC 4122 variant
    return bytes;
}

}  // namespace

QUuid newRandomUuid() {
    const std::array<unsigned char, 16> bytes = randomUuidBytes();
    return QUuid::fromRfc4122(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

std::string newRandomUuidHex() {
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (unsigned char b : randomUuidBytes()) {
        // The high half goes first, so 0x4f gives "4f", the order in which toRfc4122() would print
        // in hexadecimal.
        hex += kHex[b >> 4];
        hex += kHex[b & 0xf];
    }
    return hex;
}

}  // namespace platform::embedded
