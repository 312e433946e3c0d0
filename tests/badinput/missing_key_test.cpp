// Every key of the generated settings file taken away in turn. The keys the game cannot be played
// without (the playground, the radar's width, the ship sizes, the harbour ships' frames and scale, the
// buttons' frame counts) stop the start-up with a line naming the key; without any other the game runs
// with 0 in its place and is played a little.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bad_install.h"
#include "settings_edit.h"

namespace {

bool Required(const std::string& key) {
  return key.rfind("playground_", 0) == 0 || key == "grid_width" || key == "animation_ships" ||
         key == "scale_factor_start" || key == "help_animation_mainbutton_n" || key == "help_animation_switch_n" ||
         key == "aniRotate_n" || key == "ingamemenu_animation_button_n" || key == "ingamesound_animation_button_n" ||
         (key.size() > 5 && key.compare(key.size() - 5, 5, "_size") == 0);
}

TEST(BadSettings, EveryKeyMissingInTurn) {
  const std::string generated = GeneratedFile("data/Tidewar.ini");
  std::vector<std::string> keys;
  std::istringstream in(generated);
  for (std::string line; std::getline(in, line);)
    if (!KeyOf(line).empty()) keys.push_back(KeyOf(line));
  ASSERT_GT(keys.size(), 300u);

  std::vector<std::string> problems(keys.size());
  RunInParallel(keys.size(), [&](size_t k) {
    const std::string& key = keys[k];
    BadInstall install;
    install.Write("data/Tidewar.ini", Without(generated, key));
    const std::string named = "\"" + key + "\"";
    if (key == "width" || key == "height") {
      // The display reads these with a looser rule of its own ("grid_width=" answers "width").
      problems[k] = CheckRanOrStopped(install.Run(PlayScript()), "GS_PLACEMENT GS_BATTLE", named);
    } else if (Required(key)) {
      problems[k] = CheckStopped(install.Run(StartScript()), named + " is missing");
    } else {
      // A ship without its harbour place is not where the script taps, and the tap meant for the
      // battle's start then finds the menu button.
      problems[k] = CheckRan(install.Run(PlayScript()), "GS_PLACEMENT GS_BATTLE GS_MAIN_MENU");
    }
  });
  for (size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(problems[k], "") << "without " << keys[k];
}

}   // namespace
