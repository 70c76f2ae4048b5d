#pragma once
// The about box: the application's title, its version and a credit line.
// It leaves the widget's refresh alone.

#include "dialogs/SkinnedDialog.h"

namespace dayloom {

class AboutBox : public SkinnedDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

protected:
    void buildControls() override;

private:
    QLabel* titleLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* creditLabel_ = nullptr;
};

} // namespace dayloom
