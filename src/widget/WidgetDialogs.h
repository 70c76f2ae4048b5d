#pragma once
// The four dialogs of the widget program: created hidden, after the widget and
// in this order (settings, about box, mood mark editor, lesson editor), kept
// for the life of the program and handed to the widget. The settings dialog
// and the two editors pause the widget's refresh while they are open and run
// one refresh when they close; the about box does neither.
//
// Header only, so the widget library itself stays free of the dialogs.

#include "TForm1.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"

#include <functional>

namespace dayloom {

class WidgetDialogs {
public:
    explicit WidgetDialogs(TForm1& widget)
        : settings(widget.Timer1, refreshOf(widget)), moodEditor(widget.Timer1, refreshOf(widget)),
          lessonEditor(widget.Timer1, refreshOf(widget)), widget_(widget)
    {
        widget.setDialogs(&settings, &about, &moodEditor, &lessonEditor);
    }
    ~WidgetDialogs() { widget_.setDialogs(nullptr, nullptr, nullptr, nullptr); }
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

    // Members are made in this order.
    TForm2 settings;
    TForm3 about;
    TForm4 moodEditor;
    TForm5 lessonEditor;

private:
    static std::function<void()> refreshOf(TForm1& widget)
    {
        return [&widget] { widget.Timer1Timer(); };
    }

    TForm1& widget_;
};

} // namespace dayloom
