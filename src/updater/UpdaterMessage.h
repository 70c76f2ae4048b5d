#pragma once
// Every message the updater gives the user: a modal box centred on the screen,
// captioned with the application title, with one OK button. The step that
// shows it waits until the box is closed.

#include <QString>

#include <functional>

namespace dayloom::updater {

void showMessage(const QString& text);

// Tests replace the box with a sink; an empty sink restores the box.
using MessageSink = std::function<void(const QString& text)>;
void setMessageSinkForTests(MessageSink sink);

} // namespace dayloom::updater
