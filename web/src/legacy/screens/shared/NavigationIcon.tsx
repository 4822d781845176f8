// The line icon of a navigation entry; an unknown kind draws the generic one.

import { Icon, type IconName } from "../../../ui/icons/Icon";

const ICONS: Record<string, IconName> = { chat: "chat", projects: "folder", groups: "people", office: "image", tasks: "tasks" };

export function NavigationIcon({ icon, size }: { readonly icon: string; readonly size?: number }) {
  return <Icon name={ICONS[icon] ?? "inspector"} size={size} />;
}
