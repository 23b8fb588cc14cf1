#pragma once
// Client-server mode: the server and client sockets, switched on or off once
// at start-up as the Options page stands; on a client each job runs through
// the state's run driver, on the server a batch run over a stored split goes
// out as a job while a client is connected. The mode it started in holds
// until the next start, whatever the Options page shows meanwhile.
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"
#include "platform/status.h"
#include "workbench/net/clientsocket.h"
#include "workbench/net/serversocket.h"
#include "workbench/pages/optionspage.h"

class QTimer;

namespace varno {

class Workbench;

class Clientservermode final : public QObject, public Jobhost {
    Q_OBJECT
public:
    // reconnect: the timer of the client's one reconnection attempt.
    Clientservermode(Workbench& state, const Optionspage& options, const Serverviews& views, QTimer& reconnect);
    ~Clientservermode() override;

    // The sockets follow "Active" and "Run Mode": the client connects to the
    // Connect-to address, the server listens; both stay off otherwise.
    void switchsockets();
    // The mode the sockets were switched into; off before they were.
    Clientserverchoice startedas() const { return startedas_; }

    // The batch dispatch: a run over a stored split is queued as a job when
    // this machine serves clients and one is connected, once its split files
    // are found here; none when it is to run here.
    std::optional<Status> queuejob(const Tbatchline& line, const Tbatchrun& run);
    // A client's finished run; false when no server is connected.
    bool sendresult(const std::string& message);

    Serversocket& ServerSocket1() { return *server_; }
    Clientsocket& ClientSocket1() { return *client_; }

    const TOptions& joboptions() override;
    std::int32_t datasetcount() override;
    bool canrunjob() override;
    Status runjob(const Tjob& job) override;

private:
    Workbench& state_;
    const Optionspage& options_;
    Clientserverchoice startedas_ = Clientserverchoice::off;
    std::unique_ptr<Serversocket> server_;
    std::unique_ptr<Clientsocket> client_;
};

}  // namespace varno
