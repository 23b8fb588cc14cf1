#pragma once
// The program's windows besides the main window and its tree page: the
// eleven pages of the wizard. Each lives as long as the program, is shown and
// hidden, and is never modal.
#include <QWidget>
#include <array>
#include <memory>

namespace varno {

class Secondaryforms {
public:
    static constexpr int kWizardpages = 11;

    // In this order: TWizard1 .. TWizard11.
    Secondaryforms();

    // Page n, 1..11.
    QWidget& wizard(int n) { return *wizards_.at(static_cast<std::size_t>(n - 1)); }

private:
    std::array<std::unique_ptr<QWidget>, kWizardpages> wizards_;
};

}  // namespace varno
