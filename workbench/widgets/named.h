#pragma once
// A control takes its designer name, by which the pages and tests find it,
// and a tooltip saying what it is for.
#include <QString>

namespace varno {

template <class Control>
Control* named(Control* control, const char* name, const QString& tip = {}) {
    control->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) control->setToolTip(tip);
    return control;
}

}  // namespace varno
