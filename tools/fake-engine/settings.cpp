/*
 * Fills the settings part of the method table by delegating to the preference methods.
 */
#include "settings.hpp"

#include "method_params.hpp"
#include "preferences.hpp"

namespace tavo::fake_engine {

void add_settings_methods(std::map<std::string, MethodEntry>& table) {
  add_preference_methods(table);
}

}  // namespace tavo::fake_engine
