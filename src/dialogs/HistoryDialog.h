#pragma once
// "History of changes" from the tray: every change of the student's files,
// newest first (its number, time, what made it and the files), and the way
// back: "Restore" puts the files of the chosen change back as they were
// before it. A restore is a change of its own, listed at the top, so it can
// be undone the same way; the dialog never asks, nothing is ever lost.

#include "data/DataFolder.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace dayloom {

class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    // `restored` runs after each restore (the widget refreshes; the other
    // dialogs hear of the files that changed).
    HistoryDialog(const DataFolder& folder, std::function<void(const QStringList& files)> restored,
                  QWidget* parent = nullptr);

    // Reads the history again.
    void load();
    // Restores the chosen change; false (and a message) when it could not.
    bool restoreChosen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DataFolder folder_;
    std::function<void(const QStringList&)> restored_;
    QLabel* intro_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
};

} // namespace dayloom
