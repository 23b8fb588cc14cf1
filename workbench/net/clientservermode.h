#pragma once
// Client-server mode on the main window: the server and client sockets,
// switched on or off once at start-up as the options stand; on a client each
// job runs through the window's run driver, on the server a batch run over a
// stored split goes out as a job while a client is connected.
#include <QObject>
#include <memory>
#include <string>

#include "workbench/engine/batchline.h"
#include "workbench/engine/batchplan.h"
#include "workbench/net/clientsocket.h"
#include "workbench/net/serversocket.h"

namespace varno {

class TForm1;

class Clientservermode final : public QObject, public Jobhost {
    Q_OBJECT
public:
    explicit Clientservermode(TForm1& form);
    ~Clientservermode() override;

    // The sockets follow "Active" and "Run Mode": the client connects to the
    // Connect-to address, the server listens; both stay off otherwise.
    void switchsockets();

    // The batch dispatch: a run over a stored split is queued as a job when
    // this machine serves clients and one is connected; false when it is
    // to run here.
    bool queuejob(const Tbatchline& line, const Tbatchrun& run);
    // A client's finished run; false when no server is connected.
    bool sendresult(const std::string& message);

    Serversocket& ServerSocket1() { return *server_; }
    Clientsocket& ClientSocket1() { return *client_; }

    const TOptions& joboptions() override;
    std::int32_t datasetcount() override;
    void runjob(const Tjob& job) override;

private:
    TForm1& form_;
    std::unique_ptr<Serversocket> server_;
    std::unique_ptr<Clientsocket> client_;
};

}  // namespace varno
