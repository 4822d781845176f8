// The mobile pairing page's own texts, in English and Chinese.

import type { LocalTexts } from "../../model/window/localTexts";

export type MobileTextKey =
  | "account"
  | "accountMissing"
  | "accountMissingBody"
  | "accountSetup"
  | "accountReady"
  | "accountChecking"
  | "authorizationApproved"
  | "authorizationApprovedBody"
  | "authorizationCode"
  | "authorizationCreate"
  | "authorizationCreating"
  | "authorizationDescription"
  | "authorizationInstructions"
  | "authorizationInvalid"
  | "authorizationPending"
  | "authorizationQrAlt"
  | "authorizationRetry"
  | "approve"
  | "approved"
  | "approvedBody"
  | "cancelled"
  | "code"
  | "copied"
  | "copy"
  | "create"
  | "creating"
  | "description"
  | "device"
  | "expires"
  | "expired"
  | "fingerprint"
  | "instructions"
  | "pending"
  | "accessApprove"
  | "accessRead"
  | "accessSend"
  | "accessTerminalControl"
  | "accessTerminalView"
  | "capabilitiesHint"
  | "privateSession"
  | "publish"
  | "published"
  | "publications"
  | "publicationsBody"
  | "publicationsEmpty"
  | "publicationsLoading"
  | "publicationsRefresh"
  | "publicationsUnsupported"
  | "publicationCount"
  | "relay"
  | "relayConnecting"
  | "relayConnectingBody"
  | "relayLegacy"
  | "relayLegacyBody"
  | "relayOnline"
  | "relayOnlineBody"
  | "relayRetrying"
  | "relayRetryingBody"
  | "relayStopped"
  | "relayStoppedBody"
  | "relayUnavailable"
  | "relayUnavailableBody"
  | "relayWaiting"
  | "relayWaitingAccountBody"
  | "relayWaitingPairBody"
  | "relayHint"
  | "qrAlt"
  | "refresh"
  | "reject"
  | "rejected"
  | "safety"
  | "safetyBody"
  | "status"
  | "title"
  | "unpublish"
  | "unsupported"
  | "invalidPairing";

