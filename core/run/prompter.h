#pragma once
// How the core asks and tells the user. The workbench installs a prompter that
// shows boxes captioned "VARNO 1.0"; tests install a scripted one. Without an
// installed prompter, or with VARNO_UNATTENDED=1, every box is written to
// standard error and takes its default answer.
#include <string>
#include <vector>

namespace varno {

inline constexpr const char* kCaption = "VARNO 1.0";

class Prompter {
public:
    virtual ~Prompter() = default;
    // An information or error box with one OK button.
    virtual void message(const std::string& text) = 0;
    // An OK/Cancel box; true on OK.
    virtual bool confirm(const std::string& text) = 0;
    // An input box; returns the text entered, or the default text.
    virtual std::string input(const std::string& text, const std::string& defaulttext) = 0;
};

// The prompter in use. Never null: the unattended one stands in when none is set.
Prompter& prompter();
// Installs a prompter (nullptr restores the unattended one); returns the previous one.
Prompter* setprompter(Prompter* p);

// While it lives, the messages of the thread that made it are held here
// instead of shown, so that work done on a helper thread, or ahead of its
// turn, is told afterwards in the order in which the work would have told it
// had it been done one piece after the other. Made and destroyed on one
// thread; the previous prompter of that thread comes back.
//
// Error 1007 is not held: it throws std::bad_alloc, so the allocation
// failure goes back to the thread that waits for the work, which shows it
// and ends the program. A box that asks (confirm, input) cannot wait for an
// answer and is refused (logic_error).
class Heldmessages final : public Prompter {
public:
    Heldmessages();
    ~Heldmessages() override;
    Heldmessages(const Heldmessages&) = delete;
    Heldmessages& operator=(const Heldmessages&) = delete;

    std::vector<std::string> messages;

    void message(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::string input(const std::string& text, const std::string& defaulttext) override;

private:
    Prompter* previous_;
};

// Shows the messages through the calling thread's prompter, in their order.
void tell(const std::vector<std::string>& messages);

}  // namespace varno
