#pragma once
// The manifest of an install: every program file and folder the last
// install put into the program folder, so that the next one can take away
// what the new release no longer has. It lives in the program folder as
// ".dayloom.manifest" and is installed with the release, in the same
// commit of the journal (a kill leaves the old release with its manifest or
// the new one with its own). The release script writes it into the folder a
// student downloads, which is the first install.
//
//   dayloom-install-manifest 1
//   F <file>        a file or link of the release
//   D <folder>      a folder of the release
//
// Paths are relative to the program folder, percent-encoded as in the
// journal. A manifest that breaks the form counts as none: nothing is taken
// away on its word.

#include "archive/ArchiveWalk.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

namespace dayloom::updater::manifest {

inline constexpr const char* kManifestFile = ".dayloom.manifest";
inline constexpr qint64 kMaxManifestBytes = 4 * 1024 * 1024;

struct Manifest {
    QSet<QString> files;
    QSet<QString> folders;
};

// The manifest of a release from its entries: every file and link, every
// folder (named or on the way), leaving out the student's names.
Manifest manifestOf(const std::vector<archive::EntryInfo>& entries);

QByteArray serialize(const Manifest& manifest);

// Reads the form; ok is false when it is broken.
struct Parsed {
    bool ok = false;
    Manifest manifest;
};
Parsed parse(const QByteArray& bytes);

// The manifest in the folder: never through a link, never blocking, never
// more than kMaxManifestBytes. Not ok when there is none or it is broken.
Parsed readManifest(int folderFd);

} // namespace dayloom::updater::manifest
