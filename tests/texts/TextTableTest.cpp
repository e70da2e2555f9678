/*
 * Feeds small tab-separated contents to a fresh TextTable in each test and checks what Add
 * returns, what Problems collects and what the lookups give back. Add is expected to return the
 * number of rows it accepted, so good and bad lines can share one content. No test touches the
 * game's own table, so edits to the texts cannot break them.
 */
#include <gtest/gtest.h>

#include <string>

#include "texts/TextTable.h"

namespace {

// The columns must stand in the order of LanguageList; a header in another order is refused.
constexpr const char* kHeader = "key\tTR\tEN\tPT\tES\tDE\tRU\tFR\n";

// Ends each of the seven cells with its column number, so a value shows where it came from: "tip3"
// is column 3, Spanish.
std::string Line(const std::string& key, const std::string& cell) {
  std::string line = key;
  for (int i = 0; i < 7; ++i) line += "\t" + cell + std::to_string(i);
  return line + "\n";
}

TEST(TextTableTest, ReadsNamedArrayAndGridKeysWithEscapes) {
  TextTable table;
  // The C++ literal is unescaped once by the compiler, so the table receives a backslash and an n
  // and must turn them into a line break itself. The French cell is left empty on purpose: the row
  // still has its seven cells.
  const std::string content = std::string(kHeader) + "Greeting\t a\\nb \tx\\ty\tc\\\\d\tÇ\tİ\tЖ\t\n" +
                              Line("Tips[2]", "tip") + Line("Story[1][19]", "cell");
  EXPECT_EQ(table.Add("t.tsv", content), 3);
  EXPECT_TRUE(table.Problems().empty());
  EXPECT_EQ(table.Named("Greeting", LanguageList::TR), " a\nb ");
  EXPECT_EQ(table.Named("Greeting", LanguageList::EN), "x\ty");
  EXPECT_EQ(table.Named("Greeting", LanguageList::PT), "c\\d");
  EXPECT_EQ(table.Named("Greeting", LanguageList::DE), "İ");
  EXPECT_EQ(table.Named("Greeting", LanguageList::FR), "");
  EXPECT_EQ(table.Entry("Tips", 2, LanguageList::ES), "tip3");
  EXPECT_EQ(table.Cell("Story", 1, 19, LanguageList::FR), "cell6");
}

// One bad line must not cost the good ones around it. Eight lines are faulty, the two blank ones
// count neither as rows nor as problems, and only "Good" and "Other" are accepted.
TEST(TextTableTest, BadLinesAreReportedAndSkipped) {
  TextTable table;
  const std::string content = std::string(kHeader) + Line("Good", "g") +
                              "Short\ta\tb\n" +                         // too few columns
                              Line("Good", "again") +                   // repeated key
                              Line("Bad\\q", "x") +                     // bad key
                              "Esc\t\\q\ta\ta\ta\ta\ta\ta\n" +          // unknown escape
                              "Tail\t\\\ta\ta\ta\ta\ta\ta\n" +          // backslash before the tab
                              Line("Arr[-1]", "x") + Line("Arr[1][2][3]", "x") + Line("Arr[x]", "x") +
                              "\n" + Line("Other", "o") + "\r\n";
  EXPECT_EQ(table.Add("t.tsv", content), 2);
  EXPECT_EQ(table.Problems().size(), 8u);
  // The first row wins over the repeated key: "g1", not "again1".
  EXPECT_EQ(table.Named("Good", LanguageList::EN), "g1");
  EXPECT_EQ(table.Named("Other", LanguageList::FR), "o6");
  EXPECT_EQ(table.Named("Short", LanguageList::TR), "");
  EXPECT_EQ(table.Named("Esc", LanguageList::TR), "");
}

TEST(TextTableTest, CrLfLineEndsAreAccepted) {
  TextTable table;
  // Only the carriage return is dropped from the line end. The space before it belongs to the cell
  // and stays.
  EXPECT_EQ(table.Add("t.tsv", "key\tTR\tEN\tPT\tES\tDE\tRU\tFR\r\nK\ta\tb\tc\td\te\tf\tg \r\n"), 1);
  EXPECT_TRUE(table.Problems().empty());
  EXPECT_EQ(table.Named("K", LanguageList::FR), "g ");
}

TEST(TextTableTest, AWrongHeaderRejectsTheFile) {
  TextTable table;
  // TR and EN are swapped. Taken as it stands, the row would land in the wrong columns, so nothing
  // of the file is kept.
  EXPECT_EQ(table.Add("t.tsv", "key\tEN\tTR\tPT\tES\tDE\tRU\tFR\n" + Line("K", "k")), 0);
  EXPECT_EQ(table.Problems().size(), 1u);
  EXPECT_EQ(table.Add("empty.tsv", ""), 0);
  // Problems add up over several calls to Add, and a content without a header counts as one.
  EXPECT_EQ(table.Problems().size(), 2u);
  EXPECT_TRUE(table.NamedRows().empty());
}

// LanguageManager asks for entries and cells by plain counting, without checking that they exist,
// so a miss has to yield an empty text.
TEST(TextTableTest, ReadsOutsideTheTableGiveTheEmptyText) {
  TextTable table;
  table.Add("t.tsv", std::string(kHeader) + Line("Arr[0]", "a") + Line("Grid[0][0]", "g") + Line("K", "k"));
  EXPECT_EQ(table.Entry("Arr", -1, LanguageList::EN), "");
  EXPECT_EQ(table.Entry("Arr", 1, LanguageList::EN), "");
  EXPECT_EQ(table.Entry("Nope", 0, LanguageList::EN), "");
  EXPECT_EQ(table.Cell("Grid", 0, 20, LanguageList::EN), "");
  EXPECT_EQ(table.Cell("Grid", -1, 0, LanguageList::EN), "");
  EXPECT_EQ(table.Named("Missing", LanguageList::EN), "");
  // The valid columns are 0 to 6, so 7 and -1 are the nearest values outside on either side.
  EXPECT_EQ(table.Named("K", static_cast<LanguageList>(7)), "");
  EXPECT_EQ(table.Named("K", static_cast<LanguageList>(-1)), "");
}

}  // namespace
