#pragma once
// A status bar of numbered text panels, as the pages write them by number.
#include <QStatusBar>
#include <vector>

class QLabel;

namespace varno {

class TStatusbar : public QStatusBar {
    Q_OBJECT
public:
    // Panels of the given widths in pixels; a width of 0 lets the panel stretch.
    explicit TStatusbar(const std::vector<int>& widths, QWidget* parent = nullptr);

    int panelcount() const { return static_cast<int>(panels_.size()); }
    // The text of panel `index` (from 0); empty for a panel the bar lacks.
    QString panel(int index) const;
    // A panel the bar lacks is added first, so no text is lost.
    void setpanel(int index, const QString& text);

private:
    QLabel* addpanel(int width);

    std::vector<QLabel*> panels_;
};

}  // namespace varno
