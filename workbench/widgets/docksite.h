#pragma once
// The panels of a tree page around its tree and instance list: the curve
// panels in the site on the right, the scatter panel below. Each panel can
// be moved, floated and closed, and comes back from the page's panel menu
// (or the context menu of a panel's title). Only curve panels dock into the
// site; the scatter panel docks anywhere else. The panels docked in the site
// share its height equally whenever the site changes size or a panel comes
// or goes.
#include <QMainWindow>
#include <vector>

class QDockWidget;
class QMenu;

namespace varno {

class Docksite final : public QMainWindow {
    Q_OBJECT
public:
    // tag: the page's learner number, which the curve panels carry.
    Docksite(int tag, QWidget* parent = nullptr);

    QDockWidget* addcurvepanel(const QString& title, QWidget* contents);
    QDockWidget* addscatterpanel(const QString& title, QWidget* contents);

    // The panels docked in the site and shown, top to bottom.
    std::vector<QDockWidget*> sitepanels() const;
    // The site's height, shared by its panels.
    int siteheight() const;
    // Each panel of the site gets the site's height div their number.
    void Panel8Resize();
    // One entry per panel: checked while it is shown.
    QMenu* panelmenu() const { return menu_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QDockWidget* adddock(const QString& title, QWidget* contents, int tag);
    void sharelater();

    int tag_;
    QMenu* menu_;
    std::vector<QDockWidget*> docks_;
    bool sharing_ = false;
};

}  // namespace varno
