#pragma once

// A downloaded balance merged with this device's own change: values in, values out.
class BalanceMerge {
 public:
  struct Result {
    // The server's value plus what changed here since this device last knew the server's,
    // less what this device paid for events the account had already counted, kept within 0
    // and the top a balance may reach.
    int merged = 0;
    // The sum fell below 0 (two devices spent the same money) and reads as 0.
    bool raisedToZero = false;
    // The server does not hold the merged value.
    bool differs = false;
  };
  static Result Merge(int server, int local, int base, long long countedElsewhere = 0);
  // The merged value goes up when the server lacks it or a change of this device still waits.
  static bool NeedsUpload(const Result& result, bool changeWaiting) { return result.differs || changeWaiting; }
  // After an upload refused because a balance changed on the server, the download again goes
  // at once; only a refusal straight after another waits for the backoff.
  static bool ConflictWaits(int conflictsInRow) { return conflictsInRow > 0; }
};
