#pragma once
// Small helpers for tests that work on real files in a temporary folder.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace dayloom::test {

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The superuser passes every permission check, so refusals cannot be shown.
inline bool permissionsEnforced() { return ::geteuid() != 0; }

} // namespace dayloom::test
