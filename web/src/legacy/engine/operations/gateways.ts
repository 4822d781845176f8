import { callOptional, memberOf, type EngineParams, type OperationHost } from "../operationHost";

export interface WechatGroupScene {
  readonly agentRef: string;
  readonly mode?: string;
  readonly managedTrigger?: string;
  readonly managedMentionName?: string;
}

const FEISHU = "feishu";

async function optionalMember(host: OperationHost, method: string, params: EngineParams, key: string): Promise<unknown> {
  return memberOf(await callOptional(host, method, params), key);
}

export const gatewayOperations = {
  listGatewayStatuses(this: OperationHost): Promise<unknown> {
    return optionalMember(this, "settings.gateways.list", {}, "gateways");
  },
  startGateway(this: OperationHost, platform: string): Promise<unknown> {
    return optionalMember(this, "settings.gateways.start", { platform }, "gateway");
  },
  stopGateway(this: OperationHost, platform: string): Promise<unknown> {
    return optionalMember(this, "settings.gateways.stop", { platform }, "gateway");
  },
  approveGatewayAuthorization(this: OperationHost, platform: string, requestId: string): Promise<unknown> {
    return optionalMember(this, "settings.gateways.authorization.approve", { platform, requestId }, "gateway");
  },
  saveFeishuGatewayCredentials(this: OperationHost, credentials: EngineParams): Promise<unknown> {
    return optionalMember(this, "settings.gateways.credentials.save", { ...credentials, platform: FEISHU }, "gateway");
  },
  removeStoredFeishuGatewayCredentials(this: OperationHost): Promise<unknown> {
    return optionalMember(this, "settings.gateways.credentials.remove", { platform: FEISHU }, "gateway");
  },
  testGateway(this: OperationHost, platform: string): Promise<unknown> {
    return callOptional(this, "settings.gateways.test", { platform });
  },
  startGatewayLogin(this: OperationHost, platform: string): Promise<unknown> {
    return optionalMember(this, "settings.gateways.login.start", { platform }, "login");
  },
  async gatewayLoginStatus(this: OperationHost, platform: string, id: string): Promise<unknown> {
    return memberOf(await this.call("settings.gateways.login.status", { platform, id }), "login");
  },
  async cancelGatewayLogin(this: OperationHost, platform: string, id: string): Promise<unknown> {
    return memberOf(await this.call("settings.gateways.login.cancel", { platform, id }), "login");
  },
  getWechatGroupScene(this: OperationHost, cwd?: string): Promise<unknown> {
    return callOptional(this, "settings.wechat-group.get", { cwd });
  },
  saveWechatGroupScene(this: OperationHost, scene: WechatGroupScene): Promise<unknown> {
    return this.call("settings.wechat-group.save", {
      agentRef: scene.agentRef,
      mode: scene.mode ?? "assist",
      managedTrigger: scene.managedTrigger ?? "mention",
      managedMentionName: scene.managedMentionName ?? "",
    });
  },
  prepareWechatGroupScene(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("settings.wechat-group.prepare", { cwd });
  },
  requestWechatGroupPermissions(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("settings.wechat-group.permissions.request", { cwd });
  },
  startWechatGroupScene(this: OperationHost, confirmGroup: boolean, confirmManaged: boolean, cwd?: string): Promise<unknown> {
    return this.call("settings.wechat-group.start", { confirmGroup, confirmManaged, cwd });
  },
  stopWechatGroupScene(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("settings.wechat-group.stop", { cwd });
  },
  scanWechatGroupScene(this: OperationHost, cwd?: string): Promise<unknown> {
    return this.call("settings.wechat-group.scan", { cwd });
  },
  draftWechatGroupReply(this: OperationHost, scanId: string): Promise<unknown> {
    return this.call("settings.wechat-group.reply", { scanId });
  },
  fillWechatGroupDraft(this: OperationHost, draftId: string): Promise<unknown> {
    return this.call("settings.wechat-group.fill", { draftId });
  },
};

export type GatewayOperations = typeof gatewayOperations;
