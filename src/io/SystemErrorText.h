#pragma once
// The system's reason for a failed file operation in the interface language.
// The C library's own texts (strerror) come in English under the C locale,
// which the programs' Russian interface runs under; every reason an install
// can meet is said here, through the translations.

#include <QString>

namespace dayloom::updater {

QString systemErrorText(int error);

} // namespace dayloom::updater
