#include "workbench/net/clientservermode.h"


#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/engine/workbench.h"
#include "workbench/net/netaddress.h"

namespace varno {

Clientservermode::Clientservermode(Workbench& state, const Optionspage& options, const Serverviews& views,
                                   QTimer& reconnect)
    : state_(state),
      options_(options),
      server_(std::make_unique<Serversocket>(views)),
      client_(std::make_unique<Clientsocket>(*this, reconnect)) {}

Clientservermode::~Clientservermode() = default;

void Clientservermode::switchsockets() {
    startedas_ = options_.clientserverchoice();
    switch (startedas_) {
        case Clientserverchoice::client:
            client_->sethost(options_.connecttotext(), serverport());
            client_->open();
            break;
        case Clientserverchoice::server:
            client_->close();
            server_->listen(serverport());
            break;
        case Clientserverchoice::off:
            client_->close();
            break;
    }
}

std::optional<Status> Clientservermode::queuejob(const Tbatchline& line, const Tbatchrun& run) {
    const bool serving = startedas_ == Clientserverchoice::server && server_->listening();
    if (!serving || !server_->hasclients() || run.source != Tbatchsource::storedsplit) return std::nullopt;
    // A range far beyond the splits there are stops at the first one missing,
    // so no batch queues more jobs than it has splits.
    if (Status held = splitheld(run); !held) return held;
    server_->queue(Tjob{run.runno, run.iteration, line});
    return Status::success();
}

bool Clientservermode::sendresult(const std::string& message) { return client_->sendresult(message); }

const TOptions& Clientservermode::joboptions() { return state_.options; }

std::int32_t Clientservermode::datasetcount() {
    return state_.datasetcount();
}

// Not while the driver sets up or awaits runs, nor once the window is closing:
// a job left unanswered then goes to another client when this one leaves.
bool Clientservermode::canrunjob() { return !state_.driver.busy() && !state_.driver.stopped(); }

// From the first job on every run of this machine is a batch run. The job's
// option values stay in force for later runs; the controls keep showing the
// user's.
Status Clientservermode::runjob(const Tjob& job) {
    state_.driver.batchmode = true;
    state_.options = job.line.options;
    const std::filesystem::path folder = state_.datasets.at(static_cast<std::size_t>(job.line.datasetindex)).datafiledir;
    return state_.driver.startbatchrun(job.line, jobrun(job, folder));
}

}  // namespace varno
