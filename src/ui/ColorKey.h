#pragma once
// Colour-keyed windows: every pixel of the key colour is see-through and lets
// clicks through to what lies below, with or without a compositor.

#include <QColor>

#include <functional>

class QWidget;

namespace dayloom {

// Renders the window and takes every pixel that is not the key colour as its
// shape. Call after a change of content or size, never from paintEvent
// (grab() paints again).
void applyColorKeyShape(QWidget* window, const QColor& key);

// Whole-window opacity, 0 invisible .. 255 opaque; sent to the window system at once.
void setOpacity255(QWidget* window, int value);

// The fade-out of a closing window: opacity 254 down to 0 with no pause
// between steps; atLevelTwo runs when the level reaches 2 (where the close is
// asked for).
void fadeOut(QWidget* window, const std::function<void()>& atLevelTwo);

} // namespace dayloom
