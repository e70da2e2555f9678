/*
 * Keeps the newest value of each key that waits for upload, in the preference store, under an
 * order number that Put raises by one each time. A sender reads Entries, calls MarkIssued for what
 * goes out, and ends with Acknowledged or Drop, which remove an entry only if no later Put
 * replaced it. Replaced balances that may have been sent are kept aside, so ResolveByMark can find
 * the value a server's mark shows as applied. The stored list of runs ties order numbers to the
 * run that issued them, which the marks need to tell copies of one store apart.
 */
#include "services/UploadOutbox.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <random>
#include <set>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using prefs::PlayerPrefs;

// The underscore matters: Entries finds values by this prefix, and the order, issued and other
// bookkeeping keys must not match it.
constexpr std::string_view kValuePrefix = "Outbox_";
constexpr const char* kOrderPrefix = "OutboxOrder_";
constexpr const char* kIssuedPrefix = "OutboxIssued_";
constexpr const char* kBasePrefix = "SyncBase_";
constexpr const char* kLastOrder = "OutboxLastOrder";
constexpr const char* kDevice = "OutboxDevice";
constexpr const char* kRuns = "OutboxRuns";
// Replaced values wait here only while requests fail; past this the oldest go.
constexpr size_t kMostIssued = 32;

// What this run knows beyond the store, tied to the store it was learnt on.
struct RunState {
  std::weak_ptr<prefs::PreferenceStore> store;
  // The store's commit count just before the last Put; Committed compares against it.
  long long commitsBeforeLastPut = -1;
  unsigned long long puts = 0;
  long long lastOrderAtStart = 0;  // entries up to here come from an earlier run
  // Orders marked as issued in this run. They are held in memory only, so a later run can't know
  // them and has to assume that older entries went out.
  std::set<long long> issued;
  bool runNamed = false;
};

RunState& State() {
  static RunState state;
  const std::shared_ptr<prefs::PreferenceStore> current = PlayerPrefs::Current();
  // A changed store makes everything learnt on the old one void. Put calls this before it raises
  // the last order, so lastOrderAtStart doesn't include this run's own entries.
  if (state.store.lock() != current) {
    state = RunState{};
    state.store = current;
    state.lastOrderAtStart = PlayerPrefs::GetInt(kLastOrder);
  }
  return state;
}

std::optional<long long> ParseNumber(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "12a", an empty text and a value too large for long long
  // all give no number.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Reads a stored "a:b;c:d" list: each item split at its first colon; items without one are
// skipped, as a damaged store may hold.
template <typename Visit>
void ForEachPair(std::string_view rest, Visit visit) {
  while (!rest.empty()) {
    // The last item has no semicolon, so both lengths are capped at what is left. "7:500;8:450"
    // yields 7 and 500, then 8 and 450, and leaves an empty rest that ends the loop.
    const size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view item = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const size_t colon = item.find(':');
    if (colon != std::string_view::npos) visit(item.substr(0, colon), item.substr(colon + 1));
  }
}

bool MaySent(const RunState& state, long long order) {
  // Errs towards yes: an entry of an earlier run counts as possibly sent, because its issued mark
  // was lost with that run.
  return order <= state.lastOrderAtStart || state.issued.contains(order);
}

// Two installs on one machine are two devices, and two runs on copies of one store two runs,
// so names are drawn, never the machine's.
std::string DrawName(int digits) {
  // Each hex digit carries four drawn bits, so a 12-digit run name has 48 and a 16-digit device
  // name 64.
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (int i = 0; i < digits; ++i) name += kHex[random() % 16];
  return name;
}

void WriteRuns(const std::vector<OutboxRun>& runs) {
  std::string text;
  for (const OutboxRun& run : runs) {
    if (!text.empty()) text += ';';
    text += run.name + ':' + std::to_string(run.start);
  }
  PlayerPrefs::SetString(kRuns, text);
}

}  // namespace

