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

    void load();
    void save();
    void copyFirstWeekToSecond();
    // "Импорт…" (CSES) and "Экспорт…" (CSES or calendar); see TimetableExchange.
    void importTimetable();
    void exportTimetable();

protected:
    void buildControls() override;
    void loadOnActivation() override;

private:
    QTabWidget* weekTabs_ = nullptr;
    QWidget* firstWeekTab_ = nullptr;
    QWidget* secondWeekTab_ = nullptr;
    QLineEdit* firstWeekCaptionEdit_ = nullptr;
    QLineEdit* secondWeekCaptionEdit_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;

    std::array<QPlainTextEdit*, 12> memos_{};
    LessonTable loaded_;
};

} // namespace dayloom
