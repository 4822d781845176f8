// The composer's own texts around the message field: attachment warnings,
// the "Add context" menu, the chips and the drop highlight.

import { fill, type Locale } from "./runtimeTexts";

const EN = {
  "engine-update-required": "Update Tavo Desktop before adding attachments.",
  "image-too-large":
    "This image exceeds Tavo's 3.6 MB attachment limit. It was not sent to the model or silently routed to OCR. Compress or crop it, then attach it again.",
  "model-capabilities-loading": "Loading the selected model's image capability.",
  "image-unsupported": "This route cannot read images. Configure a vision-first model or choose a model with native image input.",
  "image-unknown":
    "This model's image capability is unverified, and automatic routing does not guarantee a multimodal model. Configure vision-first routing or choose a verified image-capable model.",
  chooseImages: "Choose images",
  chooseImagesHint: "PNG, JPEG, GIF, or WebP",
  chooseFiles: "Choose files",
  chooseFilesHint: "Text is read locally; other formats use tools",
  imagesFilter: "Images",
  chooseFolder: "Add a folder as reference material",
  addFolder: "Add folder to this turn",
  addFolderHint: "Bounded inventory; never injects the whole folder",
  switchWorkspace: "Switch Agent workspace",
  switchWorkspaceHint: "Bind the folder for following tasks; current history stays unchanged",
  addContext: "Add context",
  remove: "Remove {name}",
  dropHere: "Drop to add these files to this turn",
  configureVision: "Configure vision-first",
  openModelList: "Open model list",
} as const;

export type ComposerTextKey = keyof typeof EN;

const ZH: Record<ComposerTextKey, string> = {
  "engine-update-required": "当前 Tavo 引擎太旧，请先更新 Desktop 后再添加附件。",
  "image-too-large": "图片超过 Tavo 3.6 MB 附件上限，尚未发送给模型，也不会静默转用 OCR。请压缩或裁剪后重新添加。",
  "model-capabilities-loading": "正在读取当前模型的图片能力，请稍后再发送。",
  "image-unsupported": "当前路由不能读取图片；请配置识图前置模型，或选择原生支持图片的模型。",
  "image-unknown": "当前模型的图片能力尚未验证；自动调度也不保证图片会交给多模态模型。请配置识图前置，或在模型列表中选择已验证支持图片的模型。",
  chooseImages: "选择图片",
  chooseImagesHint: "支持 PNG、JPEG、GIF、WebP",
  chooseFiles: "选择文件",
  chooseFilesHint: "文本直接读取；其他格式交给本地工具",
  imagesFilter: "图片",
  chooseFolder: "添加目录作为本轮参考",
  addFolder: "添加目录到本轮",
  addFolderHint: "只建立有界清单，不整目录注入模型",
  switchWorkspace: "切换 Agent 工作区",
  switchWorkspaceHint: "为后续任务绑定这个文件夹；当前历史保持不变",
  addContext: "添加上下文",
  remove: "移除 {name}",
  dropHere: "松开后加入本轮上下文",
  configureVision: "配置识图前置",
  openModelList: "打开模型列表",
};

export function composerText(locale: Locale, key: ComposerTextKey, values?: Readonly<Record<string, string>>): string {
  return fill(locale === "zh" ? ZH[key] : EN[key], values);
}
