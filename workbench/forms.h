#pragma once
// The program's windows besides the main window: the eleven pages of the
// wizard and the tree page. Each lives as long as the program, is shown and
// hidden, and is never modal.
#include <QWidget>
#include <array>
#include <memory>

namespace varno {

class Secondaryforms {
public:
    static constexpr int kWizardpages = 11;

    // In this order: TWizard1 .. TWizard11, then TPrinttreeform.
    Secondaryforms();

    // Page n, 1..11.
    QWidget& wizard(int n) { return *wizards_.at(static_cast<std::size_t>(n - 1)); }
    QWidget& printtreeform() { return *printtree_; }

private:
    std::array<std::unique_ptr<QWidget>, kWizardpages> wizards_;
    std::unique_ptr<QWidget> printtree_;
};

}  // namespace varno
