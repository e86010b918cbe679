// A small X session manager for the end-to-end tests: it ends the session of the programs that
// register with it the way a desktop's logout does, over XSMP, or starts a logout that the user
// then cancels.
//
//   e2e_session_manager READY_FILE
//
// It listens for clients, writes the value for SESSION_MANAGER into READY_FILE, and logs each
// step on standard output. On SIGUSR1 it asks every registered client to save itself for a
// shutdown (SaveYourself: both, shutdown, any interaction, not fast), grants a requested
// interaction at once, and once a client says it is done, tells it to die. On SIGUSR2 it asks
// the same, but once a client says it is done, the logout is cancelled (ShutdownCancelled) and
// the client runs on. It ends when a client that was told to die or whose logout was cancelled
// has closed its connection, or after two minutes.

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// State of one connected client. Each object stays in clients for the whole run, and its address
// is the data pointer handed to every callback of its connection.
struct Client {
    SmsConn connection = nullptr;
    bool registered = false;
    bool toldToDie = false;
    bool cancelled = false;
    bool closed = false;
};

// unique_ptr keeps each Client at a fixed address while the vector grows; the callbacks' data
// pointers rely on that.
std::vector<std::unique_ptr<Client>> clients;
// Connections whose client said goodbye, closed by the main loop.
std::vector<IceConn> goodbyes;
// Set once a client that was told to die, or whose logout was cancelled, has gone. It ends the
// main loop.
bool clientEnded = false;
// What follows a client's save: "die", or the logout cancelled (SIGUSR2).
bool cancelTheLogout = false;

// Flushes after every line, so a test that reads standard output through a pipe sees each step as
// it happens.
void log(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Turns the callback data back into the Client that newClient registered with it.
Client* clientOf(SmPointer data) {
    return static_cast<Client*>(data);
}

// A returning client keeps its previous id, and a new one gets an id from SmsGenerateClientID.
// Returning 0 refuses the registration.
Status registerClient(SmsConn connection, SmPointer data, char* previousId) {
    char* id = previousId != nullptr ? previousId : SmsGenerateClientID(connection);
    if (id == nullptr) {
        log("no client id");
        return 0;
    }
    SmsRegisterClientReply(connection, id);
    clientOf(data)->registered = true;
    log(std::string("registered ") + id);
    // Only an id made by SmsGenerateClientID is freed here; previousId is left alone.
    if (id != previousId) {
        std::free(id);
    }
    return 1;
}

// Granting at once lets a client that wants to ask the user go ahead without waiting.
void interactRequest(SmsConn connection, SmPointer, int) {
    log("interaction requested and granted");
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer, Bool cancelShutdown) {
    log(std::string("interaction done") + (cancelShutdown ? ", shutdown cancelled" : ""));
}

// A save that the client asks for on its own is only logged; nothing is sent in reply.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {
    log("the client asked for a save");
}

void saveYourselfPhase2Request(SmsConn connection, SmPointer) {
    log("phase 2 requested and granted");
    SmsSaveYourselfPhase2(connection);
}

// The flag set by the last signal decides the reply: SIGUSR2 leads to ShutdownCancelled, SIGUSR1
// to Die. The cancelled and toldToDie flags limit each message to one per client, even if the
// client reports done again.
void saveYourselfDone(SmsConn connection, SmPointer data, Bool success) {
    log(std::string("save done, success ") + (success ? "yes" : "no"));
    Client* client = clientOf(data);
    if (cancelTheLogout) {
        if (!client->cancelled) {
            client->cancelled = true;
            SmsShutdownCancelled(connection);
            log("shutdown cancelled sent");
        }
    } else if (!client->toldToDie) {
        client->toldToDie = true;
        SmsDie(connection);
        log("die sent");
    }
}

// Logs and frees the reasons, cleans up the SM side, and queues the ICE connection on goodbyes.
// The main loop closes that connection once IceProcessMessages has returned, not from inside this
// callback.
void closeConnection(SmsConn connection, SmPointer data, int count, char** reasons) {
    Client* client = clientOf(data);
    std::string line = "the client closed its connection";
    for (int i = 0; i < count; ++i) {
        line += std::string(" (") + reasons[i] + ")";
    }
    log(line);
    SmFreeReasons(count, reasons);
    client->closed = true;
    // Only a close after Die or ShutdownCancelled ends the run; a client that leaves before either
    // does not.
    if (client->toldToDie || client->cancelled) {
        clientEnded = true;
    }
    // The ICE connection is fetched before SmsCleanUp, which releases the SmsConn.
    goodbyes.push_back(SmsGetIceConnection(connection));
    SmsCleanUp(connection);
}

// Properties are not kept: each one, and then the array, is freed at once.
void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}

// Always answers with an empty property list.
void getProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

// Called for each new SM connection. It creates the connection's Client and registers every
// callback with that Client as data; the mask tells SMlib which callbacks are set.
Status newClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char**) {
    clients.push_back(std::make_unique<Client>());
    Client* client = clients.back().get();
    client->connection = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, client};
    callbacks->interact_request = {interactRequest, client};
    callbacks->interact_done = {interactDone, client};
    callbacks->save_yourself_request = {saveYourselfRequest, client};
    callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, client};
    callbacks->save_yourself_done = {saveYourselfDone, client};
    callbacks->close_connection = {closeConnection, client};
    callbacks->set_properties = {setProperties, client};
    callbacks->delete_properties = {deleteProperties, client};
    callbacks->get_properties = {getProperties, client};
    log("a client connected");
    return 1;
}

// Every client of the loopback and the local socket is let in without ICE authentication.
Bool acceptAnyHost(char*) {
    return True;
}