void UploadOutbox::Put(const std::string& key, const std::string& value, bool balance) {
  RunState& state = State();
  const std::shared_ptr<prefs::PreferenceStore> store = state.store.lock();
  // Counted before the writes: a store that commits each write at once has committed them.
  state.commitsBeforeLastPut = store ? store->Commits() : -1;
  ++state.puts;
  if (!state.runNamed) {
    // This run's first entry: the entries after the store's last order are this run's.
    state.runNamed = true;
    std::vector<OutboxRun> runs = Runs();
    // The run starts at the last order before its first entry: with 40 stored, this run owns 41
    // onwards. Past the limit the oldest run is forgotten.
    runs.push_back({DrawName(12), PlayerPrefs::GetInt(kLastOrder)});
    if (runs.size() > OutboxMark::kMostRuns) runs.erase(runs.begin());
    WriteRuns(runs);
  }
  if (balance) {
    // A balance that may have reached the server is kept before it is overwritten. If order 7 with
    // 500 was issued and 450 comes in, "7:500" joins the issued list and 450 waits as order 8. An
    // unsent balance is simply replaced.
    if (const std::optional<Entry> old = Find(key); old && MaySent(state, old->order)) {
      if (const std::optional<long long> number = ParseNumber(old->value)) {
        std::vector<Issued> issued = IssuedValues(key);
        issued.push_back({old->order, static_cast<int>(*number)});
        if (issued.size() > kMostIssued) issued.erase(issued.begin());
        SetIssuedValues(key, issued);
      }
    }
  }
  // Even an equal value gets a new number, because the order, not the value, tells later whether
  // an entry was replaced while its request ran.
  const int order = PlayerPrefs::GetInt(kLastOrder) + 1;
  PlayerPrefs::SetInt(kLastOrder, order);
  PlayerPrefs::SetString(std::string(kValuePrefix) + key, value);
  PlayerPrefs::SetInt(kOrderPrefix + key, order);
}

std::optional<UploadOutbox::Entry> UploadOutbox::Find(const std::string& key) {
  const std::string valueKey = std::string(kValuePrefix) + key;
  // The value key alone decides whether an entry exists, so an empty value is still an entry to
  // send.
  if (!PlayerPrefs::HasKey(valueKey)) return std::nullopt;
  return Entry{key, PlayerPrefs::GetString(valueKey), PlayerPrefs::GetInt(kOrderPrefix + key)};
}

std::vector<UploadOutbox::Entry> UploadOutbox::Entries() {
  std::vector<Entry> entries;
  for (const std::string& stored : PlayerPrefs::Keys()) {
    if (stored.size() <= kValuePrefix.size() || stored.compare(0, kValuePrefix.size(), kValuePrefix) != 0) continue;
    if (std::optional<Entry> entry = Find(stored.substr(kValuePrefix.size()))) entries.push_back(std::move(*entry));
  }
  // Oldest first. A replaced key has a new number and so moves to the end.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return entries;
}

unsigned long long UploadOutbox::Puts() { return State().puts; }

bool UploadOutbox::Committed() {
  RunState& state = State();
  const std::shared_ptr<prefs::PreferenceStore> store = state.store.lock();
  // One commit after the last Put is enough: a count of 12 before it and 13 now means that it is
  // stored. Without a store the answer is no.
  return store && store->Commits() > state.commitsBeforeLastPut;
}

void UploadOutbox::MarkIssued(const std::vector<Entry>& entries) {
  RunState& state = State();
  // Must happen before a later Put replaces the entry, or the sent balance won't be kept for
  // ResolveByMark.
  for (const Entry& entry : entries) state.issued.insert(entry.order);
}

void UploadOutbox::Acknowledged(const Entry& entry, bool balance) {
  if (balance) {
    // The acknowledged balance becomes the base, the value known to be on the server. Issued
    // values up to its order are then superseded and go.
    if (const std::optional<long long> number = ParseNumber(entry.value)) SetBase(entry.key, static_cast<int>(*number));
    std::vector<Issued> issued = IssuedValues(entry.key);
    std::erase_if(issued, [&](const Issued& i) { return i.order <= entry.order; });
    SetIssuedValues(entry.key, issued);
  }
  const std::optional<Entry> current = Find(entry.key);
  // If a Put came in while order 7 was under way, the key now holds order 8, which stays and waits
  // for its own upload.
  if (current && current->order == entry.order) {
    PlayerPrefs::DeleteKey(std::string(kValuePrefix) + entry.key);
    PlayerPrefs::DeleteKey(kOrderPrefix + entry.key);
  }
}

void UploadOutbox::Drop(const Entry& entry) {
  const std::optional<Entry> current = Find(entry.key);
  // Gives up this entry only, not a newer value of the key; the base and the issued values are
  // left as they are.
  if (!current || current->order != entry.order) return;
  PlayerPrefs::DeleteKey(std::string(kValuePrefix) + entry.key);
  PlayerPrefs::DeleteKey(kOrderPrefix + entry.key);
}

// Settles a key from the server's mark alone, as when an answer was lost. Returns the newest
// applied balance, or nothing if none applied; for other keys it only clears an applied entry and
// returns nothing. The base is not touched here.
std::optional<int> UploadOutbox::ResolveByMark(const std::string& key, const OutboxMark& mark, bool balance) {
  std::optional<Issued> held;
  const std::optional<Entry> current = Find(key);
  const std::vector<OutboxRun> runs = Runs();
  auto applied = [&](long long order) { return mark.Applied(runs, order); };
  const bool currentApplied = current && applied(current->order);
  if (balance) {
    std::vector<Issued> issued = IssuedValues(key);
    for (const Issued& i : issued) {
      // The highest applied order wins. With 5:500 and 7:450 applied and order 8 not, the result
      // is 450, both leave the list and order 8 keeps waiting.
      if (applied(i.order) && (!held || i.order > held->order)) held = i;
    }
    // The waiting entry is newer than the values it replaced, so it overrides them when it was
    // applied and its text is a number.
    if (currentApplied) {
      if (const std::optional<long long> number = ParseNumber(current->value)) {
        held = Issued{current->order, static_cast<int>(*number)};
      }
    }
    if (std::erase_if(issued, [&](const Issued& i) { return applied(i.order); }) > 0) SetIssuedValues(key, issued);
  }
  if (currentApplied) {
    PlayerPrefs::DeleteKey(std::string(kValuePrefix) + key);
    PlayerPrefs::DeleteKey(kOrderPrefix + key);
  }
  if (!held) return std::nullopt;
  return held->value;
}

