// Edits of a settings text, line by line, as a person or a broken tool might make them.
#pragma once
#include <string>

// Every line of `key` (exactly that key before "=") gets `value`; the line is added when there is none.
std::string With(const std::string& text, const std::string& key, const std::string& value);
// Without any line of `key`.
std::string Without(const std::string& text, const std::string& key);
// Every line whose key starts with `prefix` and ends with `suffix` gets `value`.
std::string WithAll(const std::string& text, const std::string& prefix, const std::string& suffix,
                    const std::string& value);
// The keys of a settings text, in file order.
std::string KeyOf(const std::string& line);
// A playground of n x n fields covering the lower part of a 240 x 320 screen, replacing the
// generated one's keys.
std::string WithPlayground(const std::string& text, int n);
// Seeded bytes of every value, zero excepted (the text ends at the first zero byte).
std::string Garbage(size_t bytes, unsigned seed);
