#include "script_games.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/ConfigFile.h"

bool Layout::Load() {
  CConfigFile config;
  if (config.Load(std::string(TIDEWAR_DATA_DIR) + "/Tidewar.ini") != 0) return false;
  auto get = [&](const char* key, int& value) {
    int32_t v = 0;
    config.GetValue(key, &v);
    value = v;
  };
  get("playground_fields", n);
  get("grid_pos_x", gridX);
  get("grid_pos_y", gridY);
  get("grid_width", gridWidth);
  get("ingamemenu_animation_button_x", menuX);
  get("ingamemenu_animation_button_y", menuY);
  const char* prefixes[5] = {"aircraft", "battleship", "frigate", "submarine", "minesweeper"};
  for (int i = 0; i < 5; ++i) {
    get((std::string(prefixes[i]) + "_harbor_x").c_str(), harbourX[i]);
    get((std::string(prefixes[i]) + "_harbor_y").c_str(), harbourY[i]);
  }
  return n > 0 && gridWidth >= n;
}

namespace {

// The text after `"key":` from `from` on; npos when absent.
size_t ValueAt(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = json.find("\"" + key + "\":", from);
  return at == std::string::npos ? at : at + key.size() + 3;
}

int IntAt(const std::string& json, const std::string& key, size_t from = 0) {
  const size_t at = ValueAt(json, key, from);
  return at == std::string::npos ? 0 : std::atoi(json.c_str() + at);
}

std::string StringAt(const std::string& json, const std::string& key) {
  const size_t at = ValueAt(json, key);
  if (at == std::string::npos || json[at] != '"') return "";
  const size_t end = json.find('"', at + 1);
  return json.substr(at + 1, end - at - 1);
}

std::vector<int> CellsAt(const std::string& json, const std::string& key) {
  std::vector<int> cells;
  size_t at = ValueAt(json, key);
  if (at == std::string::npos) return cells;
  at = json.find("\"cells\":[", at);
  if (at == std::string::npos) return cells;
  at += 9;
  while (at < json.size() && json[at] != ']') {
    char* end = nullptr;
    cells.push_back(int(std::strtol(json.c_str() + at, &end, 10)));
    at = size_t(end - json.c_str());
    if (json[at] == ',') ++at;
  }
  return cells;
}

}  // namespace

Dump ReadDump(const std::string& path) {
  Dump d;
  std::ifstream in(path);
  if (!in) return d;
  std::stringstream s;
  s << in.rdbuf();
  const std::string json = s.str();
  d.state = StringAt(json, "state");
  d.resumeState = StringAt(json, "resumeState");
  d.text = StringAt(json, "text");
  d.opponentTurn = IntAt(json, "opponentTurn");
  d.countdown = IntAt(json, "countdown");
  d.queueLength = IntAt(json, "queueLength");
  d.board = CellsAt(json, "board");
  d.opponent = CellsAt(json, "opponent");
  size_t at = ValueAt(json, "ships");
  for (int i = 0; i < 5 && at != std::string::npos; ++i) {
    at = json.find('{', at);
    if (at == std::string::npos) break;
    ShipDump ship;
    ship.col = IntAt(json, "col", at);
    ship.row = IntAt(json, "row", at);
    ship.orientation = IntAt(json, "orientation", at);
    ship.size = IntAt(json, "size", at);
    ship.hits = IntAt(json, "hits", at);
    ship.sunk = IntAt(json, "sunk", at);
    ship.selected = IntAt(json, "selected", at);
    d.ships.push_back(ship);
    at = json.find('}', at);
  }
  d.ok = !d.state.empty() && d.ships.size() == 5;
  return d;
}

Script& Script::Line(const std::string& line) {
  text += line;
  text += '\n';
  return *this;
}

Script& Script::Tap(int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return Line("down " + at).Line("frames 1").Line("up " + at);
}

Script& Script::StartNewGame(unsigned seed) {
  Line("seed " + std::to_string(seed)).Line("until GS_MAIN_MENU 400").Line("frames 3");
  Tap(kPlayX, kPlayY).Line("until GS_PLACEMENT 100");
  // The stylus-up of the menu tap drops the carrier in the first frame; its pause runs out first.
  return Line("frames 10");
}

Script& Script::PlaceFleetByTaps(const Layout& layout) {
  for (int i = 1; i < 5; ++i) Tap(layout.harbourX[i] + 6, layout.harbourY[i] + 12).Line("frames 8");
  return *this;
}

Script& Script::StartBattle(const Layout& layout) {
  return Tap(layout.menuX + 10, layout.menuY + 8).Line("until GS_BATTLE 40");
}

int RunRunner(const std::string& script, const std::string& dir, std::string& printed) {
  const std::string path = dir + "/game.script";
  {
    std::ofstream out(path);
    out << script;
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execl(TIDEWAR_SCRIPT_PATH, TIDEWAR_SCRIPT_PATH, path.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  printed.clear();
  std::array<char, 256> buffer;
  ssize_t got;
  while ((got = read(pipeFds[0], buffer.data(), buffer.size())) > 0) printed.append(buffer.data(), size_t(got));
  close(pipeFds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tidewar-battle-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& dir) {
  std::error_code ignored;
  if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}
