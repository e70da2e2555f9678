#pragma once
#include <optional>
#include <string>
#include <vector>

#include "services/OutboxMark.h"

// The changes waiting for the backend, kept in the preference store beside the values they
// carry: an entry is written in the same frame (so the same commit) as its change, and it
// survives a kill, a restart, an offline run and a server that died mid-request. One entry
// per backend key holds the newest value and an order number; it leaves only once the
// backend has acknowledged that order.
//
// Every request carries this device's mark, per run of the store the highest order sent, in
// the same update. A download reading that mark knows which of this device's values the
// server holds even when the acknowledgement was lost, so a balance change is never counted
// twice; and because runs are named, an entry made on a store put back from a backup or copied
// to another device is never taken for one the server holds only because its order is lower.
class UploadOutbox {
 public:
  struct Entry {
    std::string key;
    std::string value;
    long long order = 0;
  };
  // A balance value that may have reached the server before a newer one replaced it.
  struct Issued {
    long long order = 0;
    int value = 0;
  };

  // Makes the value the key's newest; for a balance, a replaced value that may have been
  // sent is kept until the server's mark tells whether it arrived.
  static void Put(const std::string& key, const std::string& value, bool balance);
  static std::optional<Entry> Find(const std::string& key);
  // Every entry, oldest order first.
  static std::vector<Entry> Entries();
  // Goes up at every Put: a holder that found the outbox empty looks again only after one.
  static unsigned long long Puts();
  // Whether the store has committed every Put so far: only committed values leave.
  static bool Committed();
  // The entries are on their way: a later replacement keeps their values.
  static void MarkIssued(const std::vector<Entry>& entries);

  // The server holds this entry's value: the entry goes unless a newer value replaced it.
  static void Acknowledged(const Entry& entry, bool balance);
  // The entry goes without reaching the server, unless a newer value replaced it.
  static void Drop(const Entry& entry);
  // The server's mark of this device tells which orders it applied: those entries go.
  // Returns, for a balance, the value of this device it holds, if any of them.
  static std::optional<int> ResolveByMark(const std::string& key, const OutboxMark& mark, bool balance);
  // Whether the mark holds the entry of that order of this store.
  static bool Applied(const OutboxMark& mark, long long order);
  // The mark holds entries this store never made: another copy of it went on.
  static bool Forked(const OutboxMark& mark);
  // The mark after the server applies these entries on top of `server`.
  static std::string MarkAfter(const OutboxMark& server, const std::vector<Entry>& sent);
  // The runs of this store that made entries, oldest first.
  static std::vector<OutboxRun> Runs();

  // A balance's value as this device last knew the server to hold it.
  static std::optional<int> Base(const std::string& key);
  static void SetBase(const std::string& key, int value);
  // For a record merged field by field: its text as this device last knew the server to hold.
  static std::optional<std::string> TextBase(const std::string& key);
  static void SetTextBase(const std::string& key, const std::string& text);

  // The user-data key under which this device's mark is kept on the server.
  static std::string MarkKey();
  // Draws this device a new name: a copy of the store went on under the old one, whose mark
  // stays that copy's.
  static void NewDevice();
  static constexpr const char* kMarkPrefix = "OutboxMark_";

 private:
  static std::vector<Issued> IssuedValues(const std::string& key);
  static void SetIssuedValues(const std::string& key, const std::vector<Issued>& values);
};
