/*
 * Shows a run's reports on one learner page by passing them to that page's widgets. Texts go
 * through qtext first, and percentages are held to 0 to 100. The progress bar, gauges, curve boxes
 * and class list may be null, and calls for them then do nothing. The status bar and instance list
 * are used without such a check, so a page must have both.
 */
#include "workbench/pages/pageview.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTreeWidget>
#include <algorithm>

#include "workbench/widgets/curvebox.h"
#include "workbench/pages/learnerpage.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/statusbar.h"

namespace varno {

// The page is held by reference, so it must outlive this object.
Pageview::Pageview(Learnerpage& page, std::function<void()> offered)
    : page_(page), tree_(page.treeview), offered_(std::move(offered)) {}

void Pageview::setstatus(int panel, const std::string& text) { page_.statusbar->setpanel(panel, qtext(text)); }

void Pageview::setprogressvisible(bool visible) {
    if (page_.progressbar) page_.progressbar->setVisible(visible);
}

void Pageview::setprogress(int percent) {
    if (page_.progressbar) page_.progressbar->setValue(std::clamp(percent, 0, 100));
}

void Pageview::showcurves(const Tcurve& train, const Tcurve& test) {
    if (page_.trainpaint) page_.trainpaint->showaccuracy(train, page_.traingauge);
    if (page_.testpaint) page_.testpaint->showaccuracy(test, page_.testgauge);
}

void Pageview::showtreeaccuracy(int trainpercent, int testpercent) {
    if (page_.traingauge) page_.traingauge->setValue(std::clamp(trainpercent, 0, 100));
    if (page_.testgauge) page_.testgauge->setValue(std::clamp(testpercent, 0, 100));
}

void Pageview::showmsecurve(const std::vector<double>& mse) {
    if (page_.msepaint) page_.msepaint->showerrors(mse);
}

void Pageview::setcolumns(const std::vector<std::string>& titles) {
    QTreeWidget* list = page_.instancelist;
    list->clear();
    QStringList headers;
    for (const std::string& title : titles) headers.push_back(qtext(title));
    // The list keeps at least one column: three titles give three columns and a visible header, no
    // titles give max(0, 1) = 1 and a hidden one.
    list->setColumnCount(std::max<int>(static_cast<int>(headers.size()), 1));
    list->setHeaderLabels(headers);
    list->setHeaderHidden(headers.isEmpty());
}

void Pageview::setclasslist(const std::vector<std::string>& names) {
    if (!page_.classlist) return;
    page_.classlist->clear();
    for (const std::string& name : names) page_.classlist->addItem(qtext(name));
}

void Pageview::forgettree() {
    tree_.clear();
    page_.instancelist->clear();
}

void Pageview::forget() {
    forgettree();
    // clear() on a tree widget removes its items but leaves columns and header, so both are put
    // back here.
    page_.instancelist->setColumnCount(1);
    page_.instancelist->setHeaderHidden(true);
    if (page_.classlist) page_.classlist->clear();
    for (int panel = 0; panel < page_.statusbar->panelcount(); ++panel) page_.statusbar->setpanel(panel, QString());
    for (Curvebox* box : {page_.trainpaint, page_.testpaint, page_.msepaint})
        if (box) box->clearcurve();
    for (QProgressBar* gauge : {page_.traingauge, page_.testgauge})
        if (gauge) gauge->setValue(0);
    if (page_.progressbar) page_.progressbar->hide();
}

}  // namespace varno
