/*
 * Arranges dock panels in a main window nested in a page and gives the panels of the right-hand
 * site equal heights. A change of a dock's visibility, floating state or place, or a resize of the
 * site, leads to sharelater, which queues a single Panel8Resize in the event loop. That takes the
 * panels found by sitepanels and divides the height they cover among them. The "Tag" property
 * decides which docks take part: it must be above 0.
 */
#include "workbench/widgets/docksite.h"

#include <QDockWidget>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace varno {

Docksite::Docksite(int tag, QWidget* parent) : QMainWindow(parent), tag_(tag), menu_(new QMenu(this)) {
    // A QMainWindow is a window of its own by default, even with a parent; Qt::Widget lets it sit
    // inside the page.
    setWindowFlags(Qt::Widget);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    // The site on the right runs the page's whole height.
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setProperty("Tag", tag);
}

QDockWidget* Docksite::adddock(const QString& title, QWidget* contents, int tag) {
    auto* dock = new QDockWidget(title, this);
    dock->setProperty("Tag", tag);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    dock->setWidget(contents);
    // The dock's own toggle action lets the user bring a closed panel back from the menu.
    menu_->addAction(dock->toggleViewAction());
    docks_.push_back(dock);
    connect(dock, &QDockWidget::visibilityChanged, this, &Docksite::sharelater);
    connect(dock, &QDockWidget::topLevelChanged, this, &Docksite::sharelater);
    connect(dock, &QDockWidget::dockLocationChanged, this, &Docksite::sharelater);
    return dock;
}

QDockWidget* Docksite::addcurvepanel(const QString& title, QWidget* contents) {
    QDockWidget* dock = adddock(title, contents, tag_);
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
    return dock;
}

QDockWidget* Docksite::addscatterpanel(const QString& title, QWidget* contents) {
    // Tag 0 keeps this panel out of sitepanels, so its height is never shared out.
    QDockWidget* dock = adddock(title, contents, 0);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    return dock;
}

std::vector<QDockWidget*> Docksite::sitepanels() const {
    std::vector<QDockWidget*> panels;
    for (QDockWidget* dock : docks_)
        if (dock->property("Tag").toInt() > 0 && !dock->isFloating() && !dock->isHidden() &&
            dockWidgetArea(dock) == Qt::RightDockWidgetArea)
            panels.push_back(dock);
    // docks_ is in order of creation, but the user can rearrange the panels; siteheight relies on
    // the topmost being first and the lowest last.
    std::sort(panels.begin(), panels.end(), [](const QDockWidget* a, const QDockWidget* b) { return a->y() < b->y(); });
    return panels;
}

int Docksite::siteheight() const {
    const std::vector<QDockWidget*> panels = sitepanels();
    if (panels.empty()) return 0;
    // Spans the separators between the panels too. QRect::bottom() is the last pixel row inside,
    // hence the + 1.
    return panels.back()->geometry().bottom() + 1 - panels.front()->geometry().top();
}

void Docksite::Panel8Resize() {
    // Cleared before the early return, or a pass that finds no panels would block all later ones.
    sharing_ = false;
    const std::vector<QDockWidget*> panels = sitepanels();
    if (panels.empty()) return;
    // Three panels over 610 pixels get 203 each; the remainder is left to Qt's layout.
    const int share = siteheight() / static_cast<int>(panels.size());
    resizeDocks(QList<QDockWidget*>(panels.begin(), panels.end()), QList<int>(static_cast<qsizetype>(panels.size()), share),
                Qt::Vertical);
}

void Docksite::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    sharelater();
}

// The layout places the panels once the event that moved them is done.
void Docksite::sharelater() {
    // One move of a dock can raise several signals; while a pass is pending, the further ones add
    // nothing.
    if (sharing_) return;
    sharing_ = true;
    QTimer::singleShot(0, this, &Docksite::Panel8Resize);
}

}  // namespace varno
