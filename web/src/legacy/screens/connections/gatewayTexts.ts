// The chat-bot gateways page's own texts, in English and Chinese.

import type { LocalTexts } from "../../model/window/localTexts";

export type GatewayTextKey =
  | "title"
  | "subtitle"
  | "refresh"
  | "refreshing"
  | "transportOnline"
  | "directReady"
  | "directBlocked"
  | "directUnknown"
  | "directBlockedHint"
  | "directUnknownHint"
  | "weixinOnlineHint"
  | "feishuOnlineHint"
  | "starting"
  | "degraded"
  | "stopped"
  | "notConfigured"
  | "ready"
  | "processOnly"
  | "missing"
  | "incomplete"
  | "unreadable"
  | "lastSignal"
  | "never"
  | "pid"
  | "launch"
  | "launching"
  | "stopConnector"
  | "stoppingConnector"
  | "managedExternally"
  | "lifecycleUnavailable"
  | "lifecycleFailed"
  | "pairingTitle"
  | "pairingBody"
  | "pairingApprove"
  | "pairingApproving"
  | "pairingApproved"
  | "pairingFailed"
  | "unavailable"
  | "loadFailed"
  | "weixinLogin"
  | "weixinDesktopLogin"
  | "feishuConfigure"
  | "feishuConfigureLegacy"
  | "feishuCredentialTitle"
  | "feishuCredentialEyebrow"
  | "feishuAppId"
  | "feishuAppSecret"
  | "feishuRegion"
  | "feishuChina"
  | "feishuGlobal"
  | "feishuSave"
  | "feishuReplace"
  | "feishuRemove"
  | "feishuStored"
  | "feishuEnvironment"
  | "feishuProcessOnly"
  | "feishuSafety"
  | "feishuEnvironmentHint"
  | "feishuSaved"
  | "feishuRemoved"
  | "feishuSaveFailed"
  | "feishuRemoveFailed"
  | "feishuRemoveConfirm"
  | "feishuCredentialUnavailable"
  | "repairState"
  | "start"
  | "inspect"
  | "logIn"
  | "logInAgain"
  | "cancel"
  | "retry"
  | "loginUnavailable"
  | "loginFailed"
  | "qrFailed"
  | "linkEyebrow"
  | "waitingTitle"
  | "waitingBody"
  | "scannedTitle"
  | "scannedBody"
  | "confirmedTitle"
  | "confirmedBody"
  | "cancelledTitle"
  | "cancelledBody"
  | "timedOutTitle"
  | "timedOutBody"
  | "failedTitle"
  | "failedBody"
  | "networkHint"
  | "expiredHint"
  | "localStateHint"
  | "qrAlt"
  | "qrLoading"
  | "expires"
  | "localOnly";

