/*
 * Rewrites a settings text line by line: each edit hands EachLine a small function and joins what
 * it returns into a new string, so the input stays untouched. Lines are chosen by KeyOf, and the
 * others are copied back with their line feed, so one edit's result can be fed to the next.
 * Garbage stands apart and builds its bytes from a seed alone.
 */
#include "settings_edit.h"

#include <random>
#include <sstream>

namespace {

template <class F>
std::string EachLine(const std::string& text, F&& f) {
  std::istringstream in(text);
  // getline strips the line feed, so `f` must put it back; an empty string from `f` deletes the
  // line.
  std::string out, line;
  while (std::getline(in, line)) out += f(line);
  return out;
}

bool EndsWith(const std::string& s, const std::string& end) {
  // The size test must come first: for a shorter `s` the unsigned subtraction would wrap round.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}   // namespace

std::string KeyOf(const std::string& line) {
  const size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string With(const std::string& text, const std::string& key, const std::string& value) {
  bool found = false;
  std::string out = EachLine(text, [&](const std::string& line) {
    if (KeyOf(line) != key) return line + "\n";
    found = true;
    return key + "=" + value + ";\n";
  });
  return found ? out : out + key + "=" + value + ";\n";
}

std::string Without(const std::string& text, const std::string& key) {
  return EachLine(text, [&](const std::string& line) { return KeyOf(line) == key ? std::string() : line + "\n"; });
}

std::string WithAll(const std::string& text, const std::string& prefix, const std::string& suffix,
                    const std::string& value) {
  return EachLine(text, [&](const std::string& line) {
    const std::string key = KeyOf(line);
    if (key.rfind(prefix, 0) != 0 || !EndsWith(key, suffix)) return line + "\n";
    return key + "=" + value + ";\n";
  });
}

std::string WithPlayground(const std::string& text, int n) {
  std::string out = EachLine(text, [](const std::string& line) {
    return KeyOf(line).rfind("playground_", 0) == 0 ? std::string() : line + "\n";
  });
  out += "playground_fields=" + std::to_string(n) + ";\n";
  // Rows from y 160 down to the bottom of the screen, cells across 8 ... 232.
  for (int r = 0; r < n; ++r) {
    // Dividing after multiplying makes each row's bottom the next row's top, with no gap: for n =
    // 11, row 0 spans 160 to 173 and row 1 spans 173 to 187.
    const int top = 160 + r * 150 / n, bottom = 160 + (r + 1) * 150 / n;
    out += "playground_" + std::to_string(r) + "_min_y=" + std::to_string(top) + ";\n";
    out += "playground_" + std::to_string(r) + "_max_y=" + std::to_string(bottom) + ";\n";
    for (int c = 0; c < n; ++c) {
      const std::string cell = "playground_" + std::to_string(r) + "_" + std::to_string(c);
      out += cell + "_min_x=" + std::to_string(8 + c * 224 / n) + ";\n";
      out += cell + "_max_x=" + std::to_string(8 + (c + 1) * 224 / n) + ";\n";
    }
  }
  return out;
}

std::string Garbage(size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(bytes, '\0');
  for (char& c : out) c = char(1 + random() % 255);
  return out;
}
