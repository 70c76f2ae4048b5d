#pragma once
// The lesson editor: the lessons of both weeks, six days each, and the two
// week captions, kept in "urok.dat" in the current directory.

#include "data/LessonTable.h"
#include "dialogs/SkinnedDialog.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace dayloom {

class LessonEditor : public SkinnedDialog {
    Q_OBJECT

public:
    LessonEditor(QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent = nullptr);

    // Memo1 .. Memo12 at 1 .. 12; memo(0) does not exist.
    QPlainTextEdit* memo(int number) const { return memos_[size_t(number - 1)]; }
    // The table as the last load read it; empty after a failed read.
    const LessonTable& loadedTable() const { return loaded_; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr; // save
    QPushButton* Button2 = nullptr; // load
    QPushButton* Button3 = nullptr; // 1 To 2

    void Button2Click(); // load
    void Button1Click(); // save
    void Button3Click(); // copy week 1 to week 2

protected:
    void buildControls() override;
    void loadOnActivation() override;

private:
    std::array<QPlainTextEdit*, 12> memos_{};
    LessonTable loaded_;
};

} // namespace dayloom