export const GATEWAY_TEXTS: LocalTexts<GatewayTextKey> = {
  en: {
    title: "Chat bots",
    subtitle: "Credential, process, and transport health from the local Tavo engine. Transport online is not an end-to-end reply guarantee. It refreshes every two minutes without calling a model or consuming tokens.",
    refresh: "Refresh",
    refreshing: "Refreshing…",
    transportOnline: "Transport online",
    directReady: "Authorized sender configured",
    directBlocked: "No authorized DM sender",
    directUnknown: "DM authorization unknown",
    directBlockedHint: "The transport is online, but no sender can use Tavo yet. Send the bot a private message, then approve the matching pairing code on this page.",
    directUnknownHint: "The platform transport is online, but this gateway process does not report whether any direct-message sender is authorized. Restart it with the updated Tavo Engine before treating it as usable.",
    weixinOnlineHint: "Only direct messages from the linked WeChat owner drive Tavo.",
    feishuOnlineHint: "Test with an authorized private message. An ordinary group @mention does not launch Tavo unless an explicit Flow or bridge is enabled.",
    starting: "Starting",
    degraded: "Needs attention",
    stopped: "Stopped",
    notConfigured: "Not configured",
    ready: "Credentials ready",
    processOnly: "Credentials held by the gateway process",
    missing: "Credentials missing",
    incomplete: "Credentials incomplete",
    unreadable: "State unreadable",
    lastSignal: "Last transport activity",
    never: "No transport activity yet",
    pid: "Local process",
    launch: "Start",
    launching: "Starting…",
    stopConnector: "Stop",
    stoppingConnector: "Stopping…",
    managedExternally: "Started outside Desktop",
    lifecycleUnavailable: "Update the bundled Tavo engine to start and stop connectors here.",
    lifecycleFailed: "The connector action could not be completed. Refresh its status and try again.",
    pairingTitle: "Private sender awaiting approval",
    pairingBody: "Match this code with the private reply from the Feishu bot. Approving grants that sender access to the local Tavo agent; the sender identity remains private in Engine storage.",
    pairingApprove: "Approve sender",
    pairingApproving: "Approving…",
    pairingApproved: "Sender approved. Ask them to send the private message again.",
    pairingFailed: "The pairing request expired or could not be approved. Send the bot another private message for a new code.",
    unavailable: "Update the bundled Tavo engine to see bot connection status here.",
    loadFailed: "Bot status could not be read",
    weixinLogin: "Run `tavo gateway --platform weixin --login`, then start the WeChat gateway.",
    weixinDesktopLogin: "Use Log in here to link WeChat without opening a terminal.",
    feishuConfigure: "Add the Feishu app credential below. Tavo stores it privately and uses it without exposing it to chats or scripts.",
    feishuConfigureLegacy: "Update the bundled Tavo engine to add Feishu credentials here, or configure the trusted gateway launch environment.",
    feishuCredentialTitle: "Feishu private connection",
    feishuCredentialEyebrow: "ENGINE-OWNED PRIVATE STATE",
    feishuAppId: "App ID",
    feishuAppSecret: "App Secret",
    feishuRegion: "Service region",
    feishuChina: "Feishu · China",
    feishuGlobal: "Lark · Global",
    feishuSave: "Save privately",
    feishuReplace: "Replace credential",
    feishuRemove: "Remove stored credential",
    feishuStored: "Stored by Tavo ✓",
    feishuEnvironment: "Managed by launch environment",
    feishuProcessOnly: "Held by the running gateway",
    feishuSafety: "Write-only: values are cleared from this screen after submission and never returned by the Engine. Automations use the brokered Feishu channel, not raw credentials.",
    feishuEnvironmentHint: "Desktop will not overwrite a launch-environment or running-process credential. Stop that gateway and remove the environment override before switching to Tavo-managed storage.",
    feishuSaved: "Feishu credential saved. New scheduled deliveries use it immediately; a Desktop-managed connector restarts with the replacement.",
    feishuRemoved: "The Tavo-stored Feishu credential was removed and its Desktop-managed connector was stopped. Revoke the app secret in Feishu if access must end immediately.",
    feishuSaveFailed: "The credential could not be saved securely. Check the local Tavo state permissions and try again.",
    feishuRemoveFailed: "The stored credential could not be removed securely.",
    feishuRemoveConfirm: "Remove the Feishu credential stored by Tavo? Scheduled Feishu delivery will pause until another trusted credential is configured.",
    feishuCredentialUnavailable: "Update the bundled Tavo engine to manage Feishu credentials from Desktop.",
    repairState: "Repair the private connector state, then authenticate again.",
    start: "Start this connector with `tavo gateway --platform {platform}`.",
    inspect: "Inspect the redacted gateway log; re-authenticate or restart if the error persists.",
    logIn: "Log in",
    logInAgain: "Log in again",
    cancel: "Cancel",
    retry: "Try again",
    loginUnavailable: "Update the bundled Tavo engine to log in from Desktop.",
    loginFailed: "WeChat login could not be started",
    qrFailed: "The QR code could not be rendered locally.",
    linkEyebrow: "WECHAT / DEVICE LINK",
    waitingTitle: "Scan with WeChat",
    waitingBody: "Open WeChat on your phone, scan this code, then confirm the login on the phone.",
    scannedTitle: "Scanned — confirm on your phone",
    scannedBody: "Keep this window open while WeChat finishes linking this device.",
    confirmedTitle: "WeChat linked",
    confirmedBody: "Credentials were saved by the local Tavo engine. The QR and private credential never leave this computer.",
    cancelledTitle: "Login cancelled",
    cancelledBody: "No background login process was left running.",
    timedOutTitle: "QR code timed out",
    timedOutBody: "Start again to create a fresh code.",
    failedTitle: "WeChat could not be linked",
    failedBody: "The platform rejected the login or returned an invalid response. Try again.",
    networkHint: "The WeChat service is temporarily unreachable. Tavo will keep retrying while this code is active.",
    expiredHint: "The QR code expired repeatedly. Start again for a fresh session.",
    localStateHint: "Tavo could not save the private credential. Check the permissions of your local Tavo state directory, then try again.",
    qrAlt: "WeChat login QR code",
    qrLoading: "Preparing QR code…",
    expires: "Session ends",
    localOnly: "Generated locally · not uploaded",
  },
  zh: {
    title: "聊天机器人",
    subtitle: "来自本机 Tavo 引擎的凭据、进程与传输状态。传输在线不代表端到端回复有保证。每两分钟刷新一次，不调用模型，也不消耗令牌。",
    refresh: "刷新",
    refreshing: "正在刷新…",
    transportOnline: "传输在线",
    directReady: "已配置授权发送者",
    directBlocked: "没有已授权的私聊发送者",
    directUnknown: "私聊授权状态未知",
    directBlockedHint: "传输已在线，但还没有发送者可以使用 Tavo。请先私聊机器人，然后在本页批准对应的配对码。",
    directUnknownHint: "平台传输已在线，但此网关进程不报告是否有已授权的私聊发送者。请先用更新后的 Tavo 引擎重启它，再视为可用。",
    weixinOnlineHint: "只有已关联的微信主人发来的私聊会驱动 Tavo。",
    feishuOnlineHint: "请用已授权的私聊消息测试。普通的群内 @ 提及不会启动 Tavo，除非启用了明确的流程或桥接。",
    starting: "正在启动",
    degraded: "需要处理",
    stopped: "已停止",
    notConfigured: "未配置",
    ready: "凭据就绪",
    processOnly: "凭据由网关进程持有",
    missing: "缺少凭据",
    incomplete: "凭据不完整",
    unreadable: "状态无法读取",
    lastSignal: "最近传输活动",
    never: "尚无传输活动",
    pid: "本机进程",
    launch: "启动",
    launching: "正在启动…",
    stopConnector: "停止",
    stoppingConnector: "正在停止…",
    managedExternally: "在桌面端之外启动",
    lifecycleUnavailable: "请更新内置的 Tavo 引擎，以便在此启动和停止连接器。",
    lifecycleFailed: "连接器操作未能完成。请刷新状态后重试。",
    pairingTitle: "等待批准的私聊发送者",
    pairingBody: "请将此代码与飞书机器人的私聊回复核对。批准后该发送者可以使用本机 Tavo 智能体；发送者身份仅保存在引擎的私有存储中。",
    pairingApprove: "批准发送者",
    pairingApproving: "正在批准…",
    pairingApproved: "发送者已批准。请让对方重新发送私聊消息。",
    pairingFailed: "配对请求已过期或无法批准。请再给机器人发一条私聊消息以获取新代码。",
    unavailable: "请更新内置的 Tavo 引擎，以便在此查看机器人连接状态。",
    loadFailed: "无法读取机器人状态",
    weixinLogin: "运行 `tavo gateway --platform weixin --login`，然后启动微信网关。",
    weixinDesktopLogin: "使用“在此登录”即可关联微信，无需打开终端。",
    feishuConfigure: "请在下方添加飞书应用凭据。Tavo 会私密保存，使用时不会暴露给聊天或脚本。",
    feishuConfigureLegacy: "请更新内置的 Tavo 引擎以在此添加飞书凭据，或配置受信任的网关启动环境。",
    feishuCredentialTitle: "飞书私有连接",
    feishuCredentialEyebrow: "引擎私有状态",
    feishuAppId: "App ID",
    feishuAppSecret: "App Secret",
    feishuRegion: "服务区域",
    feishuChina: "飞书 · 中国",
    feishuGlobal: "Lark · 国际",
    feishuSave: "私密保存",
    feishuReplace: "替换凭据",
    feishuRemove: "移除已保存的凭据",
    feishuStored: "已由 Tavo 保存 ✓",
    feishuEnvironment: "由启动环境管理",
    feishuProcessOnly: "由运行中的网关持有",
    feishuSafety: "只写：提交后这些值会从本界面清除，引擎也不会返回它们。自动化使用代理的飞书通道，而不是原始凭据。",
    feishuEnvironmentHint: "桌面端不会覆盖来自启动环境或运行中进程的凭据。请先停止该网关并移除环境变量覆盖，再改用 Tavo 管理的存储。",
    feishuSaved: "飞书凭据已保存。新的定时投递会立即使用它；由桌面端管理的连接器会用新凭据重启。",
    feishuRemoved: "Tavo 保存的飞书凭据已移除，由桌面端管理的连接器已停止。如需立即终止访问，请在飞书中吊销应用密钥。",
    feishuSaveFailed: "无法安全保存凭据。请检查本机 Tavo 状态目录的权限后重试。",
    feishuRemoveFailed: "无法安全移除已保存的凭据。",
    feishuRemoveConfirm: "要移除 Tavo 保存的飞书凭据吗？在配置其他受信任的凭据之前，飞书定时投递将暂停。",
    feishuCredentialUnavailable: "请更新内置的 Tavo 引擎，以便在桌面端管理飞书凭据。",
    repairState: "请修复连接器的私有状态，然后重新认证。",
    start: "使用 `tavo gateway --platform {platform}` 启动此连接器。",
    inspect: "请查看已脱敏的网关日志；如果错误持续，请重新认证或重启。",
    logIn: "登录",
    logInAgain: "重新登录",
    cancel: "取消",
    retry: "重试",
    loginUnavailable: "请更新内置的 Tavo 引擎，以便在桌面端登录。",
    loginFailed: "无法开始微信登录",
    qrFailed: "无法在本机生成二维码。",
    linkEyebrow: "微信 / 设备关联",
    waitingTitle: "用微信扫码",
    waitingBody: "在手机上打开微信，扫描此二维码，然后在手机上确认登录。",
    scannedTitle: "已扫码——请在手机上确认",
    scannedBody: "请保持此窗口打开，直到微信完成设备关联。",
    confirmedTitle: "微信已关联",
    confirmedBody: "凭据已由本机 Tavo 引擎保存。二维码和私有凭据都不会离开这台电脑。",
    cancelledTitle: "登录已取消",
    cancelledBody: "没有留下任何后台登录进程。",
    timedOutTitle: "二维码已超时",
    timedOutBody: "请重新开始以生成新的二维码。",
    failedTitle: "无法关联微信",
    failedBody: "平台拒绝了登录或返回了无效响应。请重试。",
    networkHint: "暂时无法连接微信服务。此二维码有效期间 Tavo 会持续重试。",
    expiredHint: "二维码多次过期。请重新开始一个新的会话。",
    localStateHint: "Tavo 无法保存私有凭据。请检查本机 Tavo 状态目录的权限后重试。",
    qrAlt: "微信登录二维码",
    qrLoading: "正在准备二维码…",
    expires: "会话结束于",
    localOnly: "本机生成 · 不上传",
  },
};
