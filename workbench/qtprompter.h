#pragma once
// The boxes of the workbench: message, OK/Cancel and input boxes captioned
// "VARNO 1.0". A box asked for from a run's thread is shown by the main
// thread, which the run waits for. With VARNO_UNATTENDED=1 no box is shown:
// its caption and text go to standard error and it takes its default answer.
#include <QPointer>
#include <QWidget>

#include "core/run/prompter.h"

namespace varno {

class Mainbridge;

class Qtprompter final : public Prompter {
public:
    // Boxes are centred on the owner while it exists.
    Qtprompter(Mainbridge& bridge, QWidget* owner);

    void message(const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::string input(const std::string& text, const std::string& defaulttext) override;

    static bool unattended();

private:
    bool showconfirm(const std::string& text);
    std::string showinput(const std::string& text, const std::string& defaulttext);

    Mainbridge& bridge_;
    QPointer<QWidget> owner_;
};

// Installs a prompter for as long as it lives, restoring the previous one.
class Prompterscope {
public:
    explicit Prompterscope(Prompter& prompter) : previous_(setprompter(&prompter)) {}
    ~Prompterscope() { setprompter(previous_); }
    Prompterscope(const Prompterscope&) = delete;
    Prompterscope& operator=(const Prompterscope&) = delete;

private:
    Prompter* previous_;
};

}  // namespace varno
