// One rendering per product term in each Chinese script, over every Chinese
// text of the Workspace interface: its catalogues, its inline phrases and the
// Core's messages. Each row names a rendering that must not appear and the one
// used instead. (Texts given to us in Chinese word for word hold none of them.)

import { describe, expect, it } from "vitest";
import { coreCatalogues, coreMessageSource, summary, workspaceCatalogues } from "./catalogue-checks";
import { WorkspacePhrases } from "./workspacePhrases";

type Script = "zh-Hans" | "zh-Hant";

function textsIn(script: Script): [string, string][] {
  const column = script === "zh-Hans" ? 0 : 2;
  return [
    ...(["ws", "vg", "common"] as const).flatMap((namespace) => Object.entries(workspaceCatalogues[namespace][script]) as [string, string][]),
    ...Object.entries(coreCatalogues[script]).map(([key, message]): [string, string] => [key, coreMessageSource(message ?? [])]),
    ...Object.entries(WorkspacePhrases).map(([key, row]): [string, string] => [`phrase.${key}`, row[column]]),
  ];
}

const TERMS: readonly [term: string, script: Script, avoided: RegExp, used: string][] = [
  ["schedule", "zh-Hans", /定时(?!任务)/, "定时任务"],
  ["schedule", "zh-Hant", /定時(計畫|任務)/, "排程"],
  ["review of plugins and skills", "zh-Hans", /审核/, "审查"],
  ["review of plugins and skills", "zh-Hant", /審核/, "審查"],
  ["runtime settings", "zh-Hans", /运行设置/, "引擎设置"],
  ["runtime settings", "zh-Hant", /執行設定/, "引擎設定"],
  ["account", "zh-Hans", /账户|帐户|帐号/, "账号"],
  ["account", "zh-Hant", /帳戶|賬號|賬戶/, "帳號"],
  ["root orchestrator", "zh-Hans", /主理(?!同事)|总协调/, "主理同事"],
  ["root orchestrator", "zh-Hant", /主理(?!同事)|總協調/, "主理同事"],
  ["session", "zh-Hant", /會話/, "工作階段"],
  ["key", "zh-Hans", /\bKey\b/, "密钥"],
  ["key", "zh-Hant", /\bKey\b/, "金鑰"],
  ["Desktop", "zh-Hans", /\bDesktop\b/, "桌面端"],
  ["Desktop", "zh-Hant", /\bDesktop\b/, "桌面版"],
];

describe.each(TERMS)("the term %s in %s", (_term, script, avoided, used) => {
  it(`reads ${used}`, () => {
    const found = textsIn(script)
      .filter(([, text]) => avoided.test(text))
      .map(([key]) => key);
    expect(found.length, summary(`texts with ${avoided.source}`, found)).toBe(0);
    expect(textsIn(script).some(([, text]) => text.includes(used))).toBe(true);
  });
});