std::optional<int> UploadOutbox::Base(const std::string& key) {
  // Asks for the key first, so that a stored base of 0 differs from having no base.
  if (!PlayerPrefs::HasKey(kBasePrefix + key)) return std::nullopt;
  return PlayerPrefs::GetInt(kBasePrefix + key);
}

void UploadOutbox::SetBase(const std::string& key, int value) { PlayerPrefs::SetInt(kBasePrefix + key, value); }

std::optional<std::string> UploadOutbox::TextBase(const std::string& key) {
  // Text and number bases share one prefix, so a key must stay with one kind.
  if (!PlayerPrefs::HasKey(kBasePrefix + key)) return std::nullopt;
  return PlayerPrefs::GetString(kBasePrefix + key);
}

void UploadOutbox::SetTextBase(const std::string& key, const std::string& text) {
  // An unchanged text is not written again.
  if (PlayerPrefs::HasKey(kBasePrefix + key) && PlayerPrefs::GetString(kBasePrefix + key) == text) return;
  PlayerPrefs::SetString(kBasePrefix + key, text);
}

bool UploadOutbox::Applied(const OutboxMark& mark, long long order) { return mark.Applied(Runs(), order); }

bool UploadOutbox::Forked(const OutboxMark& mark) { return mark.Forked(Runs(), PlayerPrefs::GetInt(kLastOrder)); }

std::string UploadOutbox::MarkAfter(const OutboxMark& server, const std::vector<Entry>& sent) {
  // Works on a copy of the server's mark and adds the orders being sent; the local store isn't
  // changed.
  OutboxMark mark = server;
  const std::vector<OutboxRun> runs = Runs();
  for (const Entry& entry : sent) mark.Record(runs, entry.order);
  return mark.Write();
}

std::vector<OutboxRun> UploadOutbox::Runs() {
  std::vector<OutboxRun> runs;
  ForEachPair(PlayerPrefs::GetString(kRuns), [&](std::string_view name, std::string_view number) {
    if (!OutboxMark::IsRunName(name)) return;
    const std::optional<long long> start = ParseNumber(number);
    // A damaged list keeps the runs that still read in order.
    if (!start || (!runs.empty() && *start < runs.back().start)) return;
    runs.push_back({std::string(name), *start});
  });
  return runs;
}

std::string UploadOutbox::MarkKey() {
  std::string id = PlayerPrefs::GetString(kDevice);
  // The name is drawn once and stored, so later calls give the same key. One longer than 32
  // characters is replaced like a missing one.
  if (id.empty() || id.size() > 32) {
    id = DrawName(16);
    PlayerPrefs::SetString(kDevice, id);
  }
  return kMarkPrefix + id;
}

// Only the device name changes, and with it the next MarkKey; entries, bases and runs stay.
void UploadOutbox::NewDevice() { PlayerPrefs::SetString(kDevice, DrawName(16)); }

std::vector<UploadOutbox::Issued> UploadOutbox::IssuedValues(const std::string& key) {
  std::vector<Issued> out;
  ForEachPair(PlayerPrefs::GetString(kIssuedPrefix + key), [&](std::string_view left, std::string_view right) {
    const std::optional<long long> order = ParseNumber(left);
    const std::optional<long long> value = ParseNumber(right);
    // Values outside the int range are skipped, so the cast can't alter a number.
    if (order && value && *value >= INT_MIN && *value <= INT_MAX) out.push_back({*order, static_cast<int>(*value)});
  });
  return out;
}

void UploadOutbox::SetIssuedValues(const std::string& key, const std::vector<Issued>& values) {
  if (values.empty()) {
    // An empty list removes its key instead of storing an empty text.
    if (PlayerPrefs::HasKey(kIssuedPrefix + key)) PlayerPrefs::DeleteKey(kIssuedPrefix + key);
    return;
  }
  std::string text;
  for (const Issued& i : values) {
    if (!text.empty()) text += ';';
    text += std::to_string(i.order) + ':' + std::to_string(i.value);
  }
  PlayerPrefs::SetString(kIssuedPrefix + key, text);
}
