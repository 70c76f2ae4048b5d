#pragma once
// How the updater reads versions and where it keeps its files. Pure: no
// window, no network.
//
// The installed version is the first line of "ver.v" in the current directory;
// the latest is the first line of the downloaded "ver.txt". Both are compared
// as bytes, whole: there is no ordering of versions, so any difference (a lower
// or an empty latest version too) recommends an update.

#include <QByteArray>
#include <QString>

namespace dayloom::version {

inline constexpr const char* kVersionFile = "ver.txt";
inline constexpr const char* kArchiveFile = "day.rar";
inline constexpr const char* kUnpackFolder = "rar/unpack";

bool updateRecommended(QByteArrayView installed, QByteArrayView latest);

// The folder of the running program file, ending in "/": "/opt/dl/upgrade"
// gives "/opt/dl/", a program in the root folder gives "/".
QString updaterFolderOf(const QString& programFilePath);

// The first line of the file (dayloom::release::firstLine), reading no further
// than the line's end. Throws InOutError when the file cannot be opened or read.
QByteArray readFirstLine(const QString& path);

// The whole file. Throws InOutError when it cannot be opened or read.
QByteArray readWholeFile(const QString& path);

} // namespace dayloom::version
