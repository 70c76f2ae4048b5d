/*
 * Lists the change history of a data folder in four columns and restores a chosen change. Every
 * show reads the history again through load, which keeps the selection by change number; that
 * number is stored as the first column's user data. restoreChosen looks the number up in a fresh
 * read, restores it, reloads the list, reports which change undoes the restore and passes the
 * restored files to the owner's callback.
 */
#include "dialogs/HistoryDialog.h"

#include "data/ChangeHistory.h"
#include "i18n/Translations.h"
#include "io/Errors.h"
#include "ui/ErrorReporter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dayloom {

namespace {

// Indexes in the order of the header labels set in the constructor.
enum Column { NumberColumn, TimeColumn, CauseColumn, FilesColumn };

// One form per language, as the school year's lists show dates.
QString shownTime(const QDateTime& time)
{
    // English uses a US English locale with abbreviated month names; every other language gets the
    // numeric day.month.year form.
    if (i18n::currentLanguage() == i18n::Language::English)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("d MMM yyyy, HH:mm"));
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

HistoryDialog::HistoryDialog(const DataFolder& folder, std::function<void(const QStringList&)> restored,
                             QWidget* parent)
    : QDialog(parent), folder_(folder), restored_(std::move(restored))
{
    setObjectName(QStringLiteral("historyDialog"));
    setWindowTitle(tr("History of changes"));
    auto* layout = new QVBoxLayout(this);

    intro_ = new QLabel(this);
    intro_->setObjectName(QStringLiteral("historyIntro"));
    intro_->setWordWrap(true);
    intro_->setText(tr("Every save keeps your files as they were before it, for the last %1 changes, in the "
                       "folder “history” of the program folder. Choose a change and press “Restore” to put its "
                       "files back as they were before it. A restore is a change too: it can be undone the same "
                       "way.")
                        .arg(kHistoryLength));
    layout->addWidget(intro_);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("historyList"));
    list_->setAccessibleName(tr("Changes, newest first"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({tr("No."), tr("Time"), tr("What"), tr("Files")});
    // What made the change takes the room left; the rest fit their texts.
    list_->header()->setStretchLastSection(false);
    // Every section is set to fit its contents first; the next call then overrides the cause
    // column alone, so the two must stay in this order.
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(CauseColumn, QHeaderView::Stretch);
    layout->addWidget(list_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("historyStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    restoreButton_ = buttons->addButton(tr("Restore"), QDialogButtonBox::ActionRole);
    restoreButton_->setObjectName(QStringLiteral("restoreButton"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(restoreButton_, &QPushButton::clicked, this, [this] { restoreChosen(); });
    // Activation (double-click or Enter) only moves focus to Restore; nothing is restored until
    // the button is pressed.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { restoreButton_->setFocus(); });
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this] { restoreButton_->setEnabled(list_->currentItem() != nullptr); });
    layout->addWidget(buttons);

    resize(760, 420);
}

void HistoryDialog::showEvent(QShowEvent* event)
{
    // The list is filled before the base class shows the dialog, so it never appears with stale
    // entries.
    load();
    QDialog::showEvent(event);
}

void HistoryDialog::load()
{
    // The selection is kept by change number, not by row: clear() deletes the items, and new
    // entries shift the rows. With nothing selected it is 0.
    const int chosen = list_->currentItem() ? list_->currentItem()->data(NumberColumn, Qt::UserRole).toInt() : 0;
    list_->clear();
    const QList<HistoryEntry> entries = ChangeHistory(folder_).entries();
    for (const HistoryEntry& e : entries) {
        auto* item = new QTreeWidgetItem(
            list_, {QString::number(e.number), shownTime(e.time), e.cause, e.files().join(QStringLiteral(", "))});
        item->setData(NumberColumn, Qt::UserRole, e.number);
        if (e.number == chosen)
            list_->setCurrentItem(item);
    }
    // When the remembered change is gone, the first row is chosen.
    if (!list_->currentItem() && list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    restoreButton_->setEnabled(list_->currentItem() != nullptr);
    // Otherwise the status keeps its text, so a restore message written after this load survives
    // it.
    if (entries.isEmpty())
        status_->setText(tr("No changes yet."));
}

bool HistoryDialog::restoreChosen()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return false;
    const int number = item->data(NumberColumn, Qt::UserRole).toInt();
    bool done = false;
    guarded([&] {
        const ChangeHistory history(folder_);
        std::optional<HistoryEntry> entry;
        // A fresh read: a change dropped from the history since the list was filled gives an error
        // instead of a restore. The last match wins.
        for (const HistoryEntry& e : history.entries())
            if (e.number == number)
                entry = e;
        if (!entry)
            throw Error(tr("Change %1 is no longer in the history.").arg(number));
        ChangeHistory(folder_).restore(number, ChangeHistory::restoreCause(*entry));
        // Set only after restore returns, so a throw before this point leaves the result false.
        done = true;
        // With no current item, load remembers 0 and falls back to the first row.
        list_->setCurrentItem(nullptr);
        load();
        // The top entry is the one to undo the restore with. Example: restoring change 7 when the
        // restore is listed on top as 13 gives "restore change 13"; 0 when the list is empty.
        const int undo =
            list_->topLevelItemCount() > 0 ? list_->topLevelItem(0)->data(NumberColumn, Qt::UserRole).toInt() : 0;
        status_->setText(tr("Restored: %1 as before change %2. To undo this, restore change %3.")
                             .arg(entry->files().join(QStringLiteral(", ")))
                             .arg(number)
                             .arg(undo));
        // Runs only when a callback was given, with the files of the restored change.
        if (restored_)
            restored_(entry->files());
    });
    return done;
}

} // namespace dayloom
