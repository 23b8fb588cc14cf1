/*
 * The text of the line edit is the only store of the value: value parses it at each call, while
 * setValue, stepBy and leave write it back through withinlimits. Each change of the text goes out
 * as changed, and typing or stepping also as edited. Limits are not enforced during typing but
 * when the field is left.
 */
#include "workbench/widgets/spinedit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "platform/numbertext.h"

namespace varno {

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setAccelerated(true);
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::changed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TSpinEdit::edited);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TSpinEdit::leave);
}

// The limits must be in place before withinlimits reads them, and low must not exceed high, as
// std::clamp requires.
TSpinEdit::TSpinEdit(std::int32_t low, std::int32_t high, std::int32_t value, QWidget* parent) : TSpinEdit(parent) {
    low_ = low;
    high_ = high;
    limited_ = true;
    lineEdit()->setText(QString::number(withinlimits(value)));
}

// Takes 64 bits so that a sum beyond the 32-bit range is cut off and does not wrap: without
// limits, 2147483647 stepped up by 1 stays 2147483647.
std::int32_t TSpinEdit::withinlimits(std::int64_t value) const {
    if (limited_) value = std::clamp<std::int64_t>(value, low_, high_);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t TSpinEdit::value() const {
    return parseint(fieldtext().toStdString()).value_or(low_);
}

void TSpinEdit::setValue(std::int32_t value) { lineEdit()->setText(QString::number(withinlimits(value))); }

QString TSpinEdit::fieldtext() const { return lineEdit()->text(); }

bool TSpinEdit::isempty() const { return lineEdit()->text().isEmpty(); }

void TSpinEdit::settext(const QString& text) { lineEdit()->setText(text); }

// Leaving the field brings a value outside the limits within them; an empty
// field reads as the lower limit already and stays empty.
void TSpinEdit::leave() {
    const std::int32_t shown = value();
    if (withinlimits(shown) != shown) setValue(shown);
}

void TSpinEdit::stepBy(int steps) {
    // setText does not raise the line edit's textEdited, so edited is emitted by hand. It is
    // emitted even when a limit kept the text as it was.
    setValue(withinlimits(std::int64_t{value()} + steps));
    emit edited();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    if (!limited_) return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value() < high_) enabled |= StepUpEnabled;
    if (value() > low_) enabled |= StepDownEnabled;
    return enabled;
}

// Digits with an optional sign, or nothing while the field is being edited.
QValidator::State TSpinEdit::validate(QString& input, int&) const {
    // Only the characters are checked. An empty text or a lone sign passes too, and so does a
    // number outside the limits, which leave corrects: with limits 1 to 10, 50 becomes 10.
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        const bool sign = i == 0 && (c == u'-' || c == u'+');
        if (!sign && !c.isDigit()) return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QSize TSpinEdit::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    // The limit with the larger magnitude is measured: -100 for -100 to 50, but 10 for -5 to 10.
    // The magnitude is taken in 64 bits, as that of the lowest 32-bit value does not fit in 32.
    const QString widest = limited_ ? QString::number(std::abs(std::int64_t{low_}) > high_ ? low_ : high_)
                                    : QStringLiteral("-2147483647");
    const int width = std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(QStringLiteral("0000"))) + 6;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(width, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QSize TSpinEdit::minimumSizeHint() const { return sizeHint(); }

}  // namespace varno
