/*
 * Checks the game's own text table against fixed expectations, from the broad to the fine. The
 * first tests cover parsing, counts and the match between rows and LanguageManager's fields; the
 * next pin exact wording and the shape of the arrays and grids. The later ones flatten one
 * language with TextsOf and scan its texts for punctuation, vocabulary, form of address and letter
 * case. The tests only read the shared table, so they may run in any order. A changed text usually
 * needs its expected value changed here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/EnumName.h"
#include "platform/engine/Utf8Text.h"
#include "texts/LanguageManager.h"
#include "texts/TextTable.h"

namespace {

using Row = TextTable::Row;
// Listed in the order of the enum's numbers, so kLanguages[c] is the language of column c in a
// Row. The goal and story tests index both with the same c and would compare the wrong languages
// if this order changed.
constexpr std::array kLanguages = {LanguageList::TR, LanguageList::EN, LanguageList::PT, LanguageList::ES,
                                   LanguageList::DE, LanguageList::RU, LanguageList::FR};

// This is the same table LanguageManager copies its fields from, so a failure here points at a
// text the game would load.
const TextTable& Table() { return TextTable::Game(); }

// One filled cell is enough. A row with seven empty cells counts as no text, which lets the entry
// count come out the same whether an unused badge has an empty row or none.
bool HasText(const Row& row) {
  return std::any_of(row.begin(), row.end(), [](const std::string& cell) { return !cell.empty(); });
}

// No badge has the ids 27 and 28: their entries are empty in every language, or absent.
bool IsUnusedBadge(const std::string& array, int index) {
  return (array == "AchievementsNameText" || array == "AchievementsDescText") && (index == 27 || index == 28);
}

// Turns a column number back into its language name for failure messages: column 2 gives "PT".
std::string Lang(size_t column) { return std::string(engine::EnumName(static_cast<LanguageList>(column))); }

TEST(TextDataTest, TheCompiledFilesParseWithoutProblems) {
  // ADD_FAILURE does not stop the test, so a single run lists the problems of the whole table
  // instead of only the first.
  for (const std::string& problem : Table().Problems()) ADD_FAILURE() << problem;
}

// Pins the totals, so that a lost or doubled row shows even when no other test names it. Adding a
// text on purpose means raising the matching number.
TEST(TextDataTest, CountsOfNamedTextsArrayEntriesAndGridCells) {
  EXPECT_EQ(Table().NamedRows().size(), 264u);
  size_t entries = 0;
  for (const auto& [name, rows] : Table().ArrayRows()) {
    for (const auto& [index, row] : rows) entries += HasText(row) ? 1 : 0;
  }
  // The sum is 1 career tip, 2 drift tips, 2 free tips, 13 loading tips and 29 entries in both
  // badge arrays: 1 + 2 + 2 + 13 + 58 = 76.
  EXPECT_EQ(entries, 76u);
  size_t cells = 0;
  for (const auto& [name, rows] : Table().GridRows()) cells += rows.size();
  // Two grids of 4 stories with 20 levels: 2 * 4 * 20 = 160. Unlike the array entries, cells are
  // counted whether or not they hold text.
  EXPECT_EQ(cells, 160u);
}

// Compares in both directions. A field without a row would be filled with the empty text, and a
// row without a field would never reach LanguageManager.
TEST(TextDataTest, EveryNamedTextHasItsFieldAndEveryFieldItsText) {
  std::set<std::string> fields;
  for (const auto& [name, member] : LanguageManager::Fields()) {
    // insert() reports false in second when the name is already in the set, which is how a field
    // listed twice is caught.
    EXPECT_TRUE(fields.insert(std::string(name)).second) << "field listed twice: " << name;
    EXPECT_TRUE(Table().NamedRows().contains(name)) << "no row for field " << name;
  }
  for (const auto& [key, row] : Table().NamedRows()) EXPECT_TRUE(fields.contains(key)) << "no field for " << key;
}

TEST(TextDataTest, EveryCellIsFilledExceptTheRentLabelInFiveLanguages) {
  for (const auto& [key, row] : Table().NamedRows()) {
    for (size_t c = 0; c < row.size(); ++c) {
      // Columns 0 and 1 are Turkish and English. In the other five this label has to be exactly
      // empty, so filling one in fails the test as surely as blanking a required text.
      const bool mayBeEmpty = key == "RentDriveText" && c != 0 && c != 1;
      if (mayBeEmpty) {
        EXPECT_EQ(row[c], "") << key << " " << Lang(c);
      } else {
        EXPECT_FALSE(row[c].empty()) << key << " " << Lang(c);
      }
    }
  }
  for (const auto& [name, rows] : Table().ArrayRows()) {
    for (const auto& [index, row] : rows) {
      for (size_t c = 0; c < row.size(); ++c) {
        // An equality of two conditions, so it works both ways: an ordinary entry must have text,
        // and an unused badge must have none.
        EXPECT_EQ(row[c].empty(), IsUnusedBadge(name, index)) << name << "[" << index << "] " << Lang(c);
      }
    }
  }
  for (const auto& [name, rows] : Table().GridRows()) {
    for (const auto& [cell, row] : rows) {
      for (size_t c = 0; c < row.size(); ++c) {
        EXPECT_FALSE(row[c].empty()) << name << "[" << cell.first << "][" << cell.second << "] " << Lang(c);
      }
    }
  }
}

// Whole rows are compared, so case, accents and stray spaces count. The Spanish "Multijugador ",
// for one, is expected with its trailing space.
TEST(TextDataTest, NamedTextsGivenInTheLanguagesStandByteForByte) {
  const std::map<std::string, Row> expected = {
      {"PlayText", {"OYNA", "PLAY", "JOGAR", "JUGAR", "SPIELEN", "ИГРАТЬ", "JAUER"}},
      {"DriverText", {"Oyuncu", "Player", "JOGADOR", "JUGADOR", "SPIELER", "ИГРОК", "JOUEUR"}},
      {"NextText", {"DEVAM", "NEXT", "PRÓXIMO", "SIGUIENTE", "NÄCHSTER", "СЛЕДУЮЩИЙ", "SUIVANT"}},
      {"CongratulationsText",
       {"TEBRİKLER!", "CONGRATULATIONS!", "PARABÉNS!", "¡FELICIDADES!", "GLÜCKWÜNSCHE!", "ПОЗДРАВЛЯЕМ!",
        "FELICITATIONS!"}},
      {"ToastBestRegionServerForYou",
       {"SENİN İÇİN EN İYİ SUNUCU ADI:", "BEST SERVER NAME FOR YOU:", "MELHOR NOME DE SERVIDOR PARA VOCÊ:",
        "MEJOR NOMBRE DE SERVIDOR PARA USTED:", "BESTER SERVERNAME FÜR SIE:", "ЛУЧШЕЕ НАЗВАНИЕ СЕРВЕРА ДЛЯ ВАС:",
        "MEILLEUR NOM DE SERVEUR POUR VOUS:"}},
      {"MultiplayerText",
       {"MULTIPLAYER", "MULTIPLAYER", "Multijogador", "Multijugador ", "MULTIPLAYER", "мультиплеер", "Multijoueur"}},
      {"MissionText", {"GÖREV", "QUEST", "QUEST", "QUEST", "QUEST", "QUEST", "QUEST"}},
      {"PhotoModeText",
       {"FOTOĞRAF MODU", "PHOTO MODE", "PHOTO MODE", "PHOTO MODE", "PHOTO MODE", "PHOTO MODE", "PHOTO MODE"}},
      {"RentDriveText", {"KİRALA 1 GÜN", "RENT 1 DAY", "", "", "", "", ""}},
      {"SkinsText", {"KAPLAMALAR", "SKINS", "SKINS", "SKINS", "MUSTER", "Узоры", "SKINS"}},
      {"XText", {"X", "X", "X", "X", "X", "X", "X"}},
  };
  for (const auto& [key, row] : expected) {
    // ASSERT leaves the test when the key is absent. With EXPECT the next line would go on to
    // dereference the end iterator.
    ASSERT_TRUE(Table().NamedRows().contains(key)) << key;
    EXPECT_EQ(Table().NamedRows().find(key)->second, row) << key;
  }
}

// alsoIn lists the columns that carry the English wording unchanged. An empty list makes no claim
// about the other languages; it only pins the English text.
TEST(TextDataTest, EnglishTextsAndTheColumnsThatRepeatThem) {
  struct Case {
    const char* key;
    const char* english;
    std::vector<LanguageList> alsoIn;
  };
  using L = LanguageList;
  const std::vector<Case> cases = {
      {"ToastLoginPlayGames", "LOGIN TO PLAY GAMES IS STARTING...", {L::PT, L::ES, L::DE, L::RU, L::FR}},
      {"FailText", "FAIL", {L::PT, L::ES}},
      {"CompletedText", "COMPLETED", {L::PT, L::ES}},
      {"CustomizeText", "CUSTOMIZE", {L::PT}},
      {"GoRoomText", "GO ROOM", {L::PT}},
      {"TestDriveText", "TEST DRIVE", {L::PT, L::FR}},
      {"TipWatchADText", " WATCH ADS TO UNLOCK SPECIAL MODES", {}},
      {"ComplateRewardText", "RECIEVED REWARDS", {}},
      {"PasswordText", "password", {}},
      {"AppUpdateInfoText",
       "Pelk Game has successfully completed your updates. You need to restart the application for the updates "
       "to be applied.",
       {}},
      {"PopupColorResetToDecalText",
       "Double color car paint cannot be used on sticker coatings !. Please choose the main color of the car.",
       {}},
      {"DescriptionMultiplayerText",
       "Our work continues at full speed. \nMultiplayer mode is coming soon. \nShare your requests and complaints "
       "with us!",
       {}},
      {"ToastBestRegionServerForYou", "BEST SERVER NAME FOR YOU:", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Table().Named(c.key, L::EN), c.english) << c.key;
    for (L language : c.alsoIn) EXPECT_EQ(Table().Named(c.key, language), c.english) << c.key;
  }
  // The last word is spelled with the dotted capital İ (U+0130), not a plain I. The two differ in
  // their UTF-8 bytes, so retyping the word with an ordinary keyboard layout would fail here.
  EXPECT_EQ(Table().Named("PlayerListText", L::DE), "SPIELER LİST");
}

TEST(TextDataTest, TranslationsKeepLeadingSpacesAndLineBreaks) {
  for (LanguageList language : kLanguages) {
    const std::string tip = Table().Named("TipWatchADText", language);
    // Asks for exactly one leading space. The size is tested first, so tip[1] is read only when it
    // exists.
    EXPECT_TRUE(tip.size() > 1 && tip[0] == ' ' && tip[1] != ' ') << engine::EnumName(language);
    const std::string description = Table().Named("DescriptionMultiplayerText", language);
    // Counts real line feeds, after the table has turned its escapes into characters. Two breaks
    // make three lines, whatever the language.
    EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 2) << engine::EnumName(language);
    const std::string privacy = Table().Named("PrivacyPolicyInfo", language);
    EXPECT_EQ(std::count(privacy.begin(), privacy.end(), '\n'), 1) << engine::EnumName(language);
    // LanguageManager writes these two titles from its own constants once the language is applied.
    // The table has to hold the same words in its seven columns so that both sources agree.
    EXPECT_EQ(Table().Named("CityParkingText", language), "Kvt: ONLINE MULTIPLAYER CAR DRIVING");
    EXPECT_EQ(Table().Named("SimulatorText", language), "& PARKING GAME");
  }
}

// Compares the sets of indices, so a gap, an extra entry or an unknown array name all fail.
// Whether the entries hold text is checked elsewhere.
TEST(TextDataTest, ArraysHaveTheirEntries) {
  // Built by a lambda that is called on the spot, so the map can be filled in loops and still be
  // const.
  const std::map<std::string, std::set<int>> expected = [] {
    std::map<std::string, std::set<int>> m;
    m["CareerTipText"] = {0};
    m["DriftTipText"] = {0, 1};
    m["FreeTipText"] = {0, 1};
    for (int i = 0; i < 13; ++i) m["LoadingTipsText"].insert(i);
    for (int i = 0; i < 31; ++i) {
      if (i == 27 || i == 28) continue;  // no badge has these ids
      m["AchievementsNameText"].insert(i);
      m["AchievementsDescText"].insert(i);
    }
    return m;
  }();
  std::map<std::string, std::set<int>> actual;
  for (const auto& [name, rows] : Table().ArrayRows()) {
    for (const auto& [index, row] : rows) {
      // Leaves out ids 27 and 28 if the table has rows for them, because the expected set skips
      // them too. Both badge arrays end up with 31 - 2 = 29 indices.
      if (!IsUnusedBadge(name, index)) actual[name].insert(index);
    }
  }
  EXPECT_EQ(actual, expected);
}

TEST(TextDataTest, ArrayEntriesGivenInTheLanguagesStandByteForByte) {
  const std::map<std::pair<std::string, int>, Row> expected = {
      {{"CareerTipText", 0},
       {"PARA KAZANARAK YENİ ARAÇLARI AL", "EARN MONEY AND UNLOCK NEW CARS", "GANHE DINHEIRO E DESTRAVE NOVOS CARROS",
        "GANA DINERO Y DESBLOQUEA COCHES NUEVOS", "VERDIENE GELD UND SCHALTE NEUE AUTOS FREI",
        "ЗАРАБАТЫВАЙТЕ ДЕНЬГИ И РАЗБЛОКИРУЙТЕ НОВЫЕ АВТОМОБИЛИ",
        "GAGNEZ DE L'ARGENT ET DÉBLOQUEZ DE NOUVELLES VOITURES"}},
      {{"AchievementsNameText", 0},
       {"ÇEVRİMİÇİ", "ONLINE", "CONECTADOS", "EN LÍNEA", "ONLINE", "ОНЛАЙН", "EN LIGNE"}},
      {{"LoadingTipsText", 0},
       {"Günlük Ödüllerini Almayı Unutma!", "Don't Forget To Get Your Daily Rewards!",
        "Não Se Esqueça De Receber Seus Prêmios Diários!", "¡No Te Olvides de Obtener Tus Recompensas Diarias!",
        "Vergiss nicht, die täglichen Belohnungen zu bekommen!", "Не Забудь Получить Свои Ежедневные Награды!",
        "N'oubliez pas d'obtenir vos récompenses quotidiennes!"}},
  };
  for (const auto& [entry, row] : expected) {
    for (size_t c = 0; c < row.size(); ++c) {
      // Reads through Entry, as LanguageManager does, instead of looking into the rows. The cast
      // from column to language holds because the enum's numbers are the columns.
      EXPECT_EQ(Table().Entry(entry.first, entry.second, static_cast<LanguageList>(c)), row[c])
          << entry.first << "[" << entry.second << "] " << Lang(c);
    }
  }
  // English only. The doubled space in "crashing  in" and the space before "Win" are part of the
  // expected bytes.
  const std::map<std::pair<std::string, int>, std::string> english = {
      {{"DriftTipText", 0}, "WATCH ADS TO UNLOCK DRIFT MODE"},
      {{"DriftTipText", 1}, "DRIFT FREELY AND PUSH YOUR LIMITS"},
      {{"FreeTipText", 1}, "TRY YOUR CAR AND EXPLORE THE CITY"},
      {{"LoadingTipsText", 12}, "You can play with your friends!"},
      {{"AchievementsNameText", 18}, "SUW CAR OWNER"},
      {{"AchievementsDescText", 3}, "Complete 10 Levels without crashing  in career mode!"},
      {{"AchievementsDescText", 12}, " Win first time in crown mode"},
      {{"AchievementsDescText", 25}, "Own 2000 Pelk Golds"},
      {{"AchievementsDescText", 26}, "Own 1,000,000 Pelk Money"},
  };
  for (const auto& [entry, text] : english) {
    EXPECT_EQ(Table().Entry(entry.first, entry.second, LanguageList::EN), text) << entry.first << "[" << entry.second << "]";
  }
}

// The currency names stay untranslated in the seven languages. A search is used, not an equality,
// so the sentence around the name is free to differ and an ending such as a plural "s" still
// passes.
TEST(TextDataTest, CurrencyBadgesKeepTheCurrencyNames) {
  for (LanguageList language : kLanguages) {
    EXPECT_NE(Table().Entry("AchievementsDescText", 25, language).find("Pelk Gold"), std::string::npos)
        << engine::EnumName(language);
    EXPECT_NE(Table().Entry("AchievementsDescText", 26, language).find("Pelk Money"), std::string::npos)
        << engine::EnumName(language);
  }
  // Turkish groups thousands with dots, where the English text of the same badge has commas.
  EXPECT_NE(Table().Entry("AchievementsDescText", 26, LanguageList::TR).find("1.000.000"), std::string::npos);
}

// LanguageManager copies a square of kGridSize by kGridSize, and a cell the table lacks arrives
// there as an empty text. This test fixes which cells exist: stories 0 to 3 with levels 0 to 19.
TEST(TextDataTest, GridRowsZeroToThreeAreFullAndTheRestEmpty) {
  for (const char* grid : {"ModeDescriptionTexts", "ModeStoryTexts"}) {
    const auto it = Table().GridRows().find(grid);
    ASSERT_NE(it, Table().GridRows().end()) << grid;
    std::set<std::pair<int, int>> cells;
    for (const auto& [cell, row] : it->second) cells.insert(cell);
    std::set<std::pair<int, int>> expected;
    for (int story = 0; story < 4; ++story) {
      for (int level = 0; level < 20; ++level) expected.insert({story, level});
    }
    // Set equality also rejects cells outside the 4 by 20 block, which a count alone could miss if
    // another cell were absent.
    EXPECT_EQ(cells, expected) << grid;
  }
  EXPECT_EQ(Table().GridRows().size(), 2u);
}

// Mission kinds by level: D Duration, N NotToCrash, A AverageSpeed, T TrafficRules, P PoliceTracking,
// R ReachSpeed, S SpecialVehicleDelivery, K TimeToStaySpeed, E EnterRadar, F RunForTheSpecifiedTime.
constexpr std::array<const char*, 4> kKinds = {
    "DDDDDNDDDDNDTDNDADDA",  // Cargo
    "DADDDTADDDDDDDDPDDDD",  // Taxi
    "RSDAPKDDDDEDAAADPDDD",  // Cinema
    "PEADDPDDDDFDDPDDDDDD",  // Mafia
};

// Looks up the kind of each level in kKinds and checks that levels of one kind share one line.
// English and Turkish are compared with the given lines; the other five languages have a given
// line only for D and are otherwise checked for consistency.
TEST(TextDataTest, GoalLinesFollowEachLevelsMissionKind) {
  const std::map<char, std::pair<std::string, std::string>> lines = {  // English, Turkish
      {'D', {"Arrive at the targeted place in time!", "Belirtilen Süre İçinde Hedefe Var"}},
      {'N', {"Arrive at the targeted place without accident", "Kaza Yapmadan Git"}},
      {'A', {"Go With Average Arrival Speed Within The Given Time", "Belirtilen Süre İçinde Ortalama Varış Hızıyla Git"}},
      {'T',
       {"Obey the traffic rules. Stop at the red light. Signal before make turns.",
        "Trafik kurallarına Uy. Kırmızı ışıkta dur, dönemeçlerde sinyal lambanı yak."}},
      {'P', {"Run from cops. Don't let them catch you!", "Polislerden Kaç ve Hızını Azaltma"}},
      {'R', {"Reach the speed limit in given time!", "Belirtilen Süre İçinde Hedef Hıza Ulaş"}},
      {'S',
       {"Arrive at the destination with your car before time is up",
        "Belirtilen Süre İçinde Özel Aracınla Hedefe Var"}},
      {'K', {"Keep your speed over the limit until the time is up", "Belirtilen Süre Boyunca Hız Üstünde Kal"}},
      {'E', {"Pass the radar over the speed limit!", "Radara Belirtilen Hız İle Gir"}},
      {'F', {"Lose of the cars on your tail!", "Takip Eden Araçlardan Kurtul"}},
  };
  const Row duration = {"Belirtilen Süre İçinde Hedefe Var", "Arrive at the targeted place in time!",
                        "Chegue ao destino dentro do tempo especificado",
                        "Llega al destino dentro de la hora especificada",
                        "Komme innerhalb der angegebenen Zeit am Ziel an",
                        "Доберись до места назначения в течение указанного времени",
                        "Arrivez à destination dans le délai imparti"};
  for (size_t c = 0; c < kLanguages.size(); ++c) {
    // Both containers start empty for each language, so lines are compared only within one
    // language.
    std::map<char, std::string> lineOfKind;
    std::set<std::string> distinct;
    for (int story = 0; story < 4; ++story) {
      for (int level = 0; level < 20; ++level) {
        // The row of kKinds is the story and the character is the level, both counted from 0.
        // Story 0, level 5 is 'N', the sixth mission of the first row.
        const char kind = kKinds[static_cast<size_t>(story)][level];
        const std::string& text = Table().Cell("ModeDescriptionTexts", story, level, kLanguages[c]);
        distinct.insert(text);
        std::string expected;
        if (kLanguages[c] == LanguageList::EN) {
          // In English the D line of story 2 has no exclamation mark, while the other stories have
          // it.
          expected = (kind == 'D' && story == 2) ? "Arrive at the targeted place in time" : lines.at(kind).first;
        } else if (kLanguages[c] == LanguageList::TR) {
          expected = lines.at(kind).second;
        } else if (kind == 'D') {
          expected = duration[c];
        } else {
          // try_emplace stores the line only the first time a kind is met and afterwards returns
          // the stored one. In story 0, level 5 sets the line for N and level 10 must then repeat
          // it.
          expected = lineOfKind.try_emplace(kind, text).first->second;  // one line per kind
        }
        EXPECT_EQ(text, expected) << "[" << story << "][" << level << "] " << Lang(c);
      }
    }
    // Ten kinds give ten lines, so two kinds sharing a wording would fail even though each is
    // consistent in itself. English has eleven because its D line comes in two forms.
    EXPECT_EQ(distinct.size(), kLanguages[c] == LanguageList::EN ? 11u : 10u) << Lang(c);
  }
}

// Levels count from 0 in the table and from 1 in the text, so cell [0][1] starts with "Level 2: ".
// French puts a plain space before the colon: "Partie 2 : ".
TEST(TextDataTest, StoryLinesBeginWithTheLevelLabelAndNumber) {
  const Row labels = {"Bölüm", "Level", "Parte", "Capítulo", "Teil", "Часть", "Partie"};
  for (size_t c = 0; c < kLanguages.size(); ++c) {
    for (int story = 0; story < 4; ++story) {
      for (int level = 0; level < 20; ++level) {
        const std::string& text = Table().Cell("ModeStoryTexts", story, level, kLanguages[c]);
        const std::string prefix = labels[c] + " " + std::to_string(level + 1) +
                                   (kLanguages[c] == LanguageList::FR ? " : " : ": ");
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << "[" << story << "][" << level << "] " << Lang(c);
        // Guards against a label with no story behind it. Sizes are in bytes, and a Russian letter
        // takes two in UTF-8, so the margin of ten is about five letters there.
        EXPECT_GT(text.size(), prefix.size() + 10) << "[" << story << "][" << level << "] " << Lang(c);
      }
    }
  }
}

// Pins one cell in seven languages and the opening line of the four stories in English. The index
// pair is story, then level, so 0, 1 is the second level of the first story.
TEST(TextDataTest, StoryLinesGivenInTheLanguagesStandByteForByte) {
  const Row cargo2 = {
      "Bölüm 2: İyi iş çıkardın. Aracına bir paket yükledim. Onu en kısa sürede teslim et.",
      "Level 2: You are a real driver. I have put a package in your car. Deliver it right away!",
      "Parte 2: Bom trabalho. Instalei um pacote no seu veículo. Entregue o mais rápido possível.",
      "Capítulo 2: Buen trabajo. Cargué un paquete en tu vehículo Entrégalo lo antes posible.",
      "Teil 2: Gute Arbeit. Ich habe ein Paket in dein Fahrzeug gelegt. Liefere es so schnell wie möglich.",
      "Часть 2: Хорошая работа. Я положил пакет в машину. Доставь его как можно скорее.",
      "Partie 2 : Vous avez fait du bon travail. J'ai installé un paquet sur votre véhicule. Livrez-le dès que "
      "possible."};
  for (size_t c = 0; c < cargo2.size(); ++c) {
    EXPECT_EQ(Table().Cell("ModeStoryTexts", 0, 1, static_cast<LanguageList>(c)), cargo2[c]) << Lang(c);
  }
  const std::array<std::string, 4> firstLines = {
      "Level 1: Make a good first impressions. I believe you. You can do it!",
      "Level 1: First Mission First Thrill. You have to drive an important customer to a meeting. Clock is "
      "ticking ...",
      "Level 1: Hey man, I hope you are eager to shoot some scenes. The main actors are horrible at this. Do what "
      "they can't do. First task is to drive fast",
      "Level 1: So you want work for the Mafia. You have to prove yourself first. There will be cops after you. "
      "Let's see if you can lose them."};
  for (int story = 0; story < 4; ++story) {
    EXPECT_EQ(Table().Cell("ModeStoryTexts", story, 0, LanguageList::EN), firstLines[static_cast<size_t>(story)]);
  }
}

// Every text of one language with a printable name: named texts, array entries and grid cells.
std::vector<std::pair<std::string, std::string>> TextsOf(LanguageList language) {
  // The language's number is used as an index without a check, so callers must pass one of the
  // seven enum values.
  const auto column = static_cast<size_t>(language);
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, row] : Table().NamedRows()) out.emplace_back(key, row[column]);
  for (const auto& [name, rows] : Table().ArrayRows()) {
    // Builds the name with the index in brackets, as the table's keys are written. The tests below
    // rely on that form when they match by prefix or by a full name such as "LoadingTipsText[0]".
    for (const auto& [index, row] : rows) out.emplace_back(name + "[" + std::to_string(index) + "]", row[column]);
  }
  for (const auto& [name, rows] : Table().GridRows()) {
    for (const auto& [cell, row] : rows) {
      out.emplace_back(name + "[" + std::to_string(cell.first) + "][" + std::to_string(cell.second) + "]",
                       row[column]);
    }
  }
  return out;
}

TEST(TextDataTest, FrenchKeepsDoublePunctuationOnItsWord) {
  // A normal space would let "!", "?", ":" or ";" wrap onto a line of its own. A story line's
  // level label ("Partie 2 : ") is written with a plain space, as the given line has it.
  for (const auto& [name, text] : TextsOf(LanguageList::FR)) {
    // rfind with position 0 can match only at the start, so this is a prefix test. Only story
    // lines get the exemption for their label.
    const size_t label = name.rfind("ModeStoryTexts", 0) == 0 ? text.find(" : ") : std::string::npos;
    // Starts behind the label's " : ", which is three bytes long. In "Partie 2 : Vous" the label
    // is found at 8 and the scan begins at 11. Writing i + 1 < size() also keeps an empty text
    // from wrapping below zero. Going byte by byte is sound because no byte of a multi-byte UTF-8
    // character equals an ASCII one.
    for (size_t i = label == std::string::npos ? 0 : label + 3; i + 1 < text.size(); ++i) {
      const bool doublePunctuation = text[i + 1] == '!' || text[i + 1] == '?' || text[i + 1] == ':' ||
                                     text[i + 1] == ';';
      EXPECT_FALSE(text[i] == ' ' && doublePunctuation) << name << ": " << text;
    }
  }
  // The no-break space U+00A0 is stored as two bytes, neither of them a plain space, so the scan
  // above lets it pass.
  EXPECT_EQ(Table().Named("NoThanksText", LanguageList::FR), "NON MERCI\u00a0!");
}

// Changes only A to Z. The bytes of accented and Cyrillic letters stay as they are, so a search
// for such letters must give them in the case used by the text.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Searches one language's texts for wordings that compete with the chosen term. Some entries are
// stems, so "recompens" also catches longer forms of the word.
TEST(TextDataTest, EachLanguageUsesOneTermPerThing) {
  struct Case {
    LanguageList language;
    std::string avoided;  // compared against the lower-cased text for Latin words
    const char* instead;
  };
  using L = LanguageList;
  // Latin entries must be in lower case to match anything, since the text is lowered first.
  // Cyrillic is not lowered, which is why one Russian phrase stands here in both cases.
  // "Multiplayer-Modus" passes because its hyphen keeps it apart from the joined and the spaced
  // spelling.
  const std::vector<Case> cases = {
      {L::DE, "mehrspieler", "Multiplayer-Modus"},
      {L::DE, "multiplayermodus", "Multiplayer-Modus"},
      {L::DE, "multiplayer modus", "Multiplayer-Modus"},
      {L::ES, "derrap", "drift"},
      {L::PT, "desbloque", "destravar"},
      {L::PT, "recompens", "prêmios"},
      {L::RU, "колесо удачи", "колесо фортуны"},
      {L::RU, "КОЛЕСО УДАЧИ", "КОЛЕСО ФОРТУНЫ"},
      {L::RU, "ВЫИГРЫШ", "ЗАРАБОТОК"},
      {L::RU, "РАЗДВИГА", "ВЫХОДИТЕ ЗА ПРЕДЕЛЫ"},
  };
  for (const Case& c : cases) {
    for (const auto& [name, text] : TextsOf(c.language)) {
      EXPECT_EQ(Lower(text).find(c.avoided), std::string::npos)
          << engine::EnumName(c.language) << " " << name << " says \"" << c.avoided << "\" where the game says \""
          << c.instead << "\": " << text;
    }
  }
  EXPECT_EQ(Table().Named("PasswordText", L::DE), "Passwort");
}

// Code points of a UTF-8 text; the texts are valid UTF-8.
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  // The loop has no step of its own: NextCodePoint moves i past the character it has read.
  for (size_t i = 0; i < text.size();) out.push_back(engine::NextCodePoint(text, i));
  return out;
}

// А to Я is one unbroken range in Unicode, but Ё (U+0401) lies outside it and has to be named.
bool IsCyrillicUpper(char32_t c) { return (c >= U'А' && c <= U'Я') || c == U'Ё'; }
bool IsCyrillic(char32_t c) { return (c >= 0x400 && c <= 0x4FF); }

// Lower-cased Cyrillic words of a text.
std::vector<std::u32string> RussianWords(const std::string& text) {
  // Starts with one empty word, so back() is valid from the first character on. The last element
  // is the word being collected.
  std::vector<std::u32string> words(1);
  for (char32_t c : CodePoints(text)) {
    if (!IsCyrillic(c)) {
      // Opens a new word only after a filled one, so a comma followed by a space does not leave
      // empty words behind: "Ты, да" gives "ты" and "да".
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    // Ё has to come before the general case, which would accept it as well. Capitals А to Я lie
    // 0x20 below their small letters, but Ё plus 0x20 is С (U+0421), not ё (U+0451).
    if (c == U'Ё') c = U'ё';
    else if (IsCyrillicUpper(c)) c += 0x20;
    words.back().push_back(c);
  }
  // A text that ends in punctuation, or has no Cyrillic at all, leaves one empty word at the end.
  // In the second case the result is an empty list.
  if (words.back().empty()) words.pop_back();
  return words;
}

// Matches by prefix because the names from TextsOf carry their index. A new array that speaks to
// the player must be added here, or it is held to the rule for menus.
bool IsPlayerFacingRussianSpeech(const std::string& name) {
  return name.starts_with("LoadingTipsText") || name.starts_with("AchievementsDescText") ||
         name.starts_with("ModeDescriptionTexts") || name.starts_with("ModeStoryTexts");
}

TEST(TextDataTest, RussianAddressesThePlayerAsTyInPlayAndAsVyInMenus) {
  // Whole words are compared, so a longer word that merely begins with "вы" does not count. The
  // forms must be in lower case, as RussianWords returns them, and both "твоё" and "твое" are
  // listed because texts may write ё as е.
  const std::set<std::u32string> ty = {U"ты",    U"тебя",  U"тебе",   U"тобой", U"твой", U"твоя", U"твоё",
                                       U"твое",  U"твои",  U"твоего", U"твоей", U"твоим", U"твоих", U"твою"};
  const std::set<std::u32string> vy = {U"вы",    U"вас",   U"вам",    U"вами",  U"ваш",  U"ваша", U"ваше",
                                       U"ваши",  U"вашего", U"вашей", U"вашим", U"ваших", U"вашу"};
  for (const auto& [name, text] : TextsOf(LanguageList::RU)) {
    // Tips, badges and missions speak to the player as "ты"; menus and the mode cards as "вы".
    const auto& avoided = IsPlayerFacingRussianSpeech(name) ? vy : ty;
    for (const std::u32string& word : RussianWords(text)) {
      EXPECT_FALSE(avoided.contains(word)) << name << ": " << text;
    }
  }
}

// Walks through the code points and allows a capital at the start of a word only at the start of a
// sentence or right after «. Capitals inside a word are not examined.
TEST(TextDataTest, RussianTipsBadgesAndGoalsAreInSentenceCase) {
  for (const auto& [name, text] : TextsOf(LanguageList::RU)) {
    const bool checked = name.starts_with("AchievementsDescText") || name.starts_with("ModeDescriptionTexts") ||
                         (name.starts_with("LoadingTipsText") && name != "LoadingTipsText[0]");  // a fixed text
    if (!checked) continue;
    // True until the first Cyrillic letter of a sentence. Spaces, digits and Latin letters leave
    // it as it is, so in "10 Побед" the П still counts as a start.
    bool sentenceStart = true;
    char32_t previous = U' ';
    for (char32_t c : CodePoints(text)) {
      // A word starts where a Cyrillic letter follows something else. Because previous begins as a
      // space, the first letter of the text qualifies too.
      const bool wordStart = !IsCyrillic(previous) && IsCyrillic(c);
      if (wordStart && IsCyrillicUpper(c)) {
        EXPECT_TRUE(sentenceStart || previous == U'«') << name << ": " << text;
      }
      // Updated after the check above. If it came first, the opening capital of a sentence would
      // clear the flag and then be reported itself.
      if (c == U'.' || c == U'!' || c == U'?') sentenceStart = true;
      else if (IsCyrillic(c)) sentenceStart = false;
      previous = c;
    }
  }
}

}  // namespace
