// What "Copy & continue" says before, instead of and after copying a
// conversation onto another connection, in both languages.

import { fill, type Locale } from "./runtimeTexts";

const EN = {
  crossSpace: "Company conversations cannot be copied across Spaces. Switch to the target company, then start a blank conversation.",
  updateForFork: "Update Tavo Desktop before continuing a conversation on another connection.",
  busy: "The current task is still running. Wait for it to finish before starting on another connection.",
  notAuthorized: "Organization connection “{label}” does not authorize {model}. Refresh the connection and try again.",
  personalKeysBlocked:
    "This company has not allowed member-owned API keys inside its Space. Choose a managed model or ask an administrator to enable the policy.",
  updateForSpaceRoute: "Update Tavo Desktop before using a personal model connection inside a company Space.",
  pinned: "This project or launch configuration pins the model connection. Remove the pin in Models & connections first.",
  unauthenticated: "Personal connection “{label}” is not authenticated. Check it in Models & connections first.",
  nativeImages:
    "History contains native images. Choose a model with confirmed image support for the target personal connection in Models & connections before copying; the original conversation and default connection are unchanged.",
  orgAsk: "Copy this conversation and continue with “{label} · {model}”?",
  orgContent: "Conversation content, task state, and attachment references will be copied into a new conversation.",
  orgReach: "The copied context reaches that organization connection only after your next Send.",
  original: "The original conversation stays on its original connection and is not changed.",
  becomesDefault: "After a successful copy, this connection also becomes the default for new conversations.",
  draftMoves: "Your unsent text and attachments also move to the new draft, but are not sent automatically.",
  orgNoDraft: "The new conversation is pinned to that organization connection and sends nothing automatically.",
  companyAsk: "Use personal connection “{label} · {model}” inside “{space}”?",
  companySpaceFallback: "this company",
  companyOwned: "The new conversation remains company-owned: project data, Agents, history, and permissions do not move to Personal.",
  companyBilling: "On your next Send, company context and attachments go to this personal model provider and are billed to your personal key.",
  companyRules: "Company model, tool, and approval rules remain enforced on every turn; the original conversation is unchanged.",
  companyDraft: "Your unsent text and attachments move to the new draft, but are not sent automatically.",
  companyNoDraft: "The new conversation only binds this personal connection and sends nothing automatically.",
  personalContent: "Conversation content, task state, and attachment references will be copied into a new personal conversation.",
  personalReach: "The copied context reaches that personal connection only after your next Send.",
  personalNoDraft: "The new conversation is pinned to that personal connection and sends nothing automatically.",
  defaultUnconfirmed:
    "The conversation was copied and pinned to the selected connection, but the default update was not confirmed. Read the default again in Settings; do not copy again. Nothing was sent automatically.",
  refreshUnfinished:
    "The conversation was copied, but a follow-up refresh did not finish. Refresh and open the copied conversation; do not copy again. Nothing was sent automatically.",
  refreshAlsoUnconfirmed: " The default update was also unconfirmed; check Settings.",
  orgFailed:
    "Could not confirm the copy to the organization connection: {message}. Check the refreshed list first; the default connection is unchanged and nothing was sent automatically.",
  personalFailed:
    "Could not confirm the copy to the personal connection: {message}. Check the refreshed list first; the default connection is unchanged and nothing was sent automatically.",
} as const;

export type CopyTextKey = keyof typeof EN;

const ZH: Record<CopyTextKey, string> = {
  crossSpace: "公司会话不能复制到其他空间。请先切换到目标公司，再新建一段空白对话。",
  updateForFork: "当前 Tavo 引擎不支持携带上下文切换连接，请先更新 Tavo Desktop。",
  busy: "当前任务仍在运行；请等待结束后再从其他连接新建对话。",
  notAuthorized: "企业连接“{label}”没有授权模型 {model}。请刷新连接后重试。",
  personalKeysBlocked: "该公司尚未允许在公司空间中使用成员个人 Key。请选择公司托管模型，或请管理员开启此策略。",
  updateForSpaceRoute: "当前 Tavo 引擎尚不能把公司空间与个人模型连接安全分开，请先更新 Tavo Desktop。",
  pinned: "当前项目或启动配置固定了模型连接；请先在“模型与连接”中解除固定。",
  unauthenticated: "个人连接“{label}”尚未通过认证，请先到“模型与连接”检查。",
  nativeImages:
    "当前历史含原生图片。请先在“模型与连接”为目标个人连接选择已确认支持图片的模型，再复制并继续；原对话和默认连接未改变。",
  orgAsk: "要使用“{label} · {model}”复制当前对话并继续吗？",
  orgContent: "当前对话内容、任务状态和附件引用会复制到新对话。",
  orgReach: "只有你下一次发送时才会作为上下文交给该企业连接。",
  original: "原对话仍留在原连接且不会被修改。",
  becomesDefault: "复制成功后，此连接也将作为新对话的默认连接。",
  draftMoves: "当前未发送的文字和附件也会移动到新对话，但不会自动发送。",
  orgNoDraft: "新对话会绑定该企业连接，但不会自动发送任何内容。",
  companyAsk: "要在“{space}”空间中改用个人连接“{label} · {model}”吗？",
  companySpaceFallback: "当前公司",
  companyOwned: "新对话仍属于公司：项目数据、Agent、历史记录和权限不会转入个人空间。",
  companyBilling: "你下一次发送时，公司对话上下文和附件会交给该个人模型服务商处理，并计入你的个人 Key 账单。",
  companyRules: "公司的模型限制、工具限制和审批规则仍会逐轮执行；原对话不会被修改。",
  companyDraft: "当前未发送的文字和附件会移动到新对话，但不会自动发送。",
  companyNoDraft: "新对话只会绑定这条个人连接，不会自动发送任何内容。",
  personalContent: "当前对话内容、任务状态和附件引用会复制到新的个人对话。",
  personalReach: "只有你下一次发送时才会作为上下文交给这条个人连接。",
  personalNoDraft: "新对话会绑定这条个人连接，但不会自动发送任何内容。",
  defaultUnconfirmed: "对话复制已完成并绑定所选连接，但默认连接更新未获确认。请在设置中重新读取默认连接；不要重复复制，内容未自动发送。",
  refreshUnfinished: "对话复制已完成，但后续刷新未完成。请刷新并打开已复制的对话，不要重复复制；内容未自动发送。",
  refreshAlsoUnconfirmed: "默认连接更新也未获确认，请在设置中核对。",
  orgFailed: "未能确认复制当前对话到企业连接：{message}。请先刷新列表核对；默认连接未改变，内容未自动发送。",
  personalFailed: "未能确认复制当前对话到个人连接：{message}。请先刷新列表核对；默认连接未改变，内容未自动发送。",
};

export function copyText(locale: Locale, key: CopyTextKey, values?: Readonly<Record<string, string>>): string {
  return fill(locale === "zh" ? ZH[key] : EN[key], values);
}
