#include "DialogParts.h"

#include <QFontMetrics>
#include <QLabel>

namespace dayloom {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                  const QFont& font, const QColor& background)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect r = rect;
    const QSize needed = QFontMetrics(font).size(0, text);
    r.setWidth(qMax(r.width(), needed.width() + 1));
    r.setHeight(qMax(r.height(), needed.height()));
    label->setGeometry(r);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
    return label;
}

void setLabelColors(QLabel* label, const QColor& text, const QColor& background)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
}

} // namespace dayloom