export const MOBILE_TEXTS: LocalTexts<MobileTextKey> = {
  en: {
    account: "Tavo account",
    accountMissing: "Desktop account sign-in required",
    accountMissingBody: "This Desktop has not joined your Tavo account yet. Pairing stays unavailable until Desktop sign-in is complete.",
    accountSetup: "If Tavo CLI is installed, run this once in Terminal, then refresh the status:",
    accountReady: "Account ready",
    accountChecking: "Checking Desktop account…",
    authorizationApproved: "Desktop signed in",
    authorizationApprovedBody: "This Desktop joined your Tavo account and paired with the phone that approved it. No Sessions are shared until you allow them below.",
    authorizationCode: "One-time sign-in code",
    authorizationCreate: "Sign in with Tavo Mobile",
    authorizationCreating: "Creating sign-in QR…",
    authorizationDescription: "Already signed in on your phone? Scan a five-minute invitation to approve this Desktop and join it to the same Tavo account.",
    authorizationInstructions: "Open Tavo Mobile → Pair a computer → Scan QR. Review this Desktop name and key ending before approval.",
    authorizationInvalid: "Tavo returned an invalid Desktop authorization.",
    authorizationPending: "Waiting for approval in Tavo Mobile",
    authorizationQrAlt: "Short-lived Tavo Desktop sign-in QR code",
    authorizationRetry: "Create another QR",
    approve: "Allow this phone",
    approved: "Phone paired",
    approvedBody: "This phone identity is now paired. Only separately published Sessions appear when remote service is available; model keys and local paths remain on this computer.",
    cancelled: "This invitation is no longer active.",
    code: "Manual code",
    copied: "Copied",
    copy: "Copy",
    create: "Create pairing QR",
    creating: "Creating…",
    description: "Create a two-minute, single-use invitation. Scan it in Tavo Mobile, review on the phone, then confirm the exact device here.",
    device: "Phone requesting access",
    expires: "Expires in {{seconds}}s",
    expired: "Invitation expired",
    fingerprint: "Device key · {{suffix}}",
    instructions: "Open Tavo Mobile → Pair your computer → Scan QR. If the camera is unavailable, enter the manual code.",
    pending: "Waiting for the phone to scan",
    accessApprove: "Answer approvals",
    accessRead: "Read conversation",
    accessSend: "Send & interrupt",
    accessTerminalControl: "Control terminal",
    accessTerminalView: "View terminal",
    capabilitiesHint: "New access starts read-only. Enable each additional ability explicitly.",
    privateSession: "Private",
    publish: "Allow on phone",
    published: "On phone",
    publications: "Sessions available on phone",
    publicationsBody: "Nothing is shared by default. Allow only the Sessions you want to read or control from a paired phone.",
    publicationsEmpty: "No local Sessions are available yet.",
    publicationsLoading: "Loading local Sessions…",
    publicationsRefresh: "Refresh Sessions",
    publicationsUnsupported: "Update the Tavo engine to choose which Sessions appear on your phone.",
    publicationCount: "{{count}} allowed",
    relay: "Remote connection",
    relayConnecting: "Connecting",
    relayConnectingBody: "Tavo is opening the encrypted connection for this Desktop.",
    relayLegacy: "Engine update required",
    relayLegacyBody: "Update the Tavo engine to keep the Mobile connection online automatically.",
    relayOnline: "Online",
    relayOnlineBody: "Paired phones can now reach the Sessions you explicitly allow below.",
    relayRetrying: "Reconnecting",
    relayRetryingBody: "The cloud connection was interrupted. Tavo will keep retrying in the background.",
    relayStopped: "Stopped",
    relayStoppedBody: "Restart the Tavo engine to restore the Mobile connection.",
    relayUnavailable: "Cloud unavailable",
    relayUnavailableBody: "Tavo Cloud Relay is temporarily unavailable. Pairing and your access choices are preserved.",
    relayWaiting: "Waiting",
    relayWaitingAccountBody: "Sign in this Desktop before the encrypted Mobile connection can start.",
    relayWaitingPairBody: "Pair a phone to start the encrypted Mobile connection.",
    relayHint: "Keep Tavo Desktop running. After pairing, its encrypted Mobile connection stays online automatically.",
    qrAlt: "Short-lived Tavo Mobile pairing QR code",
    refresh: "Refresh status",
    reject: "Reject",
    rejected: "Pairing rejected",
    safety: "Two-device confirmation",
    safetyBody: "The QR contains only a region, expiry, and one-time invitation. It never contains an account token, device private key, or model credential.",
    status: "Paired phones",
    title: "Mobile pairing",
    unpublish: "Remove phone access",
    unsupported: "Update the Tavo engine to use secure QR pairing.",
    invalidPairing: "Tavo returned an invalid pairing invitation",
  },
  zh: {
    account: "Tavo 账号",
    accountMissing: "需要登录桌面端账号",
    accountMissingBody: "此桌面端尚未加入你的 Tavo 账号。完成桌面端登录之前无法配对。",
    accountSetup: "如果已安装 Tavo CLI，请在终端运行一次以下命令，然后刷新状态：",
    accountReady: "账号就绪",
    accountChecking: "正在检查桌面端账号…",
    authorizationApproved: "桌面端已登录",
    authorizationApprovedBody: "此桌面端已加入你的 Tavo 账号，并与批准它的手机完成配对。在下方允许之前，不会共享任何会话。",
    authorizationCode: "一次性登录码",
    authorizationCreate: "用 Tavo Mobile 登录",
    authorizationCreating: "正在生成登录二维码…",
    authorizationDescription: "手机上已经登录？扫描一个五分钟有效的邀请，即可批准此桌面端并加入同一个 Tavo 账号。",
    authorizationInstructions: "打开 Tavo Mobile → 配对电脑 → 扫描二维码。批准前请核对此桌面端的名称和密钥尾号。",
    authorizationInvalid: "Tavo 返回了无效的桌面端授权。",
    authorizationPending: "等待在 Tavo Mobile 中批准",
    authorizationQrAlt: "短时有效的 Tavo 桌面端登录二维码",
    authorizationRetry: "重新生成二维码",
    approve: "允许这部手机",
    approved: "手机已配对",
    approvedBody: "这部手机的身份已配对。远程服务可用时，只会出现单独发布的会话；模型密钥和本地路径仍保留在这台电脑上。",
    cancelled: "此邀请已失效。",
    code: "手动输入码",
    copied: "已复制",
    copy: "复制",
    create: "生成配对二维码",
    creating: "正在生成…",
    description: "生成一个两分钟有效、仅可使用一次的邀请。在 Tavo Mobile 中扫描并在手机上核对，然后在此确认具体设备。",
    device: "请求访问的手机",
    expires: "{{seconds}} 秒后过期",
    expired: "邀请已过期",
    fingerprint: "设备密钥 · {{suffix}}",
    instructions: "打开 Tavo Mobile → 配对电脑 → 扫描二维码。如果相机不可用，请输入手动输入码。",
    pending: "等待手机扫码",
    accessApprove: "回复审批",
    accessRead: "读取对话",
    accessSend: "发送与中断",
    accessTerminalControl: "控制终端",
    accessTerminalView: "查看终端",
    capabilitiesHint: "新的访问默认只读。每项额外能力都需要单独开启。",
    privateSession: "私有",
    publish: "允许在手机上查看",
    published: "已在手机上",
    publications: "手机上可用的会话",
    publicationsBody: "默认不共享任何内容。只允许你希望在已配对手机上读取或控制的会话。",
    publicationsEmpty: "暂无可用的本地会话。",
    publicationsLoading: "正在加载本地会话…",
    publicationsRefresh: "刷新会话",
    publicationsUnsupported: "请更新 Tavo 引擎，以选择哪些会话出现在手机上。",
    publicationCount: "已允许 {{count}} 个",
    relay: "远程连接",
    relayConnecting: "正在连接",
    relayConnectingBody: "Tavo 正在为此桌面端建立加密连接。",
    relayLegacy: "需要更新引擎",
    relayLegacyBody: "请更新 Tavo 引擎，使移动连接自动保持在线。",
    relayOnline: "在线",
    relayOnlineBody: "已配对的手机现在可以访问你在下方明确允许的会话。",
    relayRetrying: "正在重连",
    relayRetryingBody: "云端连接中断。Tavo 会在后台持续重试。",
    relayStopped: "已停止",
    relayStoppedBody: "请重启 Tavo 引擎以恢复移动连接。",
    relayUnavailable: "云端不可用",
    relayUnavailableBody: "Tavo 云中继暂时不可用。配对和你的访问选择都会保留。",
    relayWaiting: "等待中",
    relayWaitingAccountBody: "需要先登录此桌面端，才能启动加密的移动连接。",
    relayWaitingPairBody: "配对一部手机以启动加密的移动连接。",
    relayHint: "请保持 Tavo 桌面端运行。配对后，其加密的移动连接会自动保持在线。",
    qrAlt: "短时有效的 Tavo Mobile 配对二维码",
    refresh: "刷新状态",
    reject: "拒绝",
    rejected: "已拒绝配对",
    safety: "双设备确认",
    safetyBody: "二维码只包含区域、过期时间和一次性邀请，绝不包含账号令牌、设备私钥或模型凭据。",
    status: "已配对手机",
    title: "手机配对",
    unpublish: "移除手机访问",
    unsupported: "请更新 Tavo 引擎以使用安全的二维码配对。",
    invalidPairing: "Tavo 返回了无效的配对邀请",
  },
};
