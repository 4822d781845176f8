#pragma once
// What the organization desk holds: its tasks, each with its trail,
// comments, sources and diffs. Created from the scenario on first use.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct DeskItem {
  nlohmann::json task;  // the task record the snapshot lists
  nlohmann::json events = nlohmann::json::array();
  nlohmann::json comments = nlohmann::json::array();
  nlohmann::json sources = nlohmann::json::array();
  nlohmann::json diffs = nlohmann::json::array();
};

struct DeskBoard {
  bool seeded = false;
  std::vector<DeskItem> items;
  long long next_task = 200;
  long long next_record = 1;
  long long next_fence = 40;
  long long next_session = 1;
};

}  // namespace tavo::fake_engine
