// The typed native services. Screens import from here, never the bridge.

export { DESKTOP_UNAVAILABLE_MESSAGE, isDesktopShell } from "./bridge";
export * from "./shellCommands";
export * from "./engineCommands";
export * from "./panelCommands";
export * from "./mediaCommands";
export * from "./crashCommands";
export * from "./updateCommands";
export * from "./desktopUpdateCheck";
export * from "./plugins";
