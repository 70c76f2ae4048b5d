#pragma once
// Colours as the files store them: a signed 32-bit value. A chosen colour is
// 0x00BBGGRR (red in the low byte); a system colour is 0x80000000 | index
// (8 window text, 15 button face, 0 scroll bar, 10 active border, ...), shown
// with the matching colour of the current palette.

#include <QColor>

namespace dayloom {

inline constexpr qint32 kWindowTextColor = qint32(0x80000008); // -2147483640
inline constexpr qint32 kButtonFaceColor = qint32(0x8000000F);
inline constexpr qint32 kScrollBarColor = qint32(0x80000000);
inline constexpr qint32 kActiveBorderColor = qint32(0x8000000A);

QColor colorFromStored(qint32 value);
// A colour the user chose, in the stored form (always non-negative).
qint32 storedFromColor(const QColor& color);

} // namespace dayloom
