// carpark-backend: the game's account and user-data service as JSON over HTTP. Each request
// is POST /Client/<operation> with a JSON body; every call after the login carries its
// session ticket in the header X-Authorization.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/BackendCore.h"
#include "servers/ServerArguments.h"

namespace {

constexpr const char* kUsage = "usage: carpark-backend [--bind ADDRESS] [--port N] [--data FILE]\n";

}  // namespace

int main(int argc, char** argv) {
  servers::ServerArguments options;
  options.port = 7430;
  options.values["--data"] = "carpark-backend.sqlite";
  if (const auto exit = servers::ReadServerArguments(argc, argv, kUsage, {"--data"}, options)) return *exit;
  std::string openError;
  std::unique_ptr<backend::BackendCore> core = backend::BackendCore::Open(options.values["--data"], openError);
  if (!core) {
    std::cerr << "carpark-backend: " << openError << "\n";
    return 1;
  }

  // The stop signals are taken by one waiting thread, never by a handler amid a request.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  httplib::Server server;
  server.set_payload_max_length(backend::BackendCore::kMaxBodyBytes);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.Post(R"(/Client/([A-Za-z]{1,64}))", [&core](const httplib::Request& request, httplib::Response& response) {
    const std::string ticket = request.get_header_value("X-Authorization");
    const backend::CoreReply reply = core->Handle(request.matches[1].str(), ticket, request.body);
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
  });
  // Paths, statuses and the peer only: bodies and tickets hold secrets and player data.
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    std::fprintf(stderr, "%s %s %d %s\n", request.method.c_str(), request.path.c_str(), response.status,
                 request.remote_addr.c_str());
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) {
      response.set_content(
          "{\"code\":" + std::to_string(response.status) + ",\"error\":\"InvalidRequest\",\"errorMessage\":\"refused\"}",
          "application/json");
    }
  });

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.bind);
  } else if (!server.bind_to_port(options.bind, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "carpark-backend: cannot listen on " << options.bind << ":" << options.port << "\n";
    return 1;
  }
  if (options.port == 0) std::cout << port << std::endl;
  std::cerr << "carpark-backend: listening on " << options.bind << ":" << port << ", data in " << options.values["--data"] << "\n";

  std::thread stopper([&server, stops] {
    int signal = 0;
    sigwait(&stops, &signal);
    server.stop();
  });
  const bool listened = server.listen_after_bind();
  // Wakes the stopper when the server ended on its own.
  kill(getpid(), SIGTERM);
  stopper.join();
  std::cerr << "carpark-backend: stopped\n";
  return listened ? 0 : 1;
}
