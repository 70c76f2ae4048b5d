/*
 * Builds paths inside the program folder: the folder is made absolute and clean once, in the
 * constructor, and each file name is appended after a slash.
 */
#include "data/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace dayloom {

DataFolder::DataFolder(const QString& path) : path_(QDir::cleanPath(QDir(path).absolutePath())) {}

DataFolder DataFolder::ofThisProgram()
{
    return DataFolder(QCoreApplication::applicationDirPath());
}

QString DataFolder::file(const char* name) const
{
    return file(QString::fromUtf8(name));
}

QString DataFolder::file(const QString& name) const
{
    return path_ + QLatin1Char('/') + name;
}

} // namespace dayloom
