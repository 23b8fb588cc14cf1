#include "workbench/pages/datadefinitionpage.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "workbench/optiontable.h"
#include "workbench/widgets/combobox.h"
#include "workbench/widgets/named.h"
#include "workbench/widgets/spinedit.h"

namespace varno {
namespace {

// A box of category thresholds, each between the words of the categories it
// divides.
QGroupBox* thresholdbox(const QString& title, const std::vector<std::tuple<QString, const char*, QString>>& rows,
                        QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& [below, control, above] = rows[static_cast<std::size_t>(r)];
        grid->addWidget(new QLabel(below, box), r, 0);
        grid->addWidget(makespinedit(control, box), r, 1);
        grid->addWidget(new QLabel(above, box), r, 2);
    }
    grid->setColumnStretch(3, 1);
    return box;
}

}  // namespace

Datadefinitionpage::Datadefinitionpage(Workbench& state, QWidget* parent) : QWidget(parent), state_(state) {
    auto* layout = new QHBoxLayout(this);

    auto* dataset = new QGroupBox(tr("Data Set"), this);
    auto* form = new QFormLayout(dataset);
    ComboBox1 = named(new TComboBox({}, dataset), "ComboBox1", tr("The datasets of the catalogue"));
    ComboBox1->setMinimumContentsLength(24);
    form->addRow(tr("Name"), ComboBox1);
    layout->addWidget(dataset, 1, Qt::AlignTop);

    auto* parameters = new QGroupBox(tr("Data Set Classification Parameters"), this);
    auto* grid = new QVBoxLayout(parameters);
    grid->addWidget(thresholdbox(tr("Instance Size"),
                                 {{tr("Small"), "SE11", tr("Medium")}, {tr("Medium"), "SE12", tr("Large")}}, parameters));
    grid->addWidget(thresholdbox(tr("Feature Size"),
                                 {{tr("Small"), "SE13", tr("Medium")}, {tr("Medium"), "SE14", tr("Large")}}, parameters));
    grid->addWidget(thresholdbox(tr("Class No"), {{tr("Medium"), "SE15", QString()}}, parameters));
    grid->addWidget(thresholdbox(tr("Dominance"), {{tr("No dominant"), "SE16", tr("Dominance")}}, parameters));
    grid->addStretch(1);
    const std::vector<std::pair<const char*, QString>> tips = {
        {"SE11", tr("Most instances of a small dataset")},   {"SE12", tr("Most instances of a medium dataset")},
        {"SE13", tr("Most features of a small dataset")},    {"SE14", tr("Most features of a medium dataset")},
        {"SE15", tr("Class limit of the medium class count")}, {"SE16", tr("Percent by which one class dominates")}};
    for (const auto& [name, tip] : tips) findChild<TSpinEdit*>(QString::fromLatin1(name))->setToolTip(tip);
    layout->addWidget(parameters, 0, Qt::AlignTop);
}

}  // namespace varno
