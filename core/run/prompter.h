#pragma once
// How the core asks and tells the user. The workbench installs a prompter that
// shows boxes captioned "VARNO 1.0"; tests install a scripted one. Without an
// installed prompter, or with VARNO_UNATTENDED=1, every box is written to
// standard error and takes its default answer.
#include <string>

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

}  // namespace varno
