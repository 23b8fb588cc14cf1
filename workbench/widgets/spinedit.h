#pragma once
// An integer edit with up and down buttons whose value is its text: a text
// that is no whole number reads as the lower limit, a value outside the
// limits is brought within them when it is set or when the field is left,
// and a field may be emptied while it is being edited. Option handlers see
// every change of the text, so they can tell an emptied field from a value.
#include <QAbstractSpinBox>
#include <QString>
#include <cstdint>

namespace varno {

class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    // A spin edit without limits.
    explicit TSpinEdit(QWidget* parent = nullptr);
    TSpinEdit(std::int32_t low, std::int32_t high, std::int32_t value, QWidget* parent = nullptr);

    std::int32_t minValue() const { return low_; }
    std::int32_t maxValue() const { return high_; }
    bool limited() const { return limited_; }

    // The text as a whole number; the lower limit when it is none.
    std::int32_t value() const;
    // Shows the value brought within the limits.
    void setValue(std::int32_t value);
    // The field's text as typed.
    QString fieldtext() const;
    bool isempty() const;
    // Puts a text into the field as typing would, without bringing it within
    // the limits.
    void settext(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The field's text changed, by the user or by the program.
    void changed();
    // The user typed into the field or stepped it, after changed.
    void edited();

protected:
    StepEnabled stepEnabled() const override;

private:
    std::int32_t withinlimits(std::int64_t value) const;
    void leave();

    std::int32_t low_ = 0;
    std::int32_t high_ = 0;
    bool limited_ = false;
};

}  // namespace varno
