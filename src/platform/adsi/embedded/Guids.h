#pragma once
// GUIDs for new objects: random (version 4) UUIDs drawn from the seeded generator. The
// system's own source of randomness is a slow call on some machines, and a network of
// 100,000 objects needs two GUIDs for each.
#include <QUuid>
#include <string>

namespace platform::embedded {

QUuid newRandomUuid();
// The 16 bytes of a new one (in the order of newRandomUuid().toRfc4122()), in lower-case
// hexadecimal.
std::string newRandomUuidHex();

}  // namespace platform::embedded
