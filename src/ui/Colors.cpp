/*
 * Converts the signed 32-bit colour values of the files to QColor and back. A value with the high
 * bit set names a system colour, looked up by its low byte in the current palette or in fixed
 * defaults. Any other value carries red, green and blue in its three low bytes. storedFromColor
 * never sets the high bit, so a system colour read and written back is stored as the palette's RGB
 * of that moment.
 */
#include "ui/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace dayloom {
namespace {

// Classic desktop defaults for the system colours that have no palette role.
QColor systemColor(int index)
{
    // Without a GUI application, the default QPalette is used.
    const QPalette p = qGuiApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 0: return QColor(200, 200, 200);                          // scroll bar
    case 1: return QColor(0, 0, 0);                                // desktop
    case 2: return p.color(QPalette::Active, QPalette::Highlight); // active caption
    case 3: return QColor(191, 205, 219);                          // inactive caption
    case 4: return p.color(QPalette::Window);                      // menu
    case 5: return p.color(QPalette::Base);                        // window
    case 6: return QColor(100, 100, 100);                          // window frame
    // 7 and 8 both give the window text colour.
    case 7:                                                        // menu text
    case 8: return p.color(QPalette::WindowText);                  // window text
    case 9: return p.color(QPalette::HighlightedText);             // caption text
    case 10: return QColor(180, 180, 180);                         // active border
    case 11: return QColor(244, 247, 252);                         // inactive border
    case 12: return QColor(171, 171, 171);                         // application workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);                   // button face
    case 16: return p.color(QPalette::Dark);                     // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Inactive, QPalette::WindowText);
    case 20: return p.color(QPalette::Light); // button highlight
    case 21: return p.color(QPalette::Shadow);
    case 22: return p.color(QPalette::Midlight);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    // Indices above 24 fall back to window text. Only the low byte counts, so 0x80000108 gives
    // index 8.
    default: return p.color(QPalette::WindowText);
    }
}

} // namespace

QColor colorFromStored(qint32 value)
{
    // -2147483640 (0x80000008) gives systemColor(8). 0x00332211 gives red 0x11, green 0x22 and
    // blue 0x33; the top byte is ignored.
    const quint32 v = quint32(value);
    if (v & 0x80000000u)
        return systemColor(int(v & 0xFFu));
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint32 storedFromColor(const QColor& color)
{
    // toRgb() converts colours held as HSV or another spec. Alpha is dropped, so the result lies
    // in 0..0xFFFFFF.
    const QColor c = color.toRgb();
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

} // namespace dayloom
