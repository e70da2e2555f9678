// carpark-backend: the game's account and user-data service as JSON over HTTP(S). Each request
// is POST /Client/<operation> with a JSON body; every call after the login carries its
// session ticket in the header X-Authorization. GET /api/timezone/America/New_York tells the
// date and time, for games that have no time service of their own.
#include <malloc.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/backend/BackendCore.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/BackendStore.h"
#include "platform/rooms/RoomKeys.h"
#include "servers/ServerArguments.h"

namespace {

constexpr const char* kUsage =
    "usage: carpark-backend [--bind ADDRESS] [--port N] [--data FILE|postgresql://...]\n"
    "                       [--tls-cert FILE --tls-key FILE] [--room-key FILE] [--print-room-key]\n"
    "  --bind       the address to listen on (default 127.0.0.1: this machine only; 0.0.0.0\n"
    "               lets games on other machines reach it)\n"
    "  --port       the TCP port (default 7430; 0 takes a free one and prints it first)\n"
    "  --data       the SQLite file (default carpark-backend.sqlite), or a PostgreSQL database\n"
    "               that several carpark-backend processes may share\n"
    "  --tls-cert   serve HTTPS with this PEM certificate (chain) and --tls-key's key;\n"
    "               without them plain HTTP, for a trusted network only\n"
    "  --room-key   the key that signs room tickets, made at the first start when missing\n"
    "               (default: the SQLite file's name with .room-key, or carpark-backend.room-key\n"
    "               for PostgreSQL); processes sharing a database share it\n"
    "  --print-room-key  print the room-ticket key's public half (for carpark-rooms --ticket-key)\n"
    "               and exit\n";

}  // namespace

int main(int argc, char** argv) {
  // A client gone mid-reply over TLS must not end the server.
  signal(SIGPIPE, SIG_IGN);
  servers::ServerArguments options;
  options.port = 7430;
  options.values["--data"] = "carpark-backend.sqlite";
  if (const auto exit = servers::ReadServerArguments(argc, argv, kUsage, {"--data", "--tls-cert", "--tls-key", "--room-key"},
                                                     {"--print-room-key"}, options)) {
    return *exit;
  }
  // A port in use is refused before a data file or a key is made for nothing.
  if (std::string busy; !options.flags.count("--print-room-key") && !backend::BackendServer::CanListen(options.bind, options.port, busy)) {
    std::cerr << "carpark-backend: " << busy << "\n";
    return 1;
  }
  const std::string& data = options.values["--data"];
  // The room-ticket key stays in its file: only its public half is ever printed.
  std::string roomKeyFile = options.values["--room-key"];
  if (roomKeyFile.empty()) {
    roomKeyFile = backend::BackendStore::IsPostgres(data) ? std::string("carpark-backend.room-key") : data + ".room-key";
  }
  std::string error;
  bool keyIsNew = false;
  std::optional<rooms::SigningKey> roomKey = rooms::LoadKeyFile(roomKeyFile, error, &keyIsNew);
  // Asking for the key never makes one: a key made beside a mistyped --data would be trusted by
  // room servers while the backend signs with another.
  if (options.flags.count("--print-room-key")) {
    if (!roomKey) {
      std::cerr << "carpark-backend: " << error;
      if (keyIsNew) std::cerr << ": starting carpark-backend with this --data makes it (--room-key names another file)";
      std::cerr << "\n";
      return 1;
    }
    std::cout << rooms::KeyText(roomKey->publicKey) << std::endl;
    return 0;
  }
  // A key made now is written only once the server listens, so a start that fails leaves none.
  if (!roomKey && keyIsNew) roomKey = rooms::NewSigningKey();
  if (!roomKey) {
    std::cerr << "carpark-backend: " << (keyIsNew ? std::string("cannot make a key") : error) << "\n";
    return 1;
  }
  // The stop signals are taken by one waiting thread, never by a handler amid a request;
  // blocked before any thread starts (the store may start some), so that every thread inherits it.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  // Each connection has its thread; a few shared arenas keep freed replies from piling up per thread.
  mallopt(M_ARENA_MAX, 4);

  std::unique_ptr<backend::BackendCore> core = backend::BackendCore::Open(data, backend::BackendLimits{}, nullptr, error);
  if (!core) {
    std::cerr << "carpark-backend: " << error << "\n";
    return 1;
  }

  backend::BackendServerOptions serving;
  serving.bind = options.bind;
  serving.port = options.port;
  serving.tlsCertFile = options.values["--tls-cert"];
  serving.tlsKeyFile = options.values["--tls-key"];
  std::unique_ptr<backend::BackendServer> server = backend::BackendServer::Create(*core, serving, error);
  if (!server) {
    std::cerr << "carpark-backend: " << error << "\n";
    return 1;
  }
  if (keyIsNew) {
    // Another process on the same database may have made it meanwhile: then its key signs.
    roomKey = rooms::KeepKeyFile(roomKeyFile, *roomKey, error);
    if (!roomKey) {
      std::cerr << "carpark-backend: " << error << "\n";
      return 1;
    }
  }
  core->IssueRoomTickets(*roomKey);
  if (options.port == 0) std::cout << server->Port() << std::endl;
  // A PostgreSQL address may hold a password: it is never written out.
  const std::string where = backend::BackendStore::IsPostgres(data) ? std::string("PostgreSQL") : data;
  std::cerr << "carpark-backend: listening on " << (serving.tlsCertFile.empty() ? "http://" : "https://") << options.bind
            << ":" << server->Port() << ", data in " << where << ", room tickets signed by "
            << rooms::KeyText(roomKey->publicKey) << "\n";

  std::atomic<bool> ended = false;
  std::thread stopper([&server, &ended, stops] {
    int signal = 0;
    sigwait(&stops, &signal);
    // A stop that comes while the server is still starting waits for it to run.
    while (!server->Running() && !ended) std::this_thread::yield();
    server->Stop();
  });
  const bool listened = server->Run();
  ended = true;
  // Wakes the stopper when the server ended on its own.
  kill(getpid(), SIGTERM);
  stopper.join();
  std::cerr << "carpark-backend: stopped\n";
  return listened ? 0 : 1;
}
