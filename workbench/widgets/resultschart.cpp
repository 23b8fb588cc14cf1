/*
 * Draws a bar chart whose parts can be edited by clicking them. Qt reports clicks on bars and
 * legend markers by signals sent while the view handles a mouse event, so their handlers only note
 * what was hit; mouseReleaseEvent then decides which part was meant and calls the matching
 * Chart1Click method. These ask for a text or a colour and apply the answer. Bar sets are padded
 * with zeros to the number of categories, and the value axis is fitted again when sets are added
 * or cleared.
 */
#include "workbench/widgets/resultschart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QColorDialog>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QValueAxis>
#include <algorithm>
#include <iostream>

#include "core/run/prompter.h"
#include "workbench/qtprompter.h"
#include "workbench/widgets/qtext.h"

namespace varno {

// Made with its chart: a chart view made without one makes its own, which
// it gives up, undeleted, when another is set.
Resultschart::Resultschart(QWidget* parent) : QChartView(new QChart, parent) {
    QChart* chart = this->chart();
    series_ = new QBarSeries(chart);
    chart->addSeries(series_);
    xaxis_ = new QBarCategoryAxis(chart);
    yaxis_ = new QValueAxis(chart);
    yaxis_->setRange(0, 100);
    yaxis_->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xaxis_, Qt::AlignBottom);
    chart->addAxis(yaxis_, Qt::AlignLeft);
    series_->attachAxis(xaxis_);
    series_->attachAxis(yaxis_);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setVisible(true);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(220);

    // Only remembers the set; the colour is asked for once the view has finished with the event.
    connect(series_, &QBarSeries::clicked, this, [this](int, QBarSet* set) { pressedset_ = set; });
}

void Resultschart::setcategories(const QStringList& names) {
    xaxis_->clear();
    xaxis_->append(names);
    // Sets already there get zero bars for added categories; longer sets are not cut.
    for (QBarSet* set : series_->barSets())
        while (set->count() < names.size()) set->append(0.0);
}

QBarSet* Resultschart::addset(const QString& title, const QList<qreal>& values) {
    auto* set = new QBarSet(title);
    set->append(values);
    while (set->count() < xaxis_->count()) set->append(0.0);
    series_->append(set);
    // A marker of the legend is made with its set.
    for (QLegendMarker* marker : chart()->legend()->markers(series_)) {
        // The loop meets the markers of earlier sets again, so the old connection is dropped
        // before a new one is made.
        disconnect(marker, &QLegendMarker::clicked, this, nullptr);
        connect(marker, &QLegendMarker::clicked, this, [this] { pressedlegend_ = true; });
    }
    fitvalues();
    return set;
}

void Resultschart::clear() {
    series_->clear();
    xaxis_->clear();
    fitvalues();
}

// The value axis reaches from 0 past the highest bar.
void Resultschart::fitvalues() {
    // Starting from 0 keeps negative values from lowering the top.
    qreal top = 0.0;
    for (const QBarSet* set : series_->barSets())
        for (int i = 0; i < set->count(); ++i) top = std::max(top, set->at(i));
    // A highest bar of 50 gives 55, which applyNiceNumbers may widen to round ticks; with no bar
    // above 0 the axis runs to 100.
    yaxis_->setRange(0.0, top > 0.0 ? top * 1.1 : 100.0);
    yaxis_->applyNiceNumbers();
}

void Resultschart::setthreedimensional(bool on) {
    threed_ = on;
    chart()->update();
}

// A chooser_ that is set answers in place of the dialog, even when unattended. An empty result
// means cancelled, and callers then keep the old colour.
std::optional<QColor> Resultschart::choose(const QColor& initial) {
    if (chooser_) return chooser_(initial);
    if (Qtprompter::unattended()) {
        std::cerr << kCaption << ": Color [Cancel]\n";
        return std::nullopt;
    }
    QColorDialog dialog(initial, this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

void Resultschart::Chart1ClickAxis(QAbstractAxis* axis) {
    // The present title is offered as the default, and whatever comes back is set.
    const std::string title = prompter().input("Enter new axis title", bytes(axis->titleText()));
    axis->setTitleText(qtext(title));
    chart()->update();
}

void Resultschart::Chart1ClickBackground(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    if (const std::optional<QColor> colour = choose(chart()->backgroundBrush().color()))
        chart()->setBackgroundBrush(*colour);
}

void Resultschart::Chart1ClickSeries(QBarSet* set) {
    if (const std::optional<QColor> colour = choose(set->color())) set->setColor(*colour);
}

// Asks once per series, in the order they were added and counted from 1, wherever in the legend
// the click fell.
void Resultschart::Chart1ClickLegend() {
    const QList<QBarSet*> sets = series_->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        const std::string prompt = "Enter new legend name for series #" + std::to_string(i + 1);
        sets[i]->setLabel(qtext(prompter().input(prompt, bytes(sets[i]->label()))));
    }
    chart()->update();
}

void Resultschart::mousePressEvent(QMouseEvent* event) {
    // Cleared before the base class passes the press on, so a hit left from an earlier click
    // cannot count for this one.
    pressedset_ = nullptr;
    pressedlegend_ = false;
    QChartView::mousePressEvent(event);
}

// The bars and the legend tell of their clicks while the press or release
// is handed to them; anything else is an axis's or the background's.
void Resultschart::mouseReleaseEvent(QMouseEvent* event) {
    // Must run first, as the click signals that set the two fields can arrive during this call.
    QChartView::mouseReleaseEvent(event);
    QBarSet* set = pressedset_;
    const bool legend = pressedlegend_;
    // Reset before a handler opens a dialog, which runs its own event loop.
    pressedset_ = nullptr;
    pressedlegend_ = false;
    if (set) {
        Chart1ClickSeries(set);
        return;
    }
    // The gaps between the markers count as the legend too.
    if (legend || chart()->legend()->geometry().contains(mapToScene(event->position().toPoint()))) {
        Chart1ClickLegend();
        return;
    }
    const QRectF plot = chart()->plotArea();
    // plotArea() is in the chart's coordinates, so the point goes from view to scene to chart.
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    // Below the plot and within its width is the category axis; left of it and within its height
    // is the value axis. The corner between them belongs to neither and goes on to the menu or the
    // background.
    if (at.y() > plot.bottom() && at.x() >= plot.left() && at.x() <= plot.right()) {
        Chart1ClickAxis(xaxis_);
    } else if (at.x() < plot.left() && at.y() >= plot.top() && at.y() <= plot.bottom()) {
        Chart1ClickAxis(yaxis_);
    } else if (event->button() == Qt::RightButton) {
        emit menuasked(event->globalPosition().toPoint());
    } else {
        Chart1ClickBackground(event->button());
    }
}

}  // namespace varno
