#include "core/run/prompter.h"

#include <atomic>
#include <iostream>

namespace varno {
namespace {

class UnattendedPrompter final : public Prompter {
public:
    void message(const std::string& text) override { std::cerr << kCaption << ": " << text << '\n'; }
    bool confirm(const std::string& text) override {
        std::cerr << kCaption << ": " << text << " [OK]\n";
        return true;
    }
    std::string input(const std::string& text, const std::string& defaulttext) override {
        std::cerr << kCaption << ": " << text << " [" << defaulttext << "]\n";
        return defaulttext;
    }
};

UnattendedPrompter unattended;
std::atomic<Prompter*> installed{nullptr};

}  // namespace

Prompter& prompter() {
    Prompter* p = installed.load();
    return p ? *p : unattended;
}

Prompter* setprompter(Prompter* p) { return installed.exchange(p); }

}  // namespace varno
