// The terminal mirror's and its dock's own texts, English and Chinese.

import type { LocalTexts } from "../../model/window/localTexts";

type TerminalTextKey =
  | "connecting" | "control" | "observe" | "handoff" | "closed" | "error" | "external"
  | "takeControl" | "reconnect" | "releaseControl" | "showKeys" | "hideKeys" | "pageUp" | "pageDown"
  | "takeoverQuestion" | "inputHint" | "snapshotNotice" | "refresh"
  | "esc" | "up" | "down" | "enter" | "tab" | "interrupt"
  | "dockKind" | "dockSource" | "dockClose" | "dockExtension" | "dockFullWidth" | "dockRestore";

export const TERMINAL_TEXTS: LocalTexts<TerminalTextKey> = {
  en: {
    connecting: "Connecting to the native terminal…",
    control: "Local control",
    observe: "Read-only observer",
    handoff: "Transferring control safely…",
    closed: "Terminal session ended",
    error: "Terminal connection interrupted",
    external: "Control transferred to another terminal",
    takeControl: "Take control",
    reconnect: "Reconnect",
    releaseControl: "Release control",
    showKeys: "Show key controls",
    hideKeys: "Hide key controls",
    pageUp: "Page up",
    pageDown: "Page down",
    takeoverQuestion: "Another window may control this terminal. Transfer input control to this window?",
    inputHint: "Click the terminal and type on your keyboard. Key controls can help with special keys.",
    snapshotNotice: "This engine only supports terminal snapshots. Upgrade for live keyboard input and resize.",
    refresh: "Refresh",
    esc: "Cancel",
    up: "Up",
    down: "Down",
    enter: "Confirm",
    tab: "Switch",
    interrupt: "Interrupt",
    dockKind: "Interactive terminal",
    dockSource: "Tavo Terminal",
    dockClose: "Close",
    dockExtension: "Extension",
    dockFullWidth: "Full-width terminal",
    dockRestore: "Restore split view",
  },
  zh: {
    connecting: "正在连接原生终端…",
    control: "本机控制",
    observe: "只读观察",
    handoff: "正在安全移交控制…",
    closed: "终端会话已结束",
    error: "终端连接中断",
    external: "控制已移交给另一个终端",
    takeControl: "接管控制",
    reconnect: "重新连接",
    releaseControl: "释放控制",
    showKeys: "显示按键控制",
    hideKeys: "隐藏按键控制",
    pageUp: "上一页",
    pageDown: "下一页",
    takeoverQuestion: "另一个窗口可能正在控制此终端。要把输入控制转到此窗口吗？",
    inputHint: "点击终端并用键盘输入。按键控制可帮助输入特殊按键。",
    snapshotNotice: "此引擎只支持终端快照。升级后可使用实时键盘输入和调整大小。",
    refresh: "刷新",
    esc: "取消",
    up: "上",
    down: "下",
    enter: "确认",
    tab: "切换",
    interrupt: "中断",
    dockKind: "交互式终端",
    dockSource: "Tavo 终端",
    dockClose: "关闭",
    dockExtension: "扩展",
    dockFullWidth: "全宽终端",
    dockRestore: "恢复分屏",
  },
};

// Each key control: its label, its text key and the bytes it types.
export const KEY_CONTROLS = [
  { label: "Esc", key: "esc", bytes: "\x1b" },
  { label: "↑", key: "up", bytes: "\x1b[A" },
  { label: "↓", key: "down", bytes: "\x1b[B" },
  { label: "Enter", key: "enter", bytes: "\r" },
  { label: "Tab", key: "tab", bytes: "\t" },
  { label: "Ctrl+C", key: "interrupt", bytes: "\x03" },
] as const;
