// Web links in messages open in the user's browser, within the opener's scope.

import { openUrl } from "../../native";

export function openExternal(url: string): Promise<void> {
  return openUrl(url);
}
