// The Workspace interface's inline phrases: one row per key, in Simplified
// Chinese, English and Traditional Chinese. Screens and shared widgets of the
// Workspace interface look phrases up here; catalogue keys live elsewhere.

import { fillPlaceholders, type MessageParams } from "./messages";

type PhraseRow = readonly [zhHans: string, en: string, zhHant: string];

export const WorkspacePhrases = {
  orchestrator: ["主理同事", "Orchestrator", "主理同事"],
  pin: ["置顶", "Pin", "置頂"],
  unpin: ["取消置顶", "Unpin", "取消置頂"],
  unread: ["标为未读", "Mark as Unread", "標為未讀"],
  read: ["标为已读", "Mark as Read", "標為已讀"],
  folder: ["移到分组", "Move to Folder", "移到分組"],
  newFolder: ["新建分组…", "New Folder…", "新增分組…"],
  removeFolder: ["移出分组", "Remove from Folder", "移出分組"],
  current: ["（当前）", "(current)", "（目前）"],
  renameColleague: ["重命名同事…", "Rename Colleague…", "重新命名同事…"],
  renameGroup: ["重命名群组…", "Rename Group…", "重新命名群組…"],
  manageColleague: ["管理同事…", "Manage Colleague…", "管理同事…"],
  manageGroup: ["管理群组…", "Manage Group…", "管理群組…"],
  manageTavo: ["管理 Tavo…", "Manage Tavo…", "管理 Tavo…"],
  hide: ["从侧边栏隐藏", "Hide from Sidebar", "從側邊欄隱藏"],
  show: ["显示", "Show", "顯示"],
  deleteColleague: ["删除同事", "Delete Colleague", "刪除同事"],
  newSession: ["新会话", "New Session", "新工作階段"],
  unreadCount: ["{n} 条未读消息", "{n} unread messages", "{n} 則未讀訊息"],
  needsYou: ["需要你", "Needs You", "需要你"],
  pinned: ["置顶", "Pinned", "置頂"],
  recent: ["最近", "Recent", "最近"],
  hiddenCount: ["{n} 个已隐藏", "{n} Hidden", "{n} 個已隱藏"],
  hidden: ["已隐藏", "Hidden", "已隱藏"],
  search: ["搜索同事和群组", "Search colleagues and groups", "搜尋同事和群組"],
  new: ["新建", "New", "新增"],
  newColleague: ["和 Tavo 商量一位新同事", "Discuss a new colleague with Tavo", "和 Tavo 商量一位新同事"],
  groupMember: ["1 位同事", "1 colleague", "1 位同事"],
  newGroup: ["新建群组", "New Group", "新增群組"],
  groupMembers: ["{n} 位同事", "{n} colleagues", "{n} 位同事"],
  noMessages: ["还没有消息", "No messages yet", "還沒有訊息"],
  activityUnavailable: ["消息不可用", "Messages unavailable", "訊息無法使用"],
  fileRefFailed: [
    "文件未添加。请检查它是否在允许的位置，然后重试。",
    "File wasn’t added. Check its allowed location and retry.",
    "檔案未加入。請檢查它是否在允許的位置，然後重試。",
  ],
  empty: ["没有找到同事或群组", "No colleagues or groups found", "找不到同事或群組"],
  colleagues: ["同事", "Colleagues", "同事"],
  deleted: ["已删除", "Deleted", "已刪除"],
  restore: ["恢复", "Restore", "還原"],
  restored: ["已恢复“{name}”。定时任务仍保持暂停。", "Restored “{name}”. Scheduled tasks remain paused.", "已還原「{name}」。排程任務仍保持暫停。"],
  deletedNotice: [
    "已删除“{name}”。对话已保留。{schedules}可在 设置 › 同事 › 已删除 中恢复。",
    "Deleted “{name}”. Conversation kept. {schedules}Restore in Settings › Colleagues › Deleted.",
    "已刪除「{name}」。對話已保留。{schedules}可在 設定 › 同事 › 已刪除 中還原。",
  ],
  pausedSchedules: ["{n} 个定时任务已暂停。", "{n} scheduled tasks paused. ", "{n} 個排程任務已暫停。"],
  keptConversation: ["对话已保留", "Conversation kept", "對話已保留"],
  pausedCount: ["{n} 个定时任务已暂停", "{n} scheduled tasks paused", "{n} 個排程任務已暫停"],
  restoreNote: [
    "恢复后定时任务仍保持暂停，由你决定何时重新启用。",
    "Restoring keeps scheduled tasks paused. You decide when to enable them again.",
    "還原後排程任務仍保持暫停，由你決定何時重新啟用。",
  ],
  deletedEmpty: ["没有已删除的同事", "No deleted colleagues", "沒有已刪除的同事"],
  changeFailed: ["无法保存。请刷新后重试。", "Couldn’t save. Refresh and retry.", "無法儲存。請重新整理後重試。"],
  archiveFailed: [
    "列表可能已变化。请刷新后重试；删除或恢复尚未确认。",
    "The list may have changed. Refresh and retry; deletion or restoration is not confirmed.",
    "清單可能已變更。請重新整理後重試；刪除或還原尚未確認。",
  ],
  archivedName: [
    "有一位名为“{name}”的已删除同事，可以先恢复。",
    "A deleted colleague named “{name}” can be restored first.",
    "有一位名為「{name}」的已刪除同事，可以先還原。",
  ],
  undo: ["撤销", "Undo", "復原"],
  dismiss: ["关闭", "Dismiss", "關閉"],
  hiddenNotice: [
    "已隐藏“{name}”。可在侧边栏底部找到。",
    "Hid “{name}”. Find it at the bottom of the sidebar.",
    "已隱藏「{name}」。可在側邊欄底部找到。",
  ],
  workspaces: ["工作区", "Workspaces", "工作區"],
  newWorkspace: ["新建工作区…", "New Workspace…", "新增工作區…"],
  newWorkspaceUnavailable: ["需要 Tavo 账号 · 即将推出", "Requires a Tavo account · Coming soon", "需要 Tavo 帳號 · 即將推出"],
  workspacesAndAccount: ["工作区与账号", "Workspace and account", "工作區與帳號"],
  renameWorkspace: ["重命名此工作区…", "Rename This Workspace…", "重新命名此工作區…"],
  account: ["账号与登录", "Account & Sign-in", "帳號與登入"],
  connected: ["已连接 · 这台电脑", "Connected · This computer", "已連線 · 這台電腦"],
  disconnected: ["未连接", "Not connected", "未連線"],
  offline: [
    "连接已断开，正在重试… 草稿已保留，连接后即可发送。",
    "Connection lost. Retrying… Your draft is kept; send once connected.",
    "連線已中斷，正在重試… 草稿已保留，連線後即可傳送。",
  ],
  retryNow: ["立即重试", "Retry Now", "立即重試"],
  more: ["更多", "More", "更多"],
  browser: ["浏览器扩展", "Browser Extension", "瀏覽器延伸功能"],
  split: ["分屏", "Split View", "分割畫面"],
  export: ["导出对话…", "Export Conversation…", "匯出對話…"],
  find: ["在对话中查找", "Find in Conversation", "在對話中尋找"],
  manage: ["管理", "Manage", "管理"],
  hideManage: ["隐藏管理面板", "Hide Manage Panel", "隱藏管理面板"],
  advanced: ["高级", "Advanced", "進階"],
  engine: ["引擎与模型", "Engine & Model", "引擎與模型"],
  memory: ["记忆", "Memory", "記憶"],
  permissions: ["权限", "Permissions", "權限"],
  profile: ["资料", "Profile", "個人資料"],
  schedules: ["定时任务", "Scheduled Tasks", "排程任務"],
  details: ["详情", "Details", "詳細資料"],
  copyId: ["复制对话 ID", "Copy Conversation ID", "複製對話 ID"],
  copied: ["✓ 已复制", "✓ Copied", "✓ 已複製"],
  copyFailed: ["无法复制，请重试", "Couldn’t copy; retry", "無法複製，請重試"],
  piAvailable: ["内置 · 可用", "Built-in · Available", "內建 · 可用"],
  piDetails: [
    "Pi 内置于 Tavo，没有单独的命令行工具，随 Tavo 一起更新。",
    "Pi is built into Tavo. It has no separate CLI and updates with Tavo.",
    "Pi 內建於 Tavo，沒有獨立的命令列工具，隨 Tavo 一起更新。",
  ],
  attach: ["附加文件引用", "Attach a file reference", "附加檔案參照"],
  mention: ["提及同事", "Mention a colleague", "提及同事"],
  loading: ["加载中", "Loading", "載入中"],
  mediaFailed: ["无法加载图片", "Couldn’t load image", "無法載入圖片"],
  videoFailed: ["无法加载视频", "Couldn’t load video", "無法載入影片"],
  fileFailed: ["文件不可用", "File unavailable", "檔案無法使用"],
  retry: ["重试", "Retry", "重試"],
  moved: ["文件已移动或删除", "File moved or deleted", "檔案已移動或刪除"],
  locate: ["定位…", "Locate…", "尋找…"],
  outside: [
    "无法在此显示：该文件不在工作区或已登记的项目中。",
    "Can’t show this here: the file isn’t in the workspace or a registered project.",
    "無法在此顯示：該檔案不在工作區或已登記的專案中。",
  ],
  instructionApproval: ["确认同事指引", "Confirm colleague guidance", "確認同事指引"],
  instructionBoundary: [
    "这会更改该同事的指引。执行权限仍由 Tavo 控制。",
    "Changes this colleague’s guidance. Tavo still controls execution permissions.",
    "這會變更該同事的指引。執行權限仍由 Tavo 控制。",
  ],
  memoryApproval: ["确认共享记忆", "Confirm shared memory", "確認共享記憶"],
  sharedWorkspaceMemory: ["此工作区的共享记忆", "Shared memory for this workspace", "此工作區的共享記憶"],
  memoryBoundary: [
    "确认后，此工作区的其他同事可以搜索这条笔记。",
    "After confirmation, other colleagues in this workspace can search this note.",
    "確認後，此工作區的其他同事可以搜尋這則筆記。",
  ],
  confirmChange: ["确认更改", "Confirm change", "確認變更"],
  workingFolder: ["工作文件夹", "Working folder", "工作資料夾"],
  relatedFolder: ["相关文件夹", "Related folder", "相關資料夾"],
  privateMemory: [
    "记忆默认仅该同事可见，共享需要你确认。其他同事的工作文件夹是只读的，因此其中的文件仍可能被读取。",
    "Memory is private to this colleague by default. Sharing needs your confirmation. Other colleagues’ working folders are read-only, so their files may still be read.",
    "記憶預設僅該同事可見，共享需要你確認。其他同事的工作資料夾是唯讀的，因此其中的檔案仍可能被讀取。",
  ],
  folderLazy: ["首次运行时创建", "Created on first run", "首次執行時建立"],
  folderUnavailable: [
    "工作文件夹不可用。请重新连接其所在磁盘或检查原文件夹。Tavo 不会切换文件夹。",
    "Working folder unavailable. Reconnect its drive or check the original folder. Tavo will not switch folders.",
    "工作資料夾無法使用。請重新連接其所在磁碟或檢查原資料夾。Tavo 不會切換資料夾。",
  ],
  codexFolderPending: [
    "此 Codex 对话保留其相关文件夹。新会话会切换到该同事的工作文件夹。",
    "This Codex conversation keeps its related folder. New Session switches to the colleague’s working folder.",
    "此 Codex 對話保留其相關資料夾。新工作階段會切換到該同事的工作資料夾。",
  ],
  groupApproval: ["确认新群组", "Confirm a new group", "確認新群組"],
  groupBoundary: [
    "将在此工作区创建一个群组。不会发送第一条消息，也不会开始自主讨论。",
    "Creates a group in this workspace. No first message is sent and no autonomous discussion starts.",
    "將在此工作區建立一個群組。不會傳送第一則訊息，也不會開始自主討論。",
  ],
  groupDecline: ["暂不", "Not now", "暫不"],
  groupConfirm: ["创建群组", "Create group", "建立群組"],
  mediaSymlink: [
    "链接文件无法直接预览。请选择原始文件。",
    "Linked files cannot be previewed directly. Select the original file.",
    "連結檔案無法直接預覽。請選擇原始檔案。",
  ],
  mediaSpelling: [
    "文件名与磁盘上的写法不同。请重新选择该文件。",
    "The filename differs from its disk spelling. Select the file again.",
    "檔名與磁碟上的寫法不同。請重新選擇該檔案。",
  ],
  originalLocation: ["原位置：{path}", "Was at: {path}", "原位置：{path}"],
  zoom: ["放大", "Enlarge", "放大"],
  copy: ["复制", "Copy", "複製"],
  download: ["下载", "Download", "下載"],
  reveal: ["在文件夹中显示", "Show in folder", "在資料夾中顯示"],
  close: ["关闭", "Close", "關閉"],
  exportYou: ["你", "You", "你"],
  unknownAuthor: ["未知同事", "Unknown colleague", "未知同事"],
  exported: ["对话已导出。", "Conversation exported.", "對話已匯出。"],
  exportFailed: ["无法导出，请重试。", "Couldn’t export. Retry.", "無法匯出，請重試。"],
  folderName: ["分组名称", "Section name", "分組名稱"],
  move: ["移动", "Move", "移動"],
  archiveConfirmTitle: ["删除同事 {name}？", "Delete colleague {name}?", "刪除同事 {name}？"],
  archiveConfirmBody: ["将停止的运行中任务：{n}。", "Running tasks to stop: {n}.", "將停止的執行中任務：{n}。"],
  archivePauseSchedules: ["将暂停的定时任务：{n}。", "Scheduled tasks to pause: {n}.", "將暫停的排程任務：{n}。"],
  archiveConfirmAction: ["删除并停止任务", "Delete and stop tasks", "刪除並停止任務"],
  archiveChatTask: ["对话任务", "Conversation task", "對話任務"],
  archiveGroupTask: ["群组任务", "Group task", "群組任務"],
  undoArchiveWarning: [
    "撤销不会重新启动已停止的任务或已暂停的定时任务。",
    "Undo does not restart stopped tasks or paused schedules.",
    "復原不會重新啟動已停止的任務或已暫停的排程任務。",
  ],
  archiveDrainTimeout: [
    "清理超过 10 秒。已保留该同事并恢复定时任务。请检查已停止的任务后重试。",
    "Cleanup exceeded 10 seconds. The colleague was kept and schedules restored. Review stopped tasks, then retry.",
    "清理超過 10 秒。已保留該同事並還原排程任務。請檢查已停止的任務後重試。",
  ],
  archiveRunsChanged: ["运行中的任务已变化。请检查后再次确认。", "Running tasks changed. Review and confirm again.", "執行中的任務已變更。請檢查後再次確認。"],
  archiveRollbackFailed: [
    "删除未完成。重试前请检查同事和定时任务的状态。",
    "Deletion did not complete. Review colleague and schedule state before retrying.",
    "刪除未完成。重試前請檢查同事和排程任務的狀態。",
  ],
  play: ["播放", "Play", "播放"],
  revert: ["还原", "Revert", "還原"],
  pending: ["需要确认", "Needs confirmation", "需要確認"],
  confirmation: ["确认", "Confirmation", "確認"],
  createdColleague: ["✓ 已创建同事 {name}", "✓ Created colleague {name}", "✓ 已建立同事 {name}"],
  open: ["打开", "Open", "開啟"],
} as const satisfies Record<string, PhraseRow>;

export type PhraseKey = keyof typeof WorkspacePhrases;

// English texts for a count of one; Chinese reads the same for any count.
const ENGLISH_ONE: Partial<Record<PhraseKey, string>> = {
  unreadCount: "{n} unread message",
  pausedSchedules: "{n} scheduled task paused. ",
  pausedCount: "{n} scheduled task paused",
};

// "en" reads English, "zh-Hant" Traditional Chinese, any other language Simplified Chinese.
function column(locale: string): 0 | 1 | 2 {
  if (locale === "en") return 1;
  if (locale === "zh-Hant") return 2;
  return 0;
}

/** A phrase in the interface language; a missing parameter leaves its placeholder. */
export function phrase(locale: string, key: PhraseKey, params: MessageParams = {}): string {
  const one = locale === "en" && params.n === 1 ? ENGLISH_ONE[key] : undefined;
  const text = one ?? WorkspacePhrases[key][column(locale)];
  return fillPlaceholders(text, params, (value) => value !== null && value !== undefined);
}

export type Phrase = (key: PhraseKey, params?: MessageParams) => string;

export function phrasesFor(locale: string): Phrase {
  return (key, params) => phrase(locale, key, params);
}
