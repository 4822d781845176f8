// The runtime menu's texts and the notices of model, thinking and permission
// switches, in the two languages of the interface. "{name}" marks a filled-in value.

const EN = {
  pill: "Runtime",
  pillLabel: "Open runtime settings for this conversation",
  busyTitle: "; the current turn stays unchanged and selections apply to the next turn",
  pinnedHere: "Pinned here",
  nextTurn: "Next turn",
  head: "Runtime settings",
  connectionHead: "Choose a model connection",
  scope: "Global model connections are the default. Overrides here apply only to this conversation's next execution segment.",
  connectionScope: "Only other saved connections in this Space appear. Add a connection in Models & connections.",
  permissions: "Permissions",
  thinking: "Thinking",
  auto: "Auto",
  busyStatus: "This turn continues with {model}; choices here apply to the next turn.",
  stagedStatus: "Applying {model}; Tavo will confirm it again before sending.",
  searchModels: "Search models or providers",
  searchConnections: "Search saved connections",
  currentProvider: "Current provider",
  current: "Current",
  next: "Next",
  noModels: "No matching models",
  noConnections: "No other matching saved connections. Manage the current connection or add another.",
  manage: "Manage models and connections…",
  runningHint: "Running · choose for next turn",
  personalRoute: "Personal",
  currentRoute: "Current route",
  companyPersonalBilling: "Company data · Personal billing",
  nativeImages: "History contains native images. Choose an image-native model; the original model is unchanged.",
  switchFailed: "Model or thinking mode switch failed: {message}",
  switchUnexpected: "Unexpected model switch error: {message}",
  approvalUnsupported: "This Tavo engine does not support per-conversation permission switching. Update Desktop first.",
  approvalBusy: "The current task is still running. Change permission mode after this turn finishes.",
  approvalFailed: "Permission mode switch failed: {message}",
  approvalSuggest: "Ask",
  approvalAutoEdit: "Auto edit",
  approvalFullAuto: "Full auto",
  imageNative: "Native image input",
  imageSidecar: "Vision-first via {model}",
  imageSidecarDefault: "configured model",
  imageUnknown: "Image capability unverified",
  imageNone: "No image input",
  modelRevoked: "Model {model} is no longer in this connection's authorized catalog. Sending is paused.",
  switchTo: "Switch to {model}",
  chooseModel: "Choose an available model",
} as const;

export type RuntimeTextKey = keyof typeof EN;

const ZH: Record<RuntimeTextKey, string> = {
  pill: "运行设置",
  pillLabel: "打开当前对话的运行设置",
  busyTitle: "；当前轮保持不变，选择会用于下一轮",
  pinnedHere: "本对话已固定",
  nextTurn: "下一轮",
  head: "运行设置",
  connectionHead: "选择模型连接",
  scope: "默认继承全局模型连接；这里的覆盖只用于当前对话的下一执行段。",
  connectionScope: "这里只列当前空间已保存的其他连接；新增连接请进入“管理模型与连接”。",
  permissions: "权限",
  thinking: "思考",
  auto: "自动",
  busyStatus: "本轮继续使用 {model}；这里的选择从下一轮生效。",
  stagedStatus: "正在应用 {model}，发送前会再次确认。",
  searchModels: "搜索模型或供应商",
  searchConnections: "搜索已保存的连接",
  currentProvider: "当前供应商",
  current: "当前",
  next: "下一轮",
  noModels: "没有匹配的模型",
  noConnections: "没有其他匹配的已保存连接，请管理当前连接或新增连接。",
  manage: "管理模型与连接…",
  runningHint: "运行中 · 可预选下一轮",
  personalRoute: "个人",
  currentRoute: "当前连接",
  companyPersonalBilling: "公司数据 · 个人计费",
  nativeImages: "当前历史含原生图片，请选择支持原生图片的模型。原模型未改变。",
  switchFailed: "模型或思考模式切换失败：{message}",
  switchUnexpected: "模型切换发生意外错误：{message}",
  approvalUnsupported: "当前 Tavo 引擎不支持会话权限切换，请先更新 Desktop。",
  approvalBusy: "当前任务仍在执行，请在本轮结束后切换权限模式。",
  approvalFailed: "权限模式切换失败：{message}",
  approvalSuggest: "逐次确认",
  approvalAutoEdit: "自动编辑",
  approvalFullAuto: "完全自动",
  imageNative: "原生读取图片",
  imageSidecar: "先由 {model} 识别",
  imageSidecarDefault: "识图模型",
  imageUnknown: "图片能力未验证",
  imageNone: "不支持图片",
  modelRevoked: "模型 {model} 已不在当前连接的授权目录中，发送已暂停。",
  switchTo: "切换到 {model}",
  chooseModel: "选择可用模型",
};

export type Locale = "en" | "zh";

export function fill(template: string, values: Readonly<Record<string, string>> = {}): string {
  return template.replace(/\{(\w+)\}/g, (whole, name: string) => values[name] ?? whole);
}

export function runtimeText(locale: Locale, key: RuntimeTextKey, values?: Readonly<Record<string, string>>): string {
  return fill(locale === "zh" ? ZH[key] : EN[key], values);
}

const EFFORTS: Readonly<Record<string, readonly [string, string]>> = {
  off: ["Thinking off", "关闭思考"],
  minimal: ["Minimal reasoning", "最少思考"],
  low: ["Low reasoning", "低思考"],
  medium: ["Balanced", "平衡"],
  high: ["Deep", "深入"],
  max: ["Maximum", "最强"],
  xhigh: ["Extra deep", "极深"],
};

/** The empty effort is "Auto"; an effort the table does not know shows as it is. */
export function effortLabel(locale: Locale, effort: string): string {
  if (!effort) return runtimeText(locale, "auto");
  const pair = EFFORTS[effort];
  return pair ? pair[locale === "zh" ? 1 : 0] : effort;
}
