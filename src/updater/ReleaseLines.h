#pragma once
// The pieces of ver.txt that the checking and the signing side both spell:
// line prefixes, the signed messages and strict base64. Internal to the
// release code.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

#include <cstddef>

namespace dayloom::release::lines {

inline const QByteArray kHashPrefix = QByteArrayLiteral("sha256 ");
inline const QByteArray kSignaturePrefix = QByteArrayLiteral("ed25519 ");
inline const QByteArray kSerialPrefix = QByteArrayLiteral("serial ");
inline const QByteArray kExpiresPrefix = QByteArrayLiteral("expires ");

// libsodium initialised, once per process.
bool sodiumReady();

// Standard base64 with padding, nothing else around it.
QByteArray toBase64(const QByteArray& bytes);

// Strict decoding: standard alphabet, padding required, no blanks; empty on
// any fault or when the result is not exactly `size` bytes.
QByteArray fromBase64(QByteArrayView text, size_t size);

// What the first signature covers: line 1, a line feed, the hash.
QByteArray signedMessage(const QByteArray& version, const QByteArray& hashHex);

// Lines 1 to 5 as the second signature covers them.
QByteArray signedLines(const QByteArray& version, const QByteArray& hashHex, const QByteArray& firstSignatureBase64,
                       qint64 serial, QDate expires);

} // namespace dayloom::release::lines
