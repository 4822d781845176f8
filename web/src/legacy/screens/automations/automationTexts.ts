import type { LocalTexts } from "../../model/window/localTexts";

export const AUTOMATION_HOST_TEXTS: LocalTexts<"companySpace"> = {
  en: { companySpace: "Company Spaces do not expose machine-global automations or deliverables yet. Switch to Personal to keep company data isolated." },
  zh: { companySpace: "公司空间暂不显示本机全局的自动化与交付物；请切换到个人空间使用，避免跨公司混用。" },
};
