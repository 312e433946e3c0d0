// What the loader leaves for the start-up failure report.
#pragma once
#include <string>
#include <vector>

// Names of the assets that failed in the last load, in the order they failed.
std::vector<std::string>& LoaderFailures();
