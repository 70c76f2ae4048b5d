#pragma once
// Writes a folder as a RAR5 archive for publishing a release: every file,
// sub-folder and symbolic link below it, data stored as is with its CRC32,
// Unix modes, modification times (seconds) and UTF-8 names. The updater's
// walk, libarchive and bsdtar read it back to the same bytes.

#include <QString>
#include <QStringList>

namespace dayloom::archive {

// Packs folder into a new archive at archivePath; never replaces an existing
// file there. Nothing is left at archivePath on failure. Returns false with
// the reason in *error; *entries (when given) counts the entries written.
// The student's files (files::kStudentFiles) at the top of folder belong to
// whoever's copy the folder is, never to a release: they are left out, and
// their names go to *leftOut (when given).
bool packFolder(const QString& folder, const QString& archivePath, QString* error, int* entries = nullptr,
                QStringList* leftOut = nullptr);

} // namespace dayloom::archive
