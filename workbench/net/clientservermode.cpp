#include "workbench/net/clientservermode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/mainwindow.h"
#include "workbench/net/netaddress.h"
#include "workbench/widgets/radiogroup.h"

namespace varno {

Clientservermode::Clientservermode(TForm1& form)
    : form_(form),
      server_(std::make_unique<Serversocket>(Serverviews{*form.SG1, *form.SG3, *form.Memo2, *form.Edit5})),
      client_(std::make_unique<Clientsocket>(*this, *form.Timer1)) {}

Clientservermode::~Clientservermode() = default;

void Clientservermode::switchsockets() {
    const bool active = form_.Csmode->isChecked();
    const bool server = form_.Clientorserver->itemIndex() == 1;
    if (active && !server) {
        client_->sethost(form_.connecttotext(), serverport());
        client_->open();
    } else if (active && server) {
        client_->close();
        server_->listen(serverport());
    } else {
        client_->close();
    }
}

bool Clientservermode::queuejob(const Tbatchline& line, const Tbatchrun& run) {
    const bool serving = form_.Csmode->isChecked() && server_->listening();
    if (!serving || !server_->hasclients() || run.source != Tbatchsource::storedsplit) return false;
    server_->queue(Tjob{run.runno, run.iteration, line});
    return true;
}

bool Clientservermode::sendresult(const std::string& message) { return client_->sendresult(message); }

const TOptions& Clientservermode::joboptions() { return form_.state().options; }

std::int32_t Clientservermode::datasetcount() {
    return form_.state().datasetcount();
}

// From the first job on every run of this machine is a batch run. The job's
// option values stay in force for later runs; the controls keep showing the
// user's.
void Clientservermode::runjob(const Tjob& job) {
    form_.driver().batchmode = true;
    form_.state().options = job.line.options;
    const std::filesystem::path folder = form_.state().datasets.at(static_cast<std::size_t>(job.line.datasetindex)).datafiledir;
    if (const Status started = form_.driver().startbatchrun(job.line, jobrun(job, folder)); !started)
        prompter().message("Run " + formatint(job.runno) + " of the server's batch is not run: " + started.message());
}

}  // namespace varno
