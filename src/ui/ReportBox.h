#pragma once
// The box that shows the error reporter's reports (MessageBox::Kind::Error).
// It opens once control is back in the event loop and does not block. There
// is one at a time: a report that comes while it stands (or is about to
// open) joins it, and one that says what the box says already adds nothing.
// The red icon once any report in it is a failure; notes alone get the
// information icon.

#include <QString>

namespace dayloom {

class ReportBox {
public:
    static void add(const QString& text, bool error);
};

} // namespace dayloom
