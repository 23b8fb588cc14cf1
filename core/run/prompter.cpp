/*
 * Chooses who answers the core's boxes: the calling thread's own holder first, then the prompter
 * installed for the whole program, then the unattended one. tell goes through the same choice, so
 * messages told while another holder lives on the thread are collected there.
 */
#include "core/run/prompter.h"

#include <atomic>
#include <iostream>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/run/memoryerror.h"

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
thread_local Prompter* threadown = nullptr;   // a thread's Heldmessages

}  // namespace

Prompter& prompter() {
    if (threadown) return *threadown;
    Prompter* p = installed.load();
    return p ? *p : unattended;
}

Prompter* setprompter(Prompter* p) { return installed.exchange(p); }

// Holders on one thread nest through previous_, so they must be destroyed in reverse order of
// creation.
Heldmessages::Heldmessages() : previous_(std::exchange(threadown, this)) {}

Heldmessages::~Heldmessages() { threadown = previous_; }

void Heldmessages::message(const std::string& text) {
    // Recognised by its exact text; outofmemory called on a holding thread leaves here and never
    // reaches the exit handler.
    if (text == kOutofmemory) throw std::bad_alloc();
    messages.push_back(text);
}

bool Heldmessages::confirm(const std::string& text) {
    throw std::logic_error("a question is asked where no answer can be given: " + text);
}

std::string Heldmessages::input(const std::string& text, const std::string&) {
    throw std::logic_error("a question is asked where no answer can be given: " + text);
}

void tell(const std::vector<std::string>& messages) {
    for (const std::string& text : messages) prompter().message(text);
}

}  // namespace varno
