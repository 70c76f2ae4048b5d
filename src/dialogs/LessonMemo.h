#pragma once
// The memo of one school day in the lesson editor. Each of its lines is a
// lesson line of the file, so a line ends only where the memo shows a new
// line: Shift+Enter starts a new line as Enter does (instead of a line
// separator kept inside the line), and text pasted or dropped into it breaks
// lines at every line break it holds (LF, CR, CR LF, U+2028, U+2029, U+0085).

#include <QPlainTextEdit>

namespace dayloom {

class LessonMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LessonMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace dayloom
