#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

// How often one peer address may do something: a burst, then one more every `refillMs`.
// Keeps at most `maxAddresses` addresses; when full, those that have fully refilled go first,
// and a new address is refused while none has.
class AddressRateLimit {
 public:
  AddressRateLimit(std::size_t burst, std::int64_t refillMs, std::size_t maxAddresses = 100000);
  // Takes one turn for the address at `nowMs`; false when it has none left.
  bool Take(std::string_view address, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t atMs = 0;
  };
  double TokensAt(const Bucket& bucket, std::int64_t nowMs) const;

  std::size_t burst_;
  std::int64_t refillMs_;
  std::size_t maxAddresses_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
