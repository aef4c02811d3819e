// velmodex-cli settings and the settings file of every command: where the
// tool looks, what it says when there is none, and settings set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Catalogue.h"
#include "Commands.h"
#include "base/TextField.h"
#include "settings/SystemData.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

// Runs the commands in the home folder of CommandTest and looks at their status, their output,
// errors_ and the files they leave. The settings file can also be named by an option or by the
// environment, and both have to be put back after a test.
class SettingsCommandTest : public CommandTest {
 protected:
  void TearDown() override {
    // The option and the variable belong to the process, not to the test. Left set, they would
    // send the next test to a settings file of this one.
    SetSettingsOption("");
    SetVariable("");
    CommandTest::TearDown();
  }
  static void SetVariable(const char* value) {
#ifdef _WIN32
    // On Windows an empty value removes the variable. Elsewhere an empty variable would still
    // exist, which is why the other branch calls unsetenv.
    _putenv_s("VELMODEX_SETTINGS", value);
#else
    if (*value)
      setenv("VELMODEX_SETTINGS", value, 1);
    else
      unsetenv("VELMODEX_SETTINGS");
#endif
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// One rule: the tool says where it looked, and only a command that says so
// makes the settings file (settings init) or the TEMP folder (settings
// init, scan).
TEST_F(SettingsCommandTest, WithoutASettingsFileTheToolSaysWhereItLooked) {
  std::string out;
  EXPECT_EQ(Run(RunLists, {}, &out), kExitOk) << "nothing catalogued is no failure";
  // The notes go to errors_, so the output stays empty for whoever reads it as data.
  EXPECT_EQ(out, "");
  EXPECT_TRUE(Has(errors_, "no settings file " + HostJoin("Velmodex.ini") + "; the default settings are used"))
      << errors_;
  EXPECT_TRUE(Has(errors_, "no TEMP folder " + HostJoin("Temp") + " either: nothing is catalogued here yet"))
      << errors_;

  // set changes an existing file and does not make one: a missing file is an error here, though
  // lists gets by with the defaults.
  EXPECT_EQ(Run(RunSettings, {"set", "favouritesCount", "5"}, &out), kExitFailed);
  EXPECT_EQ(errors_, "velmodex-cli settings: " + HostJoin("Velmodex.ini") +
                         ": no settings file to change (velmodex-cli settings init writes one)\n");
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Velmodex.ini"));

  WriteMusic();
  EXPECT_EQ(Run(RunScan, {"music"}, &out), kExitOk) << errors_;
  EXPECT_TRUE(Has(errors_, "made the TEMP folder " + HostJoin("Temp"))) << errors_;
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Velmodex.ini"));

  // Takes away the folder that scan made, so that init has to make it and can report
  // made_temp_folder as true.
  fs::remove_all(home_.hostPath() + "/Temp");
  EXPECT_EQ(Run(RunSettings, {"init"}, &out), kExitOk) << errors_;
  EXPECT_TRUE(Has(out, "\"host_path\": \"" + InJson(HostJoin("Velmodex.ini")) + "\"")) << out;
  EXPECT_TRUE(Has(out, "\"host_temp_folder\": \"" + InJson(HostJoin("Temp")) + "\", \"made_temp_folder\": true"))
      << out;
  EXPECT_TRUE(fs::exists(home_.hostPath() + "/Velmodex.ini"));
  EXPECT_TRUE(fs::is_directory(home_.hostPath() + "/Temp"));
  EXPECT_EQ(Run(RunSettings, {"init"}, &out), kExitFailed) << "made once";

  EXPECT_EQ(Run(RunSettings, {"nosuch.ini"}, &out), kExitFailed);
  EXPECT_TRUE(Has(errors_, "nosuch.ini: no such settings file")) << errors_;
  EXPECT_EQ(out, "");
  // Naming a file to be shown must not create it.
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/nosuch.ini"));
}

TEST_F(SettingsCommandTest, TheSettingsFileComesFromTheOptionOrTheVariable) {
  WriteMusic();
  fs::create_directories(home_.hostPath() + "/conf/lists");
  CSystemData settings;
  // A relative TEMP folder counts from the folder of the settings file: with conf/my.ini, "lists"
  // means conf/lists, as the scan below shows.
  CopyText(settings.record.tempFolder, sizeof settings.record.tempFolder, "lists");
  ASSERT_EQ(settings.Save(home_.Join("conf\\my.ini").c_str()), 0);
  std::string out;
  SetVariable(HostJoin("conf/my.ini").c_str());
  ASSERT_EQ(Run(RunScan, {"music"}, &out), kExitOk) << errors_;
  EXPECT_TRUE(fs::exists(home_.hostPath() + "/conf/lists/music.MLF")) << "the TEMP folder is the settings file's";
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp"));

  // The variable still names a good file. The option names a missing one, and the command fails
  // instead of falling back to the variable.
  SetSettingsOption("other.ini");
  EXPECT_EQ(Run(RunLists, {}, &out), kExitFailed) << "the option wins";
  EXPECT_TRUE(Has(errors_, "other.ini: no such settings file (named by --settings)")) << errors_;
}

// The defaults play through the .m3u association, which wins over the
// player's kind: choosing a kind is enough to play with it.
TEST_F(SettingsCommandTest, APlayerKindTakesEffectAlone) {
  std::string out;
  ASSERT_EQ(Run(RunSettings, {"init"}, &out), kExitOk) << errors_;
  CSystemData before;
  ASSERT_EQ(before.Load(), 0);
  // Guards the premise: if the defaults did not have this bit, its absence after the change would
  // prove nothing.
  ASSERT_NE(before.record.playerWord & PlayerWord::kUseM3uAssociation, 0u) << "the defaults' association";
  ASSERT_EQ(Run(RunSettings, {"set", "playerKind", "other-file"}, &out), kExitOk) << errors_;
  CSystemData after;
  ASSERT_EQ(after.Load(), 0);
  EXPECT_EQ(after.record.playerWord & PlayerWord::kUseM3uAssociation, 0u);
  EXPECT_EQ(after.record.playerWord & PlayerWord::kKindMask, PlayerWord::kKindOtherFile);
  // Masks out the kind and the association bit on both sides, so what is compared is the rest of
  // the word.
  EXPECT_EQ(after.record.playerWord & ~(PlayerWord::kKindMask | PlayerWord::kUseM3uAssociation),
            before.record.playerWord & ~(PlayerWord::kKindMask | PlayerWord::kUseM3uAssociation))
      << "the other bits stay";
}

TEST_F(SettingsCommandTest, SetChecksEachValueAndChangesOnlyItsField) {
  std::string made;
  ASSERT_EQ(Run(RunSettings, {"init"}, &made), kExitOk) << errors_;
  fs::create_directories(home_.hostPath() + "/lists");
  home_.WriteFile("player.exe", "MZ");
  // A player is a program the host can start.
  fs::permissions(home_.hostPath() + "/player.exe", fs::perms::owner_exec, fs::perm_options::add);
  // Like player.exe in content, but without the permission to run, which makes it no player
  // outside Windows.
  home_.WriteFile("data.exe", "MZ");
  // The cases run in this order on one settings file, so later values are laid over earlier ones
  // and a refused value must leave the last accepted one. m3uAssociation comes after playerKind
  // because choosing a kind clears the association.
  const struct {
    const char* name;
    std::string value;
    int status;
  } cases[] = {
      {"tempFolder", home_.hostPath() + "/lists", kExitOk},
      // A value of the right form that names nothing is refused, no usage error.
      {"tempFolder", home_.hostPath() + "/none", kExitFailed},
      {"playerKind", "other-m3u", kExitOk},
      {"playerKind", "vlc", kExitUsage},
      {"m3uAssociation", "on", kExitOk},
      {"m3uAssociation", "yes", kExitUsage},
      {"otherFormats", "off", kExitOk},
      {"otherFormats", "no", kExitUsage},
      {"playListColumns", "title,format:60,sampling-rate:80", kExitOk},
      {"playListColumns", "title,nosuch", kExitUsage},
      {"playListColumns", "title:3", kExitUsage},
      {"mediaListColumns", "", kExitUsage},
      {"otherPlayerM3uPath", home_.hostPath() + "/player.exe", kExitOk},
      {"winampPath", home_.hostPath() + "/none.exe", kExitFailed},
      {"scmpxPath", home_.hostPath() + "/lists", kExitFailed},
#ifndef _WIN32
      {"otherPlayerFilePath", home_.hostPath() + "/data.exe", kExitFailed},
#endif
      {"otherPlayerFilePath", home_.hostPath() + "/Velmodex.ini", kExitFailed},
      {"csvFields", "title,artist,16", kExitOk},
      {"csvFields", "title,nosuch", kExitUsage},
      {"csvFields", "end", kExitUsage},
      {"favouritesWindow", "2 weeks", kExitOk},
      {"favouritesWindow", "0 days", kExitUsage},
      {"favouritesWindow", "3 years", kExitUsage},
      {"favouritesCount", "25", kExitOk},
      {"favouritesCount", "-1", kExitUsage},
      {"initialSort", "artist", kExitOk},
      {"initialSort", "title", kExitUsage},
      {"magic", "XXXX", kExitUsage},
  };
  std::string out;
  for (const auto& c : cases)
    EXPECT_EQ(Run(RunSettings, {"set", c.name, c.value}, &out), c.status) << c.name << " " << c.value << errors_;
  // A name without a value is a usage error, so nothing is written for it.
  EXPECT_EQ(Run(RunSettings, {"set", "favouritesCount"}, &out), kExitUsage);

  // Starts from the defaults and applies just the accepted values. The comparison of the whole
  // record at the end then also finds a refused value that was stored, or a field changed by the
  // way.
  CSystemData expected;
  SystemDataRecord& r = expected.record;
  CopyText(r.tempFolder, sizeof r.tempFolder, home_.Join("lists"));
  // The low four bits are the player kind, here 2 for other-m3u, and 0x100 is the association
  // switched on after it. The default 0x100 becomes 0x102.
  r.playerWord = (r.playerWord & ~0xFu) | 2 | 0x100;
  CopyText(r.otherPlayerM3uPath, sizeof r.otherPlayerM3uPath, home_.Join("player.exe"));
  // title is code 3 and artist code 1, and the bare 16 is taken as a code. The end code 17 fills
  // the other 15 of the 18 slots.
  const std::int32_t fields[18] = {3, 1, 16, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17};
  std::copy(fields, fields + 18, r.csvFields);
  // "2 weeks" sets two fields, the unit and the count of that unit; the counts for days and months
  // keep their defaults.
  r.favouritesTimeCondition = 2;
  r.favouritesWeeks = 2;
  r.favouritesCount = 25;
  r.initialSort = 1;
  r.scanWord = ScanWord::kMp3Only;
  // The new layout replaces the whole array: entries behind the end entry become zero, with
  // nothing left of the default columns. A column named without a width, such as title, gets 100.
  std::fill(std::begin(r.playListColumns), std::end(r.playListColumns), ColumnEntry{0, 0});
  r.playListColumns[0] = {100, ColumnType::kTitle};
  r.playListColumns[1] = {60, ColumnType::kFormat};
  r.playListColumns[2] = {80, ColumnType::kSamplingRate};
  r.playListColumns[3] = {100, ColumnType::kEnd};
  CSystemData stored;
  ASSERT_EQ(stored.Load(), 0);
  EXPECT_EQ(std::memcmp(&stored.record, &expected.record, sizeof expected.record), 0);
}

}  // namespace
