#pragma once
// The bar chart of the results comparison: one bar set per method column,
// one bar per dataset. A click on an axis asks for its title, a left click
// on the background chooses the background colour, a click on a bar the
// colour of its set, a click on the legend a name for every set. Each colour
// is chosen in a colour dialog; Cancel changes nothing.
#include <QChartView>
#include <QColor>
#include <functional>
#include <optional>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

namespace varno {

// Asks for a colour starting from the one given; none on Cancel.
using Colourchooser = std::function<std::optional<QColor>(const QColor& initial)>;

class Resultschart final : public QChartView {
    Q_OBJECT
public:
    explicit Resultschart(QWidget* parent = nullptr);

    void setchooser(Colourchooser chooser) { chooser_ = std::move(chooser); }

    // The datasets along the x axis, one bar of each set per dataset.
    void setcategories(const QStringList& names);
    // A bar set after those already there; values short of the categories are 0.
    QBarSet* addset(const QString& title, const QList<qreal>& values);
    void clear();

    QBarSeries* series() const { return series_; }
    QBarCategoryAxis* xaxis() const { return xaxis_; }
    QValueAxis* yaxis() const { return yaxis_; }
    // "3D" asked for: the bars stay flat, as the chart draws in two dimensions.
    bool threedimensional() const { return threed_; }
    void setthreedimensional(bool on);

    // The commands of the clicks.
    void Chart1ClickAxis(QAbstractAxis* axis);
    void Chart1ClickBackground(Qt::MouseButton button);
    void Chart1ClickSeries(QBarSet* set);
    void Chart1ClickLegend();

signals:
    // A right click outside the bars and the legend: the chart's menu.
    void menuasked(const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QColor> choose(const QColor& initial);
    void fitvalues();

    Colourchooser chooser_;
    QBarSeries* series_ = nullptr;
    QBarCategoryAxis* xaxis_ = nullptr;
    QValueAxis* yaxis_ = nullptr;
    bool threed_ = false;
    // What the press under way hit: a bar set or the legend.
    QBarSet* pressedset_ = nullptr;
    bool pressedlegend_ = false;
};

}  // namespace varno
