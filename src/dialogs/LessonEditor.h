#pragma once
// The lesson editor: the lessons of both weeks, six days each, and the two
// week captions, kept in "urok.dat" in the current directory.

#include "data/BellTimes.h"
#include "data/DataFolder.h"
#include "data/LessonTable.h"
#include "dialogs/SkinnedDialog.h"
#include "dialogs/TimetableExchange.h"

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace dayloom {

class LessonEditor : public SkinnedDialog {
    Q_OBJECT

public:
    // `folder` holds the files the dialog edits.
    LessonEditor(const DataFolder& folder, QTimer* widgetTimer, std::function<void()> refresh,
                 QWidget* parent = nullptr);

    // Memo1 .. Memo12 at 1 .. 12; memo(0) does not exist.
    QPlainTextEdit* memo(int number) const { return memos_[size_t(number - 1)]; }

    void load();
    // Writes the lines the student changed here since the load (or the last
    // save); every other line keeps what the file holds now, so a change made
    // to the file meanwhile is not undone. Afterwards the dialog shows what
    // was written. Refuses a day that holds more lines than the file stores.
    void save();
    void copyFirstWeekToSecond();
    // "Import…" (CSES) and "Export…" (CSES or calendar); see TimetableExchange.
    // An import fills the editor and is written by "save", with its bell
    // times, as one change; closing without saving drops it.
    void importTimetable();
    void exportTimetable();
    // What the editor shows now, and an import taken into it.
    TimetableExchange::ShownDays shownDays() const;
    void takeImport(const TimetableExchange::Imported& imported);
    // "Subscription…": the class timetable this folder follows.
    void openSubscription();

    bool hasUnsavedChanges() const override;
    bool saveChanges() override;

protected:
    void buildControls() override;
    void loadOnActivation() override;

private:
    DataFolder data_;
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
    QPushButton* subscriptionButton_ = nullptr;
    // What is followed and when it last changed.
    QLabel* subscriptionState_ = nullptr;
    void showSubscription();

    // The parts of the window: the two week pages with their days and
    // captions, the first page's buttons, the second's subscription.
    void buildWeekTabs();
    // Builds week page `tab` (0 or 1); returns its caption's edit.
    QLineEdit* buildWeekPage(int tab);
    void buildDayMemos(QWidget* sheet, int tab);
    void buildFirstPageButtons();
    void buildSubscriptionRow();

    // The lesson lines of memo n (1 .. 12) padded to the lines a day
    // stores; throws when the memo holds more than that.
    QStringList lessonLinesOf(int number) const;
    // Takes what the controls show now as unchanged, and `onDisk` as the
    // file's lines they stand for (none for a line the file did not have).
    void rememberShown(const LessonTable* onDisk);

    std::array<QPlainTextEdit*, 12> memos_{};
    // The bell times of an import taken into the editor and not saved yet,
    // and the file's name for the history.
    std::optional<BellTimes> importedTimes_;
    QString importedFrom_;
    LessonTable loaded_;

    // Per file line (0 .. 63): what the controls showed for it at the last
    // load or save, and what the file held then (the blocks' fifth lines too).
    std::array<QString, 64> shown_{};
    std::array<std::optional<QString>, 64> base_{};
};

} // namespace dayloom
