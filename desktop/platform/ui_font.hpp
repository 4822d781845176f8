#pragma once
// The family the interface's text is set in. The page asks for the system UI
// font, but WebKit resolves the `system-ui` keyword anew for every size and
// weight it meets, at about twice the cost of a named family, and a first
// screen meets a dozen of them. So the family fontconfig chooses for
// "system-ui" is looked up once here and handed to the page by name.
#include <optional>
#include <string>
#include <string_view>

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace tavo::platform {

// The first family fontconfig's best match for "system-ui" names; nothing
// when fontconfig has no match.
std::optional<std::string> system_ui_family();

// The user style sheet that names `family` for the page; empty when the name
// cannot stand in a style sheet as a plain quoted string.
std::string ui_font_style_sheet(std::string_view family);

// Adds that style sheet to a window's pages; without a usable family the page
// keeps asking for `system-ui` itself.
void install_ui_font(WebKitUserContentManager* ucm);

}  // namespace tavo::platform
