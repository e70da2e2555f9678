/*
 * Passes a table of host strings to backend::BackendHostProblem and compares each answer with the
 * exact wording expected, where an empty string means the host is accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/BackendHost.h"

namespace {

TEST(BackendHostTest, AnHttpOriginIsTakenAndAnythingElseSaysWhy) {
  struct Case {
    const char* host;
    const char* problem;
  };
  // The port is judged as the whole text after the host's colon: 65536 is one past the range, 74x
  // ends in a letter and 1:2 holds a second colon, so these share one message.
  const Case cases[] = {
      {"http://127.0.0.1:7430", ""},
      {"https://backend.example.com", ""},
      {"https://[::1]:7430", ""},
      {"http://127.0.0.1:", "has an empty port"},
      {"http://127.0.0.1:0", "has a port that is not a number from 1 to 65535"},
      {"http://127.0.0.1:65536", "has a port that is not a number from 1 to 65535"},
      {"http://127.0.0.1:74x", "has a port that is not a number from 1 to 65535"},
      {"http://127.0.0.1:1:2", "has a port that is not a number from 1 to 65535"},
      {"http://:7430", "names no host"},
      {"http://", "names no host"},
      {"ftp://127.0.0.1:7430", "does not begin with http:// or https://"},
      {"127.0.0.1:7430", "does not begin with http:// or https://"},
      {"http://127.0.0.1:7430/", "is not an origin: nothing may follow the host and port"},
      {"http://me@127.0.0.1:7430", "names a user: only a host and port may follow the scheme"},
      {"http://127.0.0.1 :7430", "holds a blank or a character outside plain ASCII"},
      {"https://[::1:7430", "opens an IPv6 host with [ and does not close it"},
      {"https://[::1]7430", "has something other than a port after its IPv6 host"},
  };
  for (const Case& c : cases) {
    // A failed EXPECT_EQ does not end the loop, so the trace tells which host it was.
    SCOPED_TRACE(c.host);
    EXPECT_EQ(backend::BackendHostProblem(c.host), c.problem);
  }
}

}  // namespace
