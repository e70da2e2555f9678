/*
 * Exercises PreferenceStore in memory for typed reads, defaults and deletes, and on a real SQLite
 * file for what must outlast the object: values, batches, rollbacks and recovery from a damaged
 * file. The file tests write through one store, let it go, and open the same path again, so the
 * later checks see what reached the disk. RawConnection plays a second user of that file, holding
 * its lock or planting a trigger to make the store's writes fail. LogCapture is set up just before
 * the calls whose messages are counted or searched.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>

#include "platform/engine/Log.h"
#include "tests/platform/files/TempFolder.h"

namespace {

using prefs::Batch;
using prefs::OpenStatus;
using prefs::PreferenceStore;
using prefs::ValueType;
using prefs::WriteStatus;

class FileStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path StorePath() const { return temp.Path() / "data" / "prefs.sqlite"; }
  // Uses EXPECT because ASSERT can only return from a void function. A failed open therefore still
  // hands back its store pointer, which may be null, and a test that must stop there asserts on
  // it.
  std::shared_ptr<PreferenceStore> OpenStore(prefs::OpenOptions options = {}) {
    auto result = PreferenceStore::Open(StorePath(), options);
    EXPECT_EQ(result.status, OpenStatus::Ok) << result.error;
    return result.store;
  }
  // gtest builds the fixture anew for each test, so no file carries over. Stores local to a test
  // body are destroyed before this member.
  testing_files::TempFolder temp;
};

// Another process's connection to the same file.
class RawConnection {
 public:
  explicit RawConnection(const std::filesystem::path& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
  }
  ~RawConnection() { sqlite3_close(db_); }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  // Gives the first column of the first row; a statement that does not prepare or yields no row
  // leaves the result empty.
  std::string Text(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Also reached when prepare failed, where stmt is null and finalize does nothing. A statement
    // left open would make sqlite3_close in the destructor refuse to close.
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(PreferenceStoreTest, TypedValuesAndDefaults) {
  auto store = PreferenceStore::OpenMemory();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("MONEY", 20000), 20000);
  EXPECT_EQ(store->GetFloat("Tilt", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("FIRSTRUNAPP"), "");
  EXPECT_FALSE(store->HasKey("MONEY"));

  EXPECT_EQ(store->SetInt("MONEY", 150), WriteStatus::Ok);
  EXPECT_EQ(store->SetFloat("Tilt", 0.1f), WriteStatus::Ok);
  EXPECT_EQ(store->SetString("FIRSTRUNAPP", "active"), WriteStatus::Ok);
  EXPECT_EQ(store->GetInt("MONEY"), 150);
  // Compared exactly, not with a tolerance: 0.1f has no exact binary form, so the same float bits
  // must come back.
  EXPECT_EQ(store->GetFloat("Tilt"), 0.1f);
  EXPECT_EQ(store->GetString("FIRSTRUNAPP"), "active");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"FIRSTRUNAPP", "MONEY", "Tilt"}));

  EXPECT_EQ(store->DeleteKey("MONEY"), WriteStatus::Ok);
  EXPECT_FALSE(store->HasKey("MONEY"));
  // Deleting a key that does not exist counts as success.
  EXPECT_EQ(store->DeleteKey("NeverThere"), WriteStatus::Ok);
  EXPECT_EQ(store->DeleteAll(), WriteStatus::Ok);
  EXPECT_TRUE(store->Keys().empty());
}

TEST(PreferenceStoreTest, ReadingUnderAnotherTypeGivesTheDefaultAndLogs) {
  auto store = PreferenceStore::OpenMemory();
  ASSERT_EQ(store->SetString("SoundIndex", "1"), WriteStatus::Ok);
  engine::LogCapture log;
  EXPECT_EQ(store->GetInt("SoundIndex", 7), 7);
  EXPECT_EQ(store->GetFloat("SoundIndex", 0.5f), 0.5f);
  EXPECT_TRUE(store->HasKey("SoundIndex"));
  // One line for each of the two mistyped reads; HasKey looks at presence alone and must not log.
  EXPECT_EQ(log.Count("\"SoundIndex\""), 2);

  // Setting under another type replaces the value and its type.
  ASSERT_EQ(store->SetInt("SoundIndex", 1), WriteStatus::Ok);
  EXPECT_EQ(store->TypeOf("SoundIndex"), ValueType::Int);
  EXPECT_EQ(store->GetString("SoundIndex", "none"), "none");
  EXPECT_EQ(store->GetInt("SoundIndex"), 1);
}

TEST_F(FileStoreTest, EveryKindOfValueSurvivesReopening) {
  // The length is given because the constructor taking only a pointer would stop at the zero byte
  // and hold just "a".
  const std::string withNul("a\0b", 3);
  // The bytes ff and fe never occur in valid UTF-8, so this shows that strings come back byte for
  // byte.
  const std::string badUtf8 = "name\xff\xfe";
  // Would end the statement and drop the table if a key were pasted into the SQL text instead of
  // being bound.
  const std::string hostileKey = "x'); DROP TABLE prefs; --";
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    Batch b;
    b.SetInt("min", INT_MIN).SetInt("max", INT_MAX).SetFloat("tenth", 0.1f);
    // SQLite turns a NaN bound as a double into NULL, so this value needs care from the store to
    // come back as NaN.
    b.SetFloat("nan", std::nanf("")).SetFloat("inf", INFINITY).SetFloat("neg", -1.5e-30f);
    b.SetString("nul", withNul).SetString("bad", badUtf8).SetString("empty", "");
    b.SetString("turkish", "Sürücü ğış").SetString(hostileKey, "kept").SetInt("", 5);
    ASSERT_EQ(store->Commit(b), WriteStatus::Ok);
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetFloat("inf"), INFINITY);
  EXPECT_EQ(store->GetFloat("neg"), -1.5e-30f);
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("bad"), badUtf8);
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->TypeOf("empty"), ValueType::String);
  EXPECT_EQ(store->GetString("turkish"), "Sürücü ğış");
  EXPECT_EQ(store->GetString(hostileKey), "kept");
  EXPECT_EQ(store->GetInt(""), 5);
  // Twelve distinct keys were set, the empty one included.
  EXPECT_EQ(store->Keys().size(), 12u);
  // Written ahead-log mode is a property of the file, so another connection sees it.
  EXPECT_EQ(RawConnection(StorePath()).Text("PRAGMA journal_mode"), "wal");
}

TEST_F(FileStoreTest, BatchAppliesInOrderAndPersists) {
  {
    auto store = OpenStore();
    ASSERT_EQ(store->SetString("old", "x"), WriteStatus::Ok);
    Batch b;
    // Order decides the outcome: DeleteAll removes "old" and the "a" queued before it, "c" is set
    // and deleted again, and "b" goes from the string "two" to the float 2.0. Only "b" is left.
    b.SetInt("a", 1).DeleteAll().SetString("b", "two").SetInt("c", 3).DeleteKey("c").SetFloat("b", 2.0f);
    ASSERT_EQ(store->Commit(b), WriteStatus::Ok);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(store->GetFloat("b"), 2.0f);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(store->GetFloat("b"), 2.0f);
}

TEST_F(FileStoreTest, WritesWhileAnotherConnectionHoldsTheLockFailAndKeepNothing) {
  // With no busy timeout a locked file is reported at once instead of being waited for.
  auto store = OpenStore({.busyTimeoutMs = 0});
  ASSERT_EQ(store->SetInt("MONEY", 100), WriteStatus::Ok);
  {
    RawConnection other(StorePath());
    // Takes SQLite's write lock without changing anything. In WAL mode readers are not held up by
    // it, so the reads below can still succeed.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    engine::LogCapture log;
    EXPECT_EQ(store->SetInt("MONEY", 5), WriteStatus::Busy);
    Batch b;
    b.SetInt("GOLD", 1).DeleteKey("MONEY").SetString("name", "x");
    EXPECT_EQ(store->Commit(b), WriteStatus::Busy);
    EXPECT_EQ(store->DeleteAll(), WriteStatus::Busy);
    // One rollback for each refused write: SetInt, Commit and DeleteAll.
    EXPECT_EQ(log.Count("rolled back (Busy)"), 3);
    EXPECT_EQ(store->GetInt("MONEY"), 100);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"MONEY"}));
    other.Exec("ROLLBACK");
  }
  // Released first, because assigning directly would open the second store while the first was
  // still alive.
  store.reset();
  store = OpenStore();
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"MONEY"}));
  EXPECT_EQ(store->GetInt("MONEY"), 100);
  EXPECT_EQ(store->SetInt("MONEY", 5), WriteStatus::Ok);
}

TEST_F(FileStoreTest, ABatchThatFailsHalfwayIsRolledBack) {
  auto store = OpenStore();
  ASSERT_EQ(store->SetInt("MONEY", 100), WriteStatus::Ok);
  {
    // Something below the store refuses one row in the middle of the batch.
    RawConnection other(StorePath());
    // The trigger is saved in the file's schema, so it still acts on the store's inserts after
    // this connection closes. RAISE(ABORT) undoes only the failing statement and leaves the
    // transaction open; the MONEY row written before it goes back to 100 only if the store rolls
    // back.
    ASSERT_EQ(other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
  }
  engine::LogCapture log;
  Batch b;
  b.SetInt("MONEY", 1).SetInt("poison", 2).SetInt("GOLD", 3);
  EXPECT_EQ(store->Commit(b), WriteStatus::Failed);
  EXPECT_TRUE(log.Contains("refused"));
  EXPECT_EQ(store->GetInt("MONEY"), 100);
  EXPECT_FALSE(store->HasKey("GOLD"));
  store.reset();
  store = OpenStore();
  EXPECT_EQ(store->GetInt("MONEY"), 100);
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"MONEY"}));
}

TEST_F(FileStoreTest, AnUnreadableFileIsSetAsideAndANewStoreBegins) {
  std::filesystem::create_directories(StorePath().parent_path());
  const std::string garbage(4096, 'x');
  // The unnamed stream is destroyed at the end of this statement, so the bytes are written out
  // before the store opens the file. They lack SQLite's header, which makes it reject the file as
  // no database.
  std::ofstream(StorePath(), std::ios::binary) << garbage;

  engine::LogCapture log;
  auto result = PreferenceStore::Open(StorePath());
  ASSERT_EQ(result.status, OpenStatus::Recovered);
  ASSERT_TRUE(result.store);
  EXPECT_TRUE(result.store->Keys().empty());
  EXPECT_EQ(result.store->SetInt("MONEY", 1), WriteStatus::Ok);
  EXPECT_TRUE(log.Contains("set aside"));

  std::filesystem::path aside = StorePath();
  // On a path, += adds text without a separator, giving prefs.sqlite.corrupt-1 beside the
  // original; / would name a child of it.
  aside += ".corrupt-1";
  std::ifstream in(aside, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, garbage);
}

TEST_F(FileStoreTest, OpeningWhereNoFolderCanBeMadeFails) {
  // A plain file takes the name that the store's path needs as a folder, so the folder cannot be
  // created.
  std::ofstream(temp.Path() / "file") << "x";
  engine::LogCapture log;
  auto result = PreferenceStore::Open(temp.Path() / "file" / "prefs.sqlite");
  EXPECT_EQ(result.status, OpenStatus::Failed);
  EXPECT_FALSE(result.store);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(log.Contains("PlayerPrefs"));
}

}  // namespace
