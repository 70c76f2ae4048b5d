#pragma once
// The about box: the application's title, its version and a credit line.
// It leaves the widget's refresh alone.

#include "dialogs/SkinnedDialog.h"

namespace dayloom {

class AboutBox : public SkinnedDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    void buildControls() override;
};

} // namespace dayloom
