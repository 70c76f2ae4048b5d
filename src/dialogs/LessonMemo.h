#pragma once
// The memo of one school day in the lesson editor. Each of its lines is a
// lesson line of the file, so a line ends only where the memo shows a new
// line: Shift+Enter starts a new line as Enter does (instead of a line
// separator kept inside the line), and text pasted or dropped into it breaks
// lines at every line break it holds (LF, CR, CR LF, U+2028, U+2029, U+0085).
//
// A day stores a fixed number of lesson lines, so the memo holds no more
// lines than that, counted as they are saved (a wrapped line counts once per
// shown line). A key, a paste, a drop or an input method text that would go
// past it is refused whole, and the memo says so beside the cursor: nothing
// typed is cut off at the save or lands on another day's line.

#include <QPlainTextEdit>

namespace dayloom {

class LessonMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LessonMemo(QWidget* parent = nullptr);

    // 0: no limit.
    void setMaxLines(int lines) { maxLines_ = lines; }
    int maxLines() const { return maxLines_; }

    // What the memo says when it refuses an edit.
    static QString refusalText(int maxLines);

Q_SIGNALS:
    // An edit was refused for want of room.
    void editRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // A drop may first take the dragged text away; both are one edit. A
    // refused drop is ignored, so a drag from another memo moves nothing.
    void dropEvent(QDropEvent* event) override;

private:
    // Runs an edit and takes it back if it leaves more lines than the day
    // stores. `ownStep`: the edit becomes one undo step of its own, so that
    // taking it back takes back nothing typed before it. False when it was
    // taken back.
    template <class Edit>
    bool limitedEdit(bool ownStep, Edit edit);
    void refuse();

    int maxLines_ = 0;
    bool inEdit_ = false;
};

} // namespace dayloom
