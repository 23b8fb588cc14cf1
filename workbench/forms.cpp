#include "workbench/forms.h"

namespace varno {
namespace {

constexpr std::array<const char*, Secondaryforms::kWizardpages> kWizardcaptions = {
    "Select Method?",          "Select a Data set?",       "Select tree properties?", "Idtree properties?",
    "Cart properties?",        "Geneticid3 properties?",   "Multigenetic properties?", "Multineural properties?",
    "LDA properties?",         "Batch Runs properties?",   "Results properties?"};

// A window of its own, owned here rather than by the main window, so that
// either may close first.
std::unique_ptr<QWidget> makeform(const QString& name, const QString& caption) {
    auto form = std::make_unique<QWidget>(nullptr, Qt::Window);
    form->setObjectName(name);
    form->setWindowTitle(caption);
    form->setWindowModality(Qt::NonModal);
    return form;
}

}  // namespace

Secondaryforms::Secondaryforms() {
    for (int n = 1; n <= kWizardpages; ++n)
        wizards_[static_cast<std::size_t>(n - 1)] =
            makeform(QStringLiteral("TWizard%1").arg(n),
                     QString::fromLatin1(kWizardcaptions[static_cast<std::size_t>(n - 1)]));
}

}  // namespace varno
