#pragma once
// Starting the widget when the user logs on. The registration names the
// program folder's "Dayloom", started with the argument "Dayloom" and the
// program folder as its working directory, whatever the running file is called.

#include <QByteArray>
#include <QString>

namespace dayloom {

// Writes (or writes again) the registration. Throws Error when it cannot be written.
void registerAutostart(const QString& programFolder);

// Removes the registration; having none is no error. Throws Error when an
// existing registration cannot be removed.
void unregisterAutostart();

// Where the registration lives.
QString autostartLocation();

} // namespace dayloom
