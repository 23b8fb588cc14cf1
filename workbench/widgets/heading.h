#pragma once
// A bold caption above a page's panel.
#include <QLabel>

namespace varno {

inline QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace varno