// Only clients that have registered and not closed are asked to save. A client that connected but
// never registered gets nothing.
void endSession() {
    for (const auto& client : clients) {
        if (client->registered && !client->closed) {
            SmsSaveYourself(client->connection, SmSaveBoth, True, SmInteractStyleAny, False);
            log("save yourself sent (both, shutdown, any interaction, not fast)");
        }
    }
}

}  // namespace

// Sets up ICE listening and publishes the address. It then polls the signal descriptor, the
// listeners and the open client connections in one loop until a client has ended or the deadline
// passes.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: e2e_session_manager READY_FILE\n", stderr);
        return 2;
    }
    // SmsInitialize and IceListenForConnections write their failure message here, up to sizeof
    // error bytes.
    char error[256] = "";
    if (!SmsInitialize("vurmalo-test", "1.0", newClient, nullptr, acceptAnyHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenCount; ++i) {
        IceSetHostBasedAuthProc(listeners[i], acceptAnyHost);
    }
    // The list of all the listeners' network ids, which is the value a client needs in
    // SESSION_MANAGER.
    char* networkIds = IceComposeNetworkIdList(listenCount, listeners);
    {
        // The address is written to READY_FILE.part, the stream is closed as its block ends, and
        // the file is then renamed. A reader waiting for READY_FILE therefore never sees it half
        // written.
        std::ofstream ready(std::string(argv[1]) + ".part");
        ready << networkIds << '\n';
    }
    std::rename((std::string(argv[1]) + ".part").c_str(), argv[1]);
    std::free(networkIds);
    log("listening");

    sigset_t usr;
    sigemptyset(&usr);
    sigaddset(&usr, SIGUSR1);
    sigaddset(&usr, SIGUSR2);
    // Blocking SIGUSR1 and SIGUSR2 keeps them from being delivered as signals. They queue for the
    // signalfd, which poll watches like any other descriptor.
    sigprocmask(SIG_BLOCK, &usr, nullptr);
    const int signals = signalfd(-1, &usr, SFD_CLOEXEC);

    // Two-minute limit. It is checked once per round, and poll's 500 ms timeout keeps the rounds
    // coming even when nothing happens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<IceConn> connections;
    while (!clientEnded) {
        if (std::chrono::steady_clock::now() > deadline) {
            log("timed out");
            return 1;
        }
        std::vector<pollfd> fds;
        // Layout of fds: index 0 is the signalfd, then one entry per listener, then one per open
        // connection. The indexes used below depend on this order.
        fds.push_back({signals, POLLIN, 0});
        for (int i = 0; i < listenCount; ++i) {
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        }
        std::vector<IceConn> open;
        for (IceConn connection : connections) {
            // Connections whose ICE setup was rejected are dropped before polling.
            if (IceConnectionStatus(connection) != IceConnectRejected) {
                open.push_back(connection);
            }
        }
        for (IceConn connection : open) {
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        }
        // On a poll error, such as an interrupted call, the round starts over.
        if (poll(fds.data(), fds.size(), 500) < 0) {
            continue;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            (void)read(signals, &info, sizeof info);
            // One signal is read per round, and another pending one is seen by the next poll. Each
            // signal read sends SaveYourself again, with the reply chosen by this latest signal.
            cancelTheLogout = info.ssi_signo == SIGUSR2;
            log(cancelTheLogout ? "a logout that will be cancelled" : "ending the session");
            endSession();
        }
        std::vector<IceConn> accepted;
        for (int i = 0; i < listenCount; ++i) {
            if (fds[1 + static_cast<std::size_t>(i)].revents & POLLIN) {
                IceAcceptStatus status{};
                // The ICE handshake is not finished when this returns. Messages are processed
                // until the connection leaves the pending state or its I/O fails.
                IceConn connection = IceAcceptConnection(listeners[i], &status);
                if (connection == nullptr) {
                    continue;
                }
                IceConnectStatus connect = IceConnectPending;
                while ((connect = IceConnectionStatus(connection)) == IceConnectPending) {
                    if (IceProcessMessages(connection, nullptr, nullptr) ==
                        IceProcessMessagesIOError) {
                        break;
                    }
                }
                // Accepted connections join the polled set only from the next round, because fds
                // was built before they existed.
                if (connect == IceConnectAccepted) {
                    accepted.push_back(connection);
                } else {
                    IceCloseConnection(connection);
                }
            }
        }
        std::vector<IceConn> still;
        for (std::size_t i = 0; i < open.size(); ++i) {
            const pollfd& fd = fds[1 + static_cast<std::size_t>(listenCount) + i];
            // POLLHUP and POLLERR count too, so a dropped peer reaches IceProcessMessages and
            // shows up as an I/O error.
            if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
                if (IceProcessMessages(open[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                    log("the client's connection broke");
                    // With shutdown negotiation turned off, IceCloseConnection closes the broken
                    // connection without negotiating with the peer.
                    IceSetShutdownNegotiation(open[i], False);
                    IceCloseConnection(open[i]);
                    // A broken connection is not matched to its Client. If any client was told to
                    // die or had its logout cancelled, the run ends.
                    for (const auto& client : clients) {
                        if (client->toldToDie || client->cancelled) {
                            clientEnded = true;
                        }
                    }
                    continue;
                }
            }
            still.push_back(open[i]);
        }
        connections.clear();
        for (IceConn connection : still) {
            bool gone = false;
            // Connections queued by closeConnection during this round's message processing are
            // closed here and not polled again.
            for (IceConn goodbye : goodbyes) {
                gone = gone || goodbye == connection;
            }
            if (gone) {
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
            } else {
                connections.push_back(connection);
            }
        }
        // goodbyes only ever holds this round's closes, so it is emptied once they are handled.
        goodbyes.clear();
        connections.insert(connections.end(), accepted.begin(), accepted.end());
    }
    log("the session ended");
    return 0;
}
