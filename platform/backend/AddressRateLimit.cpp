/*
 * Gives an address a bucket of tokens that refills with time. Take works out the refill from the
 * time passed, so no timer is needed, and one mutex guards the buckets.
 */
#include "platform/backend/AddressRateLimit.h"

#include <algorithm>

namespace backend {

AddressRateLimit::AddressRateLimit(std::size_t burst, std::int64_t refillMs, std::size_t maxAddresses)
    : burst_(burst), refillMs_(std::max<std::int64_t>(refillMs, 1)), maxAddresses_(std::max<std::size_t>(maxAddresses, 1)) {}

double AddressRateLimit::TokensAt(const Bucket& bucket, std::int64_t nowMs) const {
  // With refillMs 1000, 2500 ms bring 2.5 tokens; a clock that steps back brings 0.
  const double gained = static_cast<double>(std::max<std::int64_t>(nowMs - bucket.atMs, 0)) / static_cast<double>(refillMs_);
  return std::min(static_cast<double>(burst_), bucket.tokens + gained);
}

bool AddressRateLimit::Take(std::string_view address, std::int64_t nowMs) {
  if (burst_ == 0) return false;
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(std::string(address));
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxAddresses_) {
      // A full bucket equals a new one, so dropping it loses nothing.
      std::erase_if(buckets_, [&](const auto& entry) { return TokensAt(entry.second, nowMs) >= static_cast<double>(burst_); });
      if (buckets_.size() >= maxAddresses_) return false;
    }
    it = buckets_.emplace(std::string(address), Bucket{static_cast<double>(burst_), nowMs}).first;
  }
  Bucket& bucket = it->second;
  bucket.tokens = TokensAt(bucket, nowMs);
  // Keeps the later time, so a clock stepping back cannot credit the same span twice.
  bucket.atMs = std::max(bucket.atMs, nowMs);
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

}  // namespace backend
