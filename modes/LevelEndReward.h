#pragma once

// What the end of a level pays: values in, values out. The level pays and shows it; a watched
// video pays the rest of its multiple.
struct LevelEndReward {
  // For finishing: twice the level's money on a win, twice the fail money on a loss.
  int complete = 0;
  // The fail money for every crash the attempt had left.
  int crash = 0;
  int total = 0;

  static LevelEndReward Win(int levelMoney, int failMoney, int crashCount, int crashCountMax);
  static LevelEndReward Loss(int failMoney, int crashCount, int crashCountMax);
  // What the video adds to a total already paid, so the level pays `multiple` times in all.
  static int VideoExtra(int total, int multiple);
  // The total with the video, as the end screen offers it.
  static long long WithVideo(int total, int multiple) { return static_cast<long long>(total) * multiple; }

  // A career level's money: the start sum and a step per level, up to the most a level pays.
  static int LevelMoney(int start, int perLevel, int most, int levelIndex);
  // A season's reward in gold or money: the start sum and a step per season.
  static int SeasonReward(int start, int perSeason, int seasonIndex);
  // Whether reaching `levelIndex` finished a season of `levelsPerSeason` levels.
  static bool SeasonCompleted(int levelIndex, int levelsPerSeason);
};
