// The dock's own sentences that the dictionary does not hold.
import type { LocalTexts } from "../window/localTexts";

type DockTextKey =
  | "pluginDisabled"
  | "needProject"
  | "notConnected"
  | "panelNotApplicable"
  | "contextChanged"
  | "switchDirty"
  | "closeDirty"
  | "unsafePreview"
  | "previewCollapsed"
  | "previewBackground"
  | "artifactKeptDraft"
  | "artifactCollapsed"
  | "artifactBackground"
  | "artifactTitle"
  | "reviewTitle"
  | "agentsTitle"
  | "backToChat"
  | "unsavedChanges"
  | "runCommand"
  | "office"
  | "previewSource";

export type DockTexts = Readonly<Record<DockTextKey, string>>;

export const DOCK_TEXTS: LocalTexts<DockTextKey> = {
  en: {
    pluginDisabled: "This capability is disabled, so its work panel cannot be started.",
    needProject: "Open a project before starting this work panel. A panel never runs without a project owner.",
    notConnected: "The Tavo engine is not connected.",
    panelNotApplicable: "This panel does not apply to the current project. Open a project with its detection markers and try again.",
    contextChanged: "The project context changed. Start the panel again from the current project.",
    switchDirty: "The current tab has unsaved changes. Discard them and switch tabs?",
    closeDirty: "This tab has unsaved changes. Close it anyway?",
    unsafePreview: "Unsafe web preview rejected. Only localhost HTTP services with an explicit port are allowed.",
    previewCollapsed: "The web preview was added to a right-side tab. The Dock remains collapsed and will load it when shown.",
    previewBackground: "The web preview was added to a background tab. Save or discard the current presentation changes before loading it.",
    artifactKeptDraft:
      "A newer revision exists, but this tab has unsaved changes. Tavo kept your draft; if save conflicts, reopen the latest revision and reapply the change.",
    artifactCollapsed: "The presentation was created and added to a right-side tab. The Dock remains collapsed and will load the exact revision when shown.",
    artifactBackground: "The presentation was created and added to a background tab. Save or discard the current changes before loading the exact revision.",
    artifactTitle: "Artifact",
    reviewTitle: "Review",
    agentsTitle: "Agent collaboration",
    backToChat: "Back to chat",
    unsavedChanges: "Unsaved changes",
    runCommand: "Run the following command in the current project terminal, following the existing approval policy, and return the actual output:",
    office: "Office",
    previewSource: "Node · localhost",
  },
  zh: {
    pluginDisabled: "该能力已停用，不能启动它的工作面板。",
    needProject: "先打开一个项目，再从能力中心启动工作面板。面板不会在没有项目归属时运行。",
    notConnected: "Tavo 引擎尚未连接。",
    panelNotApplicable: "该面板不适用于当前项目；请打开包含其识别文件的项目后重试。",
    contextChanged: "项目上下文已变化，请在当前项目中重新启动该面板。",
    switchDirty: "当前标签有未保存的更改。要放弃这些更改并切换标签吗？",
    closeDirty: "此标签有未保存的更改，仍要关闭吗？",
    unsafePreview: "已拒绝不安全的网页预览地址；只允许带明确端口的 localhost HTTP 服务。",
    previewCollapsed: "网页预览已生成并加入右侧标签；扩展屏保持收起，显示后再加载。",
    previewBackground: "网页预览已加入右侧后台标签；请先保存或放弃当前演示文稿的更改，再打开加载。",
    artifactKeptDraft: "这份演示文稿已有新的版本，但当前标签还有未保存更改。Tavo 保留了你的草稿；保存时若版本冲突，请重新打开最新版后再应用更改。",
    artifactCollapsed: "演示文稿已创建并加入右侧标签；扩展屏保持收起，显示后再加载精确版本。",
    artifactBackground: "演示文稿已创建并加入右侧后台标签；请先保存或放弃当前更改，再打开加载精确版本。",
    artifactTitle: "交付物",
    reviewTitle: "代码检查",
    agentsTitle: "Agent 协作",
    backToChat: "返回聊天",
    unsavedChanges: "有未保存的更改",
    runCommand: "请在当前项目终端运行下面的命令，遵循现有审批规则，并返回实际输出：",
    office: "Office",
    previewSource: "Node · localhost",
  },
};
